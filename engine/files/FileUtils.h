#pragma once
#include <string>
#include <vector>

namespace eng {

// Read-only game data is found through an ordered list of search paths (first match wins);
// the writable folder holds everything the game saves. Names are relative ("levels/level1.txt");
// an absolute name is used as it is.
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

    // Whole-file reads; false (and `out` emptied) when the file is missing or unreadable.
    bool getContents(const std::string& name, std::string& out) const;
    bool getBytes(const std::string& name, std::vector<unsigned char>& out) const;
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
    std::vector<std::string> _searchPaths;
    std::string _writablePath;
};

}  // namespace eng
