#pragma once
#include <string>
#include <vector>

// Where the desktop app finds its data and keeps the saved game.
class AppPaths {
public:
    // The data roots in lookup order: an `assets` folder beside the program when there is one
    // (an installed copy is complete on its own), otherwise the source tree the program was
    // built from, its shipped assets before the build's generated stand-ins. Only folders that
    // exist are listed. `programDir` may be empty when it is unknown.
    static std::vector<std::string> searchPaths(const std::string& programDir, const std::string& sourceAssets,
                                                const std::string& generatedAssets);

    // The per-user data folder: $XDG_DATA_HOME/PlompTiko/, or ~/.local/share/PlompTiko/ when that
    // variable is unset, empty or relative (which the XDG rules say to ignore). "" when not even
    // HOME is known.
    static std::string userDataDir(const char* xdgDataHome, const char* home);

    // Creates `dir` (and its parents) if missing; false with `error` set when it cannot be made
    // or written to.
    static bool prepareWritableDir(const std::string& dir, std::string& error);

    static bool isDirectory(const std::string& path);
};
