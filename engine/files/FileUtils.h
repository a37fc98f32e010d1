#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

// Read-only game data is found through an ordered list of search paths (first match wins);
// the writable folder holds everything the game saves. Names are relative ("levels/level1.txt");
// an absolute name is used as it is.
//
// The game data does not change while the game runs, so where a relative name was found (or
// that it was found nowhere) is remembered: a sound played on every click, a layout opened on
// every visit, is looked up on the disk once. Changing the search paths forgets it all, and so
// does writing a file through writeStringToFile. Game thread only.
class FileUtils {
public:
    // The live instance, created on first use with no search paths and the current folder as
    // the writable path. Tests and apps configure it and may destroy it between runs.
    static FileUtils* getInstance();
    static void destroyInstance();

    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }

    // Full path of the first existing match, or "" when no search path holds the file.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // Changes whenever what was remembered about lookups is forgotten (the search paths
    // changed, a file was written, another instance took over), so a cache built on lookups
    // (the sounds' files) knows when to start again.
    std::uint64_t lookupGeneration() const { return _lookupGeneration; }

    // No game file comes near this (the largest shipped assets are a few hundred kilobytes);
    // it keeps a damaged or hostile file from filling memory. Loaders pass tighter limits.
    static constexpr std::size_t DEFAULT_MAX_BYTES = std::size_t(64) << 20;

    // Whole-file reads; false (and `out` emptied) when the file is missing, is not a regular
    // file (a device such as /dev/zero or a FIFO is never opened for reading, so nothing
    // hangs), is larger than `maxBytes` or cannot be read. `fault`, when given, then says
    // which in a few words ("missing", "not a regular file", "larger than 1048576 bytes").
    bool getContents(const std::string& name, std::string& out) const;
    bool getContents(const std::string& name, std::string& out, std::size_t maxBytes, std::string* fault) const;
    bool getBytes(const std::string& name, std::vector<unsigned char>& out) const;
    bool getBytes(const std::string& name, std::vector<unsigned char>& out, std::size_t maxBytes,
                  std::string* fault) const;
    // The same read of a path taken as it is (no search paths), for files named on a command line.
    static bool readFile(const std::string& path, std::string& out, std::size_t maxBytes, std::string* fault);
    // Convenience: the text, or "" when missing.
    std::string getStringFromFile(const std::string& name) const;

    // The folder for saved data, always ending in '/'; created when set.
    const std::string& getWritablePath() const { return _writablePath; }
    void setWritablePath(const std::string& path);

    // Writes through a temporary file and a rename, so a crash never leaves half a file.
    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;
    bool createDirectories(const std::string& path) const;

private:
    FileUtils();
    // The path a read should open: the first search-path match, or the first candidate that
    // exists at all (so a device or folder is reported as such rather than as missing).
    std::string pathForReading(const std::string& name) const;
    std::string searchFor(const std::string& name) const;
    void forgetLookups() const;

    std::vector<std::string> _searchPaths;
    // Relative name -> full path, "" for a name no search path holds.
    mutable std::unordered_map<std::string, std::string> _found;
    mutable std::uint64_t _lookupGeneration = 0;
    mutable std::string _candidate;  // searchFor's scratch
    std::string _writablePath;
};

}  // namespace eng
