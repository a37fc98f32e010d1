/*
 * Turns a text script into a list of commands and plays them against the game driver. Parsing is
 * complete before anything runs: parse() splits the text into lines, parseLine() checks each and
 * fills a Command, and one bad line rejects the whole script. run() then hands the commands to
 * runOne() in order and stops at the first that fails. Each Command carries its source line
 * number, so errors from both stages point at the script.
 */
#include "sim/ScriptRunner.h"
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include "core/GameClock.h"
#include "engine/files/FileUtils.h"
#include "sim/GameDriver.h"

namespace {

// Both limits are inclusive: 720 and 1280 are accepted as coordinates.
constexpr float DESIGN_WIDTH = 720.0f;
constexpr float DESIGN_HEIGHT = 1280.0f;
// Reserved word of "expect dialog": it asks for no open dialog instead of naming one.
constexpr const char* NO_DIALOG = "none";

// Splits at whitespace, with runs of it counting as one gap. A blank line gives an empty list, and
// there is no quoting, so a name or path cannot contain spaces.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    std::string word;
    while (in >> word) out.push_back(word);
    return out;
}

// The first character must be a digit because strtol would also take leading blanks and a sign.
// "12x" fails since parsing stops before the end, and 0 fails the lower bound. `out` changes only
// on success.
bool parseFrames(const std::string& text, int& out) {
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < 1 || value > ScriptRunner::MAX_FRAMES) return false;
    out = int(value);
    return true;
}

// "+SECONDS": the sign is required so the line reads as a step forward, never a time of day.
bool parseClockStep(const std::string& text, long long& out) {
    // The length test guards the read of text[1], and the digit test refuses a second sign: "+60"
    // gives 60, "+-5" and "+" are refused.
    if (text.size() < 2 || text[0] != '+' || text[1] < '0' || text[1] > '9') return false;
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str() + 1, &end, 10);
    if (errno != 0 || *end != '\0' || value < 1 || value > ScriptRunner::MAX_CLOCK_SECONDS) return false;
    out = value;
    return true;
}

// Accepts what strtof can read in full, fractions included, from 0 to `limit`. The finite check is
// needed for "nan", which would pass both range comparisons because they are false for it.
bool parseCoordinate(const std::string& text, float limit, float& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    float value = std::strtof(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(value) || value < 0 || value > limit) return false;
    out = value;
    return true;
}

// When x is good and y is not, out.x has already been written; the caller must drop the point on
// false.
bool parsePoint(const std::string& x, const std::string& y, eng::Vec2& out) {
    return parseCoordinate(x, DESIGN_WIDTH, out.x) && parseCoordinate(y, DESIGN_HEIGHT, out.y);
}

// Separates a mistyped point from a button name. "tap 300" looks numeric and gets the usage error,
// while "tap btn_plus" becomes a button lookup.
bool looksNumeric(const std::string& text) {
    return !text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-' || text[0] == '.');
}

bool endsWithPng(const std::string& path) {
    // The size must exceed 4, so a bare ".png" with no name is refused. The comparison is
    // case-sensitive: "a.PNG" fails.
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

// The line must hold at least one word, since w[0] is read unchecked; parse() skips blank lines
// before calling. On false `out` may be half filled, and parse() discards it.
bool ScriptRunner::parseLine(const std::string& line, Command& out, std::string& error) {
    const std::vector<std::string> w = words(line);
    const std::string& verb = w[0];
    const size_t args = w.size() - 1;
    const char* pointError = "coordinates must be numbers inside the 720 x 1280 design space";
    if (verb == "wait") {
        out.kind = Command::Kind::Wait;
        if (args != 1 || !parseFrames(w[1], out.frames)) {
            error = "wait wants one frame count from 1 to " + std::to_string(MAX_FRAMES);
            return false;
        }
    } else if (verb == "tap") {
        // A single argument is a button name and two are a point; the kind is settled here, so
        // runOne() never has to look at the text's form.
        if (args == 1 && !looksNumeric(w[1])) {
            out.kind = Command::Kind::TapButton;
            out.text = w[1];
        } else if (args == 2) {
            out.kind = Command::Kind::Tap;
            if (!parsePoint(w[1], w[2], out.from)) {
                error = std::string("tap: ") + pointError;
                return false;
            }
        } else {
            error = "tap wants X Y or a button name";
            return false;
        }
    } else if (verb == "drag") {
        out.kind = Command::Kind::Drag;
        if (args != 5) {
            error = "drag wants X1 Y1 X2 Y2 FRAMES";
            return false;
        }
        if (!parsePoint(w[1], w[2], out.from) || !parsePoint(w[3], w[4], out.to)) {
            error = std::string("drag: ") + pointError;
            return false;
        }
        if (!parseFrames(w[5], out.frames)) {
            error = "drag: FRAMES must be a frame count from 1 to " + std::to_string(MAX_FRAMES);
            return false;
        }
    } else if (verb == "back") {
        out.kind = Command::Kind::Back;
        if (args != 0) {
            error = "back takes nothing after it";
            return false;
        }
    } else if (verb == "clock") {
        out.kind = Command::Kind::Clock;
        if (args != 1 || !parseClockStep(w[1], out.seconds)) {
            error = "clock wants +SECONDS from 1 to " + std::to_string(MAX_CLOCK_SECONDS);
            return false;
        }
    } else if (verb == "shot") {
        out.kind = Command::Kind::Shot;
        // The ending is checked while parsing, so a wrong file name stops the script before its
        // first command runs.
        if (args != 1 || !endsWithPng(w[1])) {
            error = "shot wants one FILE.png";
            return false;
        }
        out.text = w[1];
    } else if (verb == "expect") {
        // The name itself is not checked against known scenes or dialogs, so a misspelt one parses
        // and fails only when run.
        if (args != 2 || (w[1] != "scene" && w[1] != "dialog")) {
            error = "expect wants 'scene NAME' or 'dialog NAME'";
            return false;
        }
        out.kind = w[1] == "scene" ? Command::Kind::ExpectScene : Command::Kind::ExpectDialog;
        out.text = w[2];
    } else {
        error = "unknown command '" + verb + "' (wait, tap, drag, back, clock, shot, expect)";
        return false;
    }
    return true;
}

// All or nothing: on error the commands gathered so far are cleared. A script of only blanks and
// comments succeeds with an empty list.
bool ScriptRunner::parse(const std::string& script, std::vector<Command>& out, std::string& error) {
    out.clear();
    std::istringstream in(script);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before the skip below, so blank and comment lines keep the numbers equal to
        // those in the file.
        ++number;
        const std::vector<std::string> w = words(line);
        // Only a '#' at the start of the first word makes a comment; later in a line it is an
        // ordinary argument.
        if (w.empty() || w[0][0] == '#') continue;
        Command command;
        command.line = number;
        std::string why;
        if (!parseLine(line, command, why)) {
            error = "line " + std::to_string(number) + ": " + why;
            out.clear();
            return false;
        }
        out.push_back(command);
    }
    return true;
}

bool ScriptRunner::load(const std::string& path, std::vector<Command>& out, std::string& error) {
    // A device or a FIFO is refused before it is opened, so a script never hangs the run.
    std::string text;
    std::string fault;
    if (!eng::FileUtils::readFile(path, text, MAX_SCRIPT_BYTES, &fault)) {
        error = path + ": cannot be read (" + fault + ")";
        return false;
    }
    if (!parse(text, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// Wait, tap at a point, drag, back and clock cannot fail here; only a missing button, an unwritten
// picture or an unmet expectation returns false.
bool ScriptRunner::runOne(GameDriver& driver, const Command& command, std::string& error) {
    switch (command.kind) {
    case Command::Kind::Wait: driver.step(command.frames); return true;
    case Command::Kind::Tap: driver.tap(command.from); return true;
    case Command::Kind::TapButton:
        if (driver.tapButton(command.text)) return true;
        error = "no button " + quoted(command.text) + " on screen";
        return false;
    case Command::Kind::Drag: driver.drag(command.from, command.to, command.frames); return true;
    case Command::Kind::Back: driver.back(); return true;
    case Command::Kind::Clock: GameClock::advance(command.seconds); return true;
    case Command::Kind::Shot:
        if (driver.picture(command.text)) return true;
        error = "the picture " + command.text + " cannot be written";
        return false;
    case Command::Kind::ExpectScene:
        if (driver.currentScene() == command.text) return true;
        // An empty scene name gets its own wording, since quoting it would show just a pair of
        // quotes.
        error = "expected scene " + quoted(command.text) + ", the screen is " +
                (driver.currentScene().empty() ? std::string("not reported yet") : quoted(driver.currentScene()));
        return false;
    case Command::Kind::ExpectDialog: {
        const std::string top = driver.currentDialog();
        const std::string kind = driver.topDialogClass();
        // Openness is judged by the class, because an open dialog may have an empty name.
        // Otherwise either one may match: with an empty name and class "OutofMovesDialog",
        // expecting "OutofMovesDialog" holds.
        if (command.text == NO_DIALOG ? kind.empty() : (top == command.text || kind == command.text)) return true;
        error = "expected dialog " + quoted(command.text) + ", " +
                (kind.empty() ? std::string("no dialog is open")
                              : "the dialog on top is " + (top.empty() ? kind : quoted(top) + " (" + kind + ")"));
        return false;
    }
    }
    // Reached only with a kind outside the enum, as each case above returns.
    return false;
}

// Commands after a failed one are not run, and what the earlier ones did to the game stays. An
// empty list succeeds.
bool ScriptRunner::run(GameDriver& driver, const std::vector<Command>& commands, std::string& error) {
    for (const Command& command : commands) {
        std::string why;
        if (!runOne(driver, command, why)) {
            error = "line " + std::to_string(command.line) + ": " + why;
            return false;
        }
    }
    return true;
}
