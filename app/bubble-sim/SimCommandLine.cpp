/*
 * Turns the argument list into a SimOptions in two stages: parse() first reads each option and
 * checks its value alone, then checks which options may stand together. The kinds of run are tried
 * in a fixed order, replay, challenge, spin, campaign, and a level run is what remains. The first
 * problem found ends the work with one message, and the options may then be partly filled.
 */
#include "SimCommandLine.h"
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Accepts the text only when the number uses all of it and lies within low..high: "12x" stops at
// the x and fails. On failure `out` keeps its old value.
bool parseInteger(const std::string& text, long long low, long long high, long long& out) {
    // strtoll would read an empty text as 0 with nothing left over, which would pass as a number.
    if (text.empty()) return false;
    char* end = nullptr;
    // A successful call does not reset errno, so an old error would otherwise look like an
    // overflow here.
    errno = 0;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < low || value > high) return false;
    out = value;
    return true;
}

bool parseAngle(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    float value = std::strtof(text.c_str(), &end);
    // strtof also reads "inf" and "nan". A NaN must stop here, since the callers' range
    // comparisons are all false for it and would let it through.
    if (errno != 0 || *end != '\0' || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// Splits at commas: "10,-20" gives the item "10", then the search resumes at index 3 and finds
// "-20" with no comma after it, which ends the loop. An empty item, as in "10,", is refused as an
// angle. Success therefore leaves at least one shot, and parse() can take an empty list to mean
// that --shots was not given.
bool parseShots(const std::string& text, std::vector<float>& shots, std::string& error) {
    // A repeated --shots replaces the earlier list instead of adding to it.
    shots.clear();
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        float angle = 0.0f;
        if (!parseAngle(item, angle)) {
            error = "--shots: '" + item + "' is not an angle in degrees";
            return false;
        }
        if (std::fabs(angle) > SimCommandLine::MAX_AIM_DEGREES) {
            // The range is written out in the text, so it has to change along with
            // MAX_AIM_DEGREES.
            error = "--shots: angle " + item + " is outside -80..80 degrees; nothing was fired";
            return false;
        }
        shots.push_back(angle);
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

// Decides whether --level names a number or a file: "12" is a number, while "-3" and "level12.txt"
// are paths.
bool isAllDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

std::string SimCommandLine::usage() {
    return "usage: bubble-sim --level FILE|NUMBER [--seed N] [--shots A1,A2,...] [--bot] [--aim-noise DEG] "
           "[--runs K] [--trace] [--data DIR]\n"
           "       bubble-sim --campaign N --bot [--seed N] [--aim-noise DEG] [--spend never|affordable] [--trace] "
           "[--data DIR]\n"
           "       bubble-sim --spin DAYS [--seed N] [--data DIR]\n"
           "       bubble-sim --challenge --bot [--seed N] [--trace] [--data DIR]\n"
           "       bubble-sim --replay FILE [--trace] [--update] [--data DIR]\n"
           "  --record FILE (with --level, one run) writes the run's input log; --replay plays one again and\n"
           "  compares it with the log (exit 0 the same, 1 different or stalled, 2 a bad log); --update writes\n"
           "  the played outcome and hash into the log\n";
}

// The verdict is whether `error` is still empty, so it must come in empty. parse() relies on
// checkReplay for that, which sets it to "" when neither --replay nor --update is given.
bool SimCommandLine::checkCampaign(const SimOptions& options, bool haveLevel, std::string& error) {
    // With no campaign asked for, parse() comes here only because --spend was given.
    if (options.campaignLevels == 0) {
        error = "--spend only counts with --campaign N";
    } else if (haveLevel || !options.shots.empty() || options.runsGiven) {
        error = "--campaign plays from launch: --level, --shots and --runs do not go with it";
    } else if (!options.bot) {
        error = "--campaign needs --bot: the bot is what plays it";
    }
    return error.empty();
}

bool SimCommandLine::checkSpin(const SimOptions& options, bool haveLevel, bool spendGiven, std::string& error) {
    if (haveLevel || options.campaignLevels > 0 || !options.shots.empty() || options.bot || options.runsGiven ||
        options.trace || spendGiven) {
        error = "--spin plays the wheel alone: it goes with --seed and --data only";
        return false;
    }
    return true;
}

// Like checkCampaign, this needs `error` empty on entry.
bool SimCommandLine::checkChallenge(const SimOptions& options, bool haveLevel, bool spendGiven, std::string& error) {
    if (haveLevel || options.campaignLevels > 0 || options.spinDays > 0 || !options.shots.empty() ||
        options.runsGiven || spendGiven || options.aimNoise != 0.0f) {
        error = "--challenge plays one challenge run: it goes with --bot, --seed, --trace and --data only";
    } else if (!options.bot) {
        error = "--challenge needs --bot: the bot is what plays it";
    }
    return error.empty();
}

// Runs for every command line, not just replays, because --update and --record have to be refused
// when the run they belong to is missing.
bool SimCommandLine::checkReplay(const SimOptions& options, bool haveLevel, bool spendGiven, std::string& error) {
    if (options.replayFile.empty()) {
        error = options.update ? "--update only counts with --replay FILE" : "";
    } else if (haveLevel || options.campaignLevels > 0 || options.spinDays > 0 || options.challenge ||
               !options.shots.empty() || options.bot || options.runsGiven || spendGiven || options.aimNoise != 0.0f ||
               !options.recordFile.empty()) {
        error = "--replay plays what its log says: it goes with --trace, --update and --data only";
    }
    // Asking for --level is enough to keep --record away from the other kinds of run: a campaign,
    // spin or challenge that also has --level is refused by its own check later.
    if (error.empty() && !options.recordFile.empty() && (!haveLevel || options.runs > 1)) {
        error = "--record writes the log of one level run: it wants --level and no --runs above 1";
    }
    return error.empty();
}

bool SimCommandLine::parse(const std::vector<std::string>& args, SimOptions& options, std::string& error) {
    // Starts from the defaults, so nothing of an earlier parse remains.
    options = SimOptions();
    bool haveLevel = false;
    // The spend value alone cannot show this, since "--spend never" may leave it at its default;
    // runsGiven does the same for "--runs 1".
    bool spendGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--bot") {
            options.bot = true;
            continue;
        }
        if (arg == "--trace") {
            options.trace = true;
            continue;
        }
        if (arg == "--challenge") {
            options.challenge = true;
            continue;
        }
        if (arg == "--update") {
            options.update = true;
            continue;
        }
        // Names are checked before values, so a mistyped last option is called unknown rather than
        // short of a value. A new option with a value must be added here and get its own branch
        // below, or it would be stored as the data folder.
        if (arg != "--level" && arg != "--seed" && arg != "--shots" && arg != "--runs" && arg != "--data" &&
            arg != "--aim-noise" && arg != "--campaign" && arg != "--spend" && arg != "--spin" && arg != "--replay" &&
            arg != "--record") {
            error = "unknown option '" + arg + "'";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return false;
        }
        // The next argument is taken whatever it looks like, since a value may start with a dash,
        // as in "--shots -10,5". In "--shots --bot" the word "--bot" is thus read as an angle and
        // refused.
        const std::string& value = args[++i];
        long long number = 0;
        if (arg == "--level") {
            if (value.empty()) {
                error = "--level needs a level number or a level file";
                return false;
            }
            options.level = value;
            // Digits alone commit to a number: "0" is refused below and not tried as a file name.
            // A file called "12" can be given as "./12".
            options.levelIsNumber = isAllDigits(value);
            if (options.levelIsNumber) {
                if (!parseInteger(value, 1, std::numeric_limits<int>::max(), number)) {
                    error = "--level: '" + value + "' is not a level number";
                    return false;
                }
                options.levelNumber = static_cast<int>(number);
            }
            haveLevel = true;
        } else if (arg == "--seed") {
            if (!parseInteger(value, 0, std::numeric_limits<unsigned>::max(), number)) {
                error = "--seed: '" + value + "' is not a seed (0.." + std::to_string(std::numeric_limits<unsigned>::max()) + ")";
                return false;
            }
            options.seed = static_cast<unsigned>(number);
        } else if (arg == "--aim-noise") {
            // The error is drawn from the bot's own generator seeded by the run's seed, so it
            // never disturbs the game's rand() stream.
            float degrees = 0.0f;
            // A negative value is refused because this is the size of an error, not a direction.
            if (!parseAngle(value, degrees) || degrees < 0.0f || degrees > MAX_AIM_DEGREES) {
                error = "--aim-noise: '" + value + "' is not an aiming error in degrees (0..80)";
                return false;
            }
            options.aimNoise = degrees;
        } else if (arg == "--campaign") {
            if (!parseInteger(value, 1, MAX_CAMPAIGN_LEVELS, number)) {
                error = "--campaign: '" + value + "' is not a number of levels (1.." +
                        std::to_string(MAX_CAMPAIGN_LEVELS) + ")";
                return false;
            }
            options.campaignLevels = static_cast<int>(number);
        } else if (arg == "--spin") {
            if (!parseInteger(value, 1, MAX_SPIN_DAYS, number)) {
                error = "--spin: '" + value + "' is not a number of days (1.." + std::to_string(MAX_SPIN_DAYS) + ")";
                return false;
            }
            options.spinDays = static_cast<int>(number);
        } else if (arg == "--spend") {
            if (!CampaignPlan::parseSpend(value, options.spend)) {
                error = "--spend: '" + value + "' is neither 'never' nor 'affordable'";
                return false;
            }
            spendGiven = true;
        } else if (arg == "--replay" || arg == "--record") {
            if (value.empty()) {
                error = arg + " needs a file";
                return false;
            }
            (arg == "--replay" ? options.replayFile : options.recordFile) = value;
        } else if (arg == "--shots") {
            if (!parseShots(value, options.shots, error)) return false;
        } else if (arg == "--runs") {
            if (!parseInteger(value, 1, 1000000, number)) {
                error = "--runs: '" + value + "' is not a run count (1..1000000)";
                return false;
            }
            options.runs = static_cast<int>(number);
            options.runsGiven = true;
        } else {
            // The list of known names leaves only --data for this branch.
            if (value.empty()) {
                error = "--data needs a folder";
                return false;
            }
            options.dataDir = value;
        }
    }
    // Comes first because it also settles --update and --record for the other kinds of run, and
    // leaves `error` empty for their checks.
    if (!checkReplay(options, haveLevel, spendGiven, error)) return false;
    if (!options.replayFile.empty()) return true;
    // The order only decides which message a mixed command gets: --challenge with --spin is
    // refused here, --spin with --campaign one line further down.
    if (options.challenge) return checkChallenge(options, haveLevel, spendGiven, error);
    if (options.spinDays > 0) return checkSpin(options, haveLevel, spendGiven, error);
    // A lone --spend is sent here too, so that its own message appears instead of the one about a
    // missing --level.
    if (options.campaignLevels > 0 || spendGiven) return checkCampaign(options, haveLevel, error);
    if (!haveLevel) {
        error = "--level is required";
        return false;
    }
    if (options.shots.empty() && !options.bot) {
        error = "nothing to fire: give --shots A1,A2,... or --bot";
        return false;
    }
    return true;
}
