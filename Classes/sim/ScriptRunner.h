#pragma once
#include <cstddef>
#include <string>
#include <vector>
#include "engine/base/Vec2.h"

class GameDriver;

// A script for the driven game: one command a line, in design coordinates (720 x 1280,
// origin bottom left); blank lines and lines starting with '#' are skipped.
//
//   wait FRAMES                     step FRAMES frames of 1/60 s
//   tap X Y                         press and release at (X, Y), then one frame
//   tap NAME                        the same at the centre of the button called NAME on screen
//                                   (the top dialog's, never one beneath it; "bar/btn_plus":
//                                   the one inside "bar")
//   drag X1 Y1 X2 Y2 FRAMES         press at (X1, Y1), move to (X2, Y2) over FRAMES frames, release
//   back                            the back key, then one frame
//   clock +SECONDS                  moves the game clock SECONDS forward at once, no frame stepped
//                                   (a later weekday's calendar rules: "clock +172800" is Wednesday)
//   shot FILE.png                   draw one frame and write it to FILE.png
//   expect scene NAME               the screen last reported is NAME ("Start", "LevelMap", "GamePlay")
//   expect dialog NAME              the topmost dialog is NAME: its analytics name ("level_start",
//                                   "settings", ...) or, for a dialog that reports none, its class
//                                   ("OutofMovesDialog"); "none" when no dialog is open
class ScriptRunner {
public:
    // Exit statuses of `bubbleshooter --script`: an expectation that does not hold (or a
    // picture that cannot be written, or a button that is not there) is 1, a bad script 2.
    static constexpr int FAILED_STATUS = 1;
    static constexpr int BAD_SCRIPT_STATUS = 2;
    // An hour of frames in one wait or drag is a typo.
    static constexpr int MAX_FRAMES = 60 * 60 * 60;
    // A year is the furthest one clock step goes; more is a typo.
    static constexpr long long MAX_CLOCK_SECONDS = 366LL * 86400;
    // Far above any script a person writes.
    static constexpr std::size_t MAX_SCRIPT_BYTES = 4u << 20;

    struct Command {
        enum class Kind { Wait, Tap, TapButton, Drag, Back, Clock, Shot, ExpectScene, ExpectDialog };
        Kind kind = Kind::Wait;
        int line = 0;
        int frames = 0;
        // `clock`: the seconds the game clock moves forward.
        long long seconds = 0;
        eng::Vec2 from;
        eng::Vec2 to;
        // The file, the scene or dialog name, or the button name.
        std::string text;
    };

    // False with `error` "line N: ..." at the first line that is not a command.
    static bool parse(const std::string& script, std::vector<Command>& out, std::string& error);
    // Reads and parses a file; one that is missing, not a regular file (a device, a FIFO) or
    // larger than MAX_SCRIPT_BYTES is an error too.
    static bool load(const std::string& path, std::vector<Command>& out, std::string& error);

    // Runs the commands in order; false with `error` "line N: ..." at the first one that does
    // not hold. `wait` and `drag` step frames through the driver; nothing else is waited for.
    static bool run(GameDriver& driver, const std::vector<Command>& commands, std::string& error);

private:
    static bool parseLine(const std::string& line, Command& out, std::string& error);
    static bool runOne(GameDriver& driver, const Command& command, std::string& error);
};
