#pragma once
#include <string>

// The writable folder of a run that starts as a new player: a fresh temporary folder (in
// memory when the system has /dev/shm: the stored settings sync to disk at every change, which
// would be most of a run's wall time), removed when this goes; or `<dataDir>/<name>-seed-S/`,
// emptied first and kept.
class RunFolder {
public:
    RunFolder() = default;
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    // False with `error` set when the folder cannot be made.
    bool make(const std::string& dataDir, const std::string& name, unsigned seed, std::string& error);
    // Ends in '/'.
    const std::string& path() const { return _path; }

private:
    std::string _temporary;
    std::string _path;
};
