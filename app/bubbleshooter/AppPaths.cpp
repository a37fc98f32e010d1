/*
 * Finds the folders the desktop app reads from and saves to, using file system checks and plain
 * strings. The folders that searchPaths and userDataDir return end in '/', so a file name can be
 * appended directly. userDataDir only builds a name; prepareWritableDir has to accept the folder
 * before anything is saved there.
 */
#include "AppPaths.h"
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {
constexpr const char* APP_FOLDER = "PlompTiko";
constexpr const char* PROBE_FILE = ".write-probe";

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}
}  // namespace

bool AppPaths::isDirectory(const std::string& path) {
    // Passing an error code makes an unreadable path count as no directory instead of throwing.
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

std::vector<std::string> AppPaths::searchPaths(const std::string& programDir, const std::string& sourceAssets,
                                               const std::string& generatedAssets) {
    if (!programDir.empty()) {
        std::string beside = withSlash(programDir) + "assets";
        if (isDirectory(beside)) return {withSlash(beside)};
    }
    std::vector<std::string> paths;
    for (const std::string& root : {sourceAssets, generatedAssets}) {
        if (isDirectory(root)) paths.push_back(withSlash(root));
    }
    return paths;
}

std::string AppPaths::userDataDir(const char* xdgDataHome, const char* home) {
    if (xdgDataHome && xdgDataHome[0] == '/') return withSlash(xdgDataHome) + APP_FOLDER + "/";
    if (home && home[0] != '\0') return withSlash(home) + ".local/share/" + APP_FOLDER + "/";
    return "";
}

bool AppPaths::prepareWritableDir(const std::string& dir, std::string& error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Success is judged by whether the folder is there afterwards, so one that already existed
    // passes too.
    if (!isDirectory(dir)) {
        error = "cannot create the data folder " + dir + (ec ? ": " + ec.message() : "");
        return false;
    }
    // A folder that exists but refuses writes would lose every saved change silently.
    std::string probe = withSlash(dir) + PROBE_FILE;
    // The temporary stream closes at the end of this statement, before the probe is removed.
    bool writable = bool(std::ofstream(probe));
    fs::remove(probe, ec);
    if (!writable) error = "the data folder " + dir + " is not writable";
    return writable;
}
