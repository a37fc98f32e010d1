/*
 * Turns the argument list into an AppOptions in one pass, then checks the combinations that depend
 * on several options. Values are stored as they are met, so the combination checks have to come
 * after the loop and see the options in whatever order they were given. Parsing stops at the first
 * problem with a one-line error.
 */
#include "CommandLine.h"
#include <cerrno>
#include <climits>
#include <cstdlib>

bool CommandLine::parsePositive(const std::string& text, int max, int& out) {
    // strtol would skip leading spaces and accept a sign, so the first character must already be a
    // digit.
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    // strtol sets errno on overflow but does not clear it on success, so an old value would look
    // like a failure.
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    // The end pointer catches trailing text: "12x" stops at the x and is refused. The range is
    // checked while the value is still a long, so the cast to int cannot cut it.
    if (errno != 0 || *end != '\0' || value < 1 || value > max) return false;
    out = int(value);
    return true;
}

bool CommandLine::parse(const std::vector<std::string>& args, AppOptions& out, std::string& error) {
    // Clears whatever the caller had in it. After a false return it may hold the options read
    // before the error.
    out = AppOptions();
    bool framesGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            // Help does not end the parsing, so an unknown argument after it is still an error.
            out.help = true;
            continue;
        }
        bool takesValue =
            arg == "--level" || arg == "--screenshot" || arg == "--frames" || arg == "--data" || arg == "--script" ||
            arg == "--replay";
        if (!takesValue) {
            error = "unknown argument '" + arg + "' (try --help)";
            return false;
        }
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = arg + " needs a value (try --help)";
            return false;
        }
        // Moves past the value so that it is not read as an option. It is taken as it stands, even
        // when it begins with dashes, and a repeated option keeps its last value.
        const std::string& value = args[++i];
        if (arg == "--level") {
            if (!parsePositive(value, INT_MAX, out.level)) {
                error = "--level wants a level number of 1 or more, not '" + value + "'";
                return false;
            }
        } else if (arg == "--frames") {
            if (!parsePositive(value, MAX_FRAMES, out.frames)) {
                error = "--frames wants a frame count from 1 to " + std::to_string(MAX_FRAMES) + ", not '" + value + "'";
                return false;
            }
            framesGiven = true;
        } else if (arg == "--screenshot") {
            out.screenshotPath = value;
        } else if (arg == "--script") {
            out.scriptPath = value;
        } else if (arg == "--replay") {
            out.replayPath = value;
        } else {
            out.dataDir = value;
        }
    }
    if (framesGiven && out.screenshotPath.empty()) {
        error = "--frames only counts with --screenshot FILE";
        return false;
    }
    if (!out.scriptPath.empty() && !out.screenshotPath.empty()) {
        error = "--script and --screenshot do not go together (a script takes its pictures with 'shot FILE.png')";
        return false;
    }
    // --frames needs no test here: without --screenshot it was refused above, and with it the
    // screenshot path is caught.
    if (!out.replayPath.empty() && (out.level != 0 || !out.dataDir.empty() || !out.scriptPath.empty() ||
                                    !out.screenshotPath.empty())) {
        error = "--replay plays what its log says, on a scratch player: it goes with no other option";
        return false;
    }
    // Filled in whenever --frames is absent, even for runs that take no screenshot.
    if (!framesGiven) out.frames = DEFAULT_SCREENSHOT_FRAMES;
    return true;
}

std::string CommandLine::usage(const std::string& program) {
    return "usage: " + program + " [--level N] [--data DIR] [--screenshot FILE [--frames N] | --script FILE] [--help]\n"
           "       " + program + " --replay FILE\n"
           "  (no arguments)       play in a window; each level attempt's input log goes to replays/ in the\n"
           "                       data folder (the newest 20 are kept)\n"
           "  --level N            open level N directly\n"
           "  --data DIR           keep the saved game in DIR instead of the per-user data folder\n"
           "  --screenshot FILE    draw without a display and write the last frame to FILE (PNG)\n"
           "  --frames N           frames of 1/60 s to draw before the screenshot (default " +
           std::to_string(DEFAULT_SCREENSHOT_FRAMES) + ")\n"
           "  --script FILE        run without a display and follow FILE, one command a line: wait FRAMES,\n"
           "                       tap X Y, tap NAME, drag X1 Y1 X2 Y2 FRAMES, back, clock +SECONDS (the\n"
           "                       game clock moved forward at once), shot FILE.png,\n"
           "                       expect scene NAME, expect dialog NAME (design units, 720 x 1280, y up);\n"
           "                       exit 1 when an expectation fails, 2 for a bad script line\n"
           "  --replay FILE        show a level attempt's input log played again in the window, at normal\n"
           "                       speed; prints how it compares with the log (exit 0 the same, 1 not, 2 a bad log)\n"
           "  --help               this text\n";
}
