#pragma once
#include <string>

// A fresh world for one test: a temporary writable folder (removed at the end), the file
// search paths of the game's data (a per-test data folder first, then BUBBLE_SOURCE_ASSETS,
// then BUBBLE_GENERATED_ASSETS) and a seeded rand(). Destroying it drops the FileUtils
// instance so no test sees another's paths.
//
//   TestEnvironment env;                                  // seed 1
//   env.writeDataFile("levels/level7.txt", "{...}");      // shadows the shipped data
class TestEnvironment {
public:
    explicit TestEnvironment(unsigned seed = 1);
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment&) = delete;
    TestEnvironment& operator=(const TestEnvironment&) = delete;

    // Ends in '/'.
    const std::string& writablePath() const { return _writablePath; }
    // Writes a data file found before the shipped assets (bytes as given, no newline added).
    void writeDataFile(const std::string& name, const std::string& contents) const;
    // Reads a file of the writable folder; "" when missing.
    std::string readWritableFile(const std::string& name) const;

private:
    std::string _root;
    std::string _writablePath;
    std::string _dataPath;
};
