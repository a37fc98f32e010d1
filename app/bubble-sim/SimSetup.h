#pragma once
#include <string>
#include <vector>

struct SimOptions;

// The simulator's files: where the game's data is found and where a run may write. The
// player's own saved game is never touched. Under --data DIR (created, kept) each run gets its
// own folder ("seed-N") with its settings file, so every run starts as a new player and its
// files can be looked at afterwards. Without --data the stored settings live in memory (a new
// store per run, so again a new player each time; SettingsStore's default path is IN_MEMORY
// while the setup lives) and the runs' writable folder is one fresh temporary folder, removed
// when the setup is destroyed.
//
// A level given as a file may lie anywhere: it is copied as "levels/levelN.txt" (N from a
// name "levelN.txt", otherwise 1) into a folder searched before the game's data, together
// with an index that lists it.
class SimSetup {
public:
    SimSetup() = default;
    ~SimSetup();
    SimSetup(const SimSetup&) = delete;
    SimSetup& operator=(const SimSetup&) = delete;

    // The data roots in lookup order: an `assets` folder beside the program when there is one,
    // otherwise the source tree's shipped assets, then its generated stand-ins. Only folders
    // that exist are listed.
    static std::vector<std::string> searchPaths(const std::string& programDir, const std::string& sourceAssets,
                                                const std::string& generatedAssets);

    // Sets the search paths, makes the folders and checks that the level loads. False with a
    // one-line `error` naming the file or folder and the fault.
    bool prepare(const SimOptions& options, const std::vector<std::string>& dataRoots, std::string& error);

    int levelNumber() const { return _levelNumber; }
    // The writable folder of the run with `seed`: under --data its own, emptied of an earlier
    // run's files and created ("" when it cannot be made); otherwise the temporary one.
    std::string runDataDir(unsigned seed) const;
    // True when the runs keep their stored settings in memory (no --data).
    bool settingsInMemory() const { return _inMemory; }

private:
    bool makeTemporaryRoot(std::string& error);
    bool stageLevelFile(const std::string& file, std::string& error);
    bool checkLevelLoads(const std::string& name, std::string& error) const;

    std::string _tempRoot;
    std::string _dataRoot;
    std::string _overlay;
    int _levelNumber = 0;
    bool _inMemory = false;
};
