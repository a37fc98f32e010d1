#pragma once
#include <string>
#include <vector>

// What one run of the desktop app was asked to do.
struct AppOptions {
    // 0: the player's own top level.
    int level = 0;
    // Non-empty: draw `frames` frames without a display, write this PNG and exit.
    std::string screenshotPath;
    int frames = 0;
    // Non-empty: the writable folder instead of the per-user data folder.
    std::string dataDir;
    // Non-empty: run headless and follow this script (see ScriptRunner.h); the saved game is
    // a fresh one in a temporary folder unless --data is given.
    std::string scriptPath;
    // Non-empty: show this level attempt's input log played again in the window (on a scratch
    // copy of the player it recorded; the mouse and keys do nothing but close the window).
    std::string replayPath;
    bool help = false;
};

// Parses the command line of `bubbleshooter`. A bad command line leaves `error` set to one
// line fit to print after the program name; the caller exits with status 2.
class CommandLine {
public:
    static constexpr int USAGE_ERROR_STATUS = 2;
    // Without --frames a screenshot shows two seconds of play.
    static constexpr int DEFAULT_SCREENSHOT_FRAMES = 120;
    // Ten minutes of frames: more is a typo, not a picture anyone waits for.
    static constexpr int MAX_FRAMES = 36000;

    static bool parse(const std::vector<std::string>& args, AppOptions& out, std::string& error);
    static std::string usage(const std::string& program);

private:
    // A whole decimal number in [1, max]; false for "", "12x", "-3", "0" or an overflow.
    static bool parsePositive(const std::string& text, int max, int& out);
};
