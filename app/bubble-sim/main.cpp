// bubble-sim: plays levels headless on the real level scene, by touches, and reports the
// outcome, a summary of many runs or a trace of every shot. See SimCommandLine.h.
#include <unistd.h>
#include <chrono>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>
#include "CampaignRun.h"
#include "RunFolder.h"
#include "SimCommandLine.h"
#include "SimSetup.h"
#include "engine/files/FileUtils.h"
#include "sim/CampaignTrace.h"
#include "sim/ChallengeRun.h"
#include "sim/ReplayCrashNote.h"
#include "sim/ReplayLog.h"
#include "sim/ReplayPlayer.h"
#include "sim/ReplayStart.h"
#include "sim/SimRun.h"
#include "sim/SpinRun.h"
#include "sim/SimTrace.h"

namespace {

// Both stay compile-time constants because the helpers below use them in every error line and exit
// path.
constexpr const char* PROGRAM = "bubble-sim";
constexpr int FAILURE_STATUS = 1;

// Resolves the running binary through /proc/self/exe, so the result does not depend on the working
// directory or on how the program was started. /opt/sim/bubble-sim gives /opt/sim, without a
// trailing slash. An unreadable link gives "", which callers pass on as an unknown folder.
std::string programDir() {
    char path[PATH_MAX] = {};
    ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0) return "";
    // readlink does not terminate what it writes, so the returned length sets the end of the
    // string.
    std::string full(path, static_cast<size_t>(length));
    size_t slash = full.rfind('/');
    return slash == std::string::npos ? "" : full.substr(0, slash);
}

// Sums over the runs played so far, not means; printSummary does the dividing. The sums are
// doubles, so means keep their fractions.
struct Totals {
    int runs = 0;
    int wins = 0;
    double score = 0.0;
    double moves = 0.0;
    double stars = 0.0;
    double frames = 0.0;
};

void printSummary(const Totals& totals, double wallSeconds) {
    // With no runs the divisor is 1, which prints zeros instead of dividing by zero. It is a
    // double so that the int win count divides with a fraction: 3 wins in 4 runs print 0.75.
    const double runs = totals.runs > 0 ? totals.runs : 1;
    // Unlike the means before it, simSeconds is the total over all runs at 60 frames a second:
    // 7200 frames print as 120.0.
    std::printf("runs=%d wins=%d winRate=%.2f meanScore=%.0f meanMovesUsed=%.1f meanStars=%.1f simSeconds=%.1f "
                "wallSeconds=%.2f\n",
                totals.runs, totals.wins, totals.wins / runs, totals.score / runs, totals.moves / runs,
                totals.stars / runs, totals.frames / 60.0, wallSeconds);
}

// Plays the runs one after another, each with its own seed and data folder. A run that cannot be
// set up or played ends the whole batch at once, without a summary; a stalled run is counted and
// the batch goes on. The setup must already be prepared, since the level number and the run
// folders come from it.
int simulate(const SimOptions& options, SimSetup& setup) {
    // A steady clock keeps the measured time right when the system clock is changed during a long
    // batch.
    const auto wallStart = std::chrono::steady_clock::now();
    SimTrace trace(stdout);
    Totals totals;
    int stalled = 0;
    for (int i = 0; i < options.runs; ++i) {
        SimRun::Config config;
        config.levelNumber = setup.levelNumber();
        // Each run gets the next seed: a start of 7 with three runs plays 7, 8 and 9. The messages
        // below name the run's own seed, so one run of a batch can be picked out by it.
        config.seed = options.seed + static_cast<unsigned>(i);
        config.shots = options.shots;
        config.bot = options.bot;
        config.aimNoise = options.aimNoise;
        config.replayPath = options.recordFile;
        config.dataDir = setup.runDataDir(config.seed);
        if (config.dataDir.empty()) {
            std::fprintf(stderr, "%s: cannot make the run folder for seed %u\n", PROGRAM, config.seed);
            return FAILURE_STATUS;
        }
        SimRun::Result result;
        std::string error;
        // A null trace keeps the run quiet. A failure here is put down to what was asked for,
        // hence the usage status rather than the failure status.
        if (!SimRun::play(config, options.trace ? &trace : nullptr, result, error)) {
            std::fprintf(stderr, "%s: %s: %s\n", PROGRAM, options.level.c_str(), error.c_str());
            return SimCommandLine::USAGE_ERROR_STATUS;
        }
        ++totals.runs;
        // The comparison adds 1 for a win and 0 for any other outcome.
        totals.wins += result.outcome == SimRun::Outcome::Won;
        totals.score += result.score;
        totals.moves += result.movesUsed;
        totals.stars += result.stars;
        totals.frames += result.frames;
        // A stalled run is already in the totals at this point, so it lowers the win rate as well
        // as setting the exit status at the end.
        if (result.outcome == SimRun::Outcome::Stalled) {
            ++stalled;
            std::fprintf(stderr, "%s: %s: seed %u: the board's turn stalled%s%s\n", PROGRAM, options.level.c_str(),
                         config.seed, config.replayPath.empty() ? "" : "; input log ", config.replayPath.c_str());
        }
        // The test is whether a run count was given, not how large it is: asking for exactly one
        // run prints the summary instead of this line. With a trace neither this line nor, unless
        // a count was given, the summary is printed.
        if (!options.runsGiven && !options.trace) {
            std::printf("result=%s score=%d stars=%d movesUsed=%d frames=%u\n", SimRun::outcomeName(result.outcome),
                        result.score, result.stars, result.movesUsed, result.frames);
        }
        // Flushed after every run, so piped output keeps the finished runs if a later one crashes,
        // and stays in step with the messages on stderr.
        std::fflush(stdout);
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
    if (options.runsGiven) printSummary(totals, wall.count());
    // A run whose board never gave the turn back is a fault of the game, not a result.
    return stalled > 0 ? FAILURE_STATUS : 0;
}

// Days of the spin wheel on a new player (or the one kept under --data).
int runSpin(const SimOptions& options) {
    std::vector<std::string> roots = SimSetup::searchPaths(programDir(), BUBBLE_SOURCE_ASSETS, BUBBLE_GENERATED_ASSETS);
    RunFolder folder;
    std::string error;
    if (roots.empty()) error = "no game data: neither an assets folder beside the program nor the source tree's assets exist";
    // The order of the test matters: with an error already set no folder is made, and otherwise
    // make() fills in the error printed below.
    if (!error.empty() || !folder.make(options.dataDir, "spin", options.seed, error)) {
        std::fprintf(stderr, "%s: %s\n", PROGRAM, error.c_str());
        return FAILURE_STATUS;
    }
    // The roots have to be in place before the run starts reading game data.
    eng::FileUtils::getInstance()->setSearchPaths(roots);
    SpinRun::Config config;
    config.days = options.spinDays;
    config.seed = options.seed;
    config.dataDir = folder.path();
    SpinRun::Result result;
    if (!SpinRun::run(config, result, error)) {
        std::fprintf(stderr, "%s: %s\n", PROGRAM, error.c_str());
        return FAILURE_STATUS;
    }
    std::printf("%s\n", SpinRun::format(result).c_str());
    return 0;
}

// One challenge run, map to bonus, on a player made under a fresh folder (or --data).
// 0 when the bonus was collected, 1 when a level was lost or the bot got stuck.
int runChallenge(const SimOptions& options) {
    std::vector<std::string> roots = SimSetup::searchPaths(programDir(), BUBBLE_SOURCE_ASSETS, BUBBLE_GENERATED_ASSETS);
    RunFolder folder;
    std::string error;
    if (roots.empty()) error = "no game data: neither an assets folder beside the program nor the source tree's assets exist";
    // As in runSpin, an error already set skips making the folder, and the same message line
    // serves both failures.
    if (!error.empty() || !folder.make(options.dataDir, "challenge", options.seed, error)) {
        std::fprintf(stderr, "%s: %s\n", PROGRAM, error.c_str());
        return FAILURE_STATUS;
    }
    eng::FileUtils::getInstance()->setSearchPaths(roots);
    ChallengeRun::Config config;
    config.seed = options.seed;
    config.dataDir = folder.path();
    // The two traces are switched off in different ways: this one is always bound to stdout and
    // withheld by a null pointer in the call, while the level trace is also given no stream.
    CampaignTrace trace(stdout);
    SimTrace levelTrace(options.trace ? stdout : nullptr);
    ChallengeRun::Result result;
    if (!ChallengeRun::run(config, options.trace ? &trace : nullptr, options.trace ? &levelTrace : nullptr, result, error)) {
        std::fprintf(stderr, "%s: %s\n", PROGRAM, error.c_str());
        return FAILURE_STATUS;
    }
    std::printf("%s\n", ChallengeRun::format(result).c_str());
    std::fflush(stdout);
    // The bonus alone decides success. Without it a lost level is reported first, and stuckAt is
    // read only when nothing was lost.
    if (result.bonus) return 0;
    std::fprintf(stderr, "%s: %s\n", PROGRAM, result.lost ? "a challenge level was lost" : ("stuck on " + result.stuckAt).c_str());
    return FAILURE_STATUS;
}

// A log the simulator made is made again by its recipe: its touches belong to that run, and
// after a change to play the bot aims (and its touches fall) elsewhere.
bool recordAgain(const ReplayLog& log, const std::string& scratch, const std::string& file, std::string& error) {
    // Everything that shapes the run comes from the log's header and recipe, so the seed, bot and
    // noise options of the current command line have no effect here.
    SimRun::Config config;
    config.levelNumber = log.header.level;
    config.seed = log.header.seed;
    config.shots = log.header.recipe.shots;
    config.bot = log.header.recipe.bot;
    config.aimNoise = log.header.recipe.aimNoise;
    config.frameCap = log.header.recipe.frameCap;
    // A subfolder of its own keeps this run away from the player data the replay has just used.
    // The name is appended directly, so scratch has to end in '/'.
    config.dataDir = scratch + "again/";
    // The new log is written beside the old one, game.log.new next to game.log. If the play fails
    // the old log is untouched, and being in the same folder lets rename put the new one in place
    // in a single step.
    config.replayPath = file + ".new";
    if (!eng::FileUtils::getInstance()->createDirectories(config.dataDir)) {
        error = config.dataDir + ": cannot be made";
        return false;
    }
    SimRun::Result result;
    if (!SimRun::play(config, nullptr, result, error)) return false;
    if (std::rename(config.replayPath.c_str(), file.c_str()) != 0) {
        // The caller prints the log's path in front of this text, so it reads as the rest of a
        // sentence about that file.
        error = "cannot be replaced by " + config.replayPath;
        return false;
    }
    std::printf("recorded again by its recipe: %s\n", SimRun::outcomeName(result.outcome));
    return true;
}

// Any other log keeps its input and takes the played end.
bool writeEnd(ReplayLog& log, const ReplayPlayer::Result& result, const std::string& file, std::string& error) {
    // Only these three fields of the end change; the header and the recorded input are written
    // back as they were loaded.
    log.end.outcome = result.outcomeName;
    log.end.frames = result.frames;
    log.end.hash = result.hash;
    if (eng::FileUtils::getInstance()->writeStringToFile(log.text(), file)) return true;
    error = "cannot be written";
    return false;
}

// Plays an input log again and compares it with what it recorded; --update writes the played
// end into the log instead. 0 the same (or updated), 1 different or stalled, 2 a bad log.
int runReplay(const SimOptions& options) {
    std::vector<std::string> roots = SimSetup::searchPaths(programDir(), BUBBLE_SOURCE_ASSETS, BUBBLE_GENERATED_ASSETS);
    RunFolder folder;
    std::string error;
    if (roots.empty()) error = "no game data: neither an assets folder beside the program nor the source tree's assets exist";
    // The seed of a replay is in its log, which is not loaded yet, so the folder is made with a
    // fixed 0.
    if (!error.empty() || !folder.make(options.dataDir, "replay", 0, error)) {
        std::fprintf(stderr, "%s: %s\n", PROGRAM, error.c_str());
        return FAILURE_STATUS;
    }
    eng::FileUtils::getInstance()->setSearchPaths(roots);
    ReplayLog log;
    if (!ReplayLog::load(options.replayFile, log, error)) {
        std::fprintf(stderr, "%s: %s\n", PROGRAM, error.c_str());
        return SimCommandLine::USAGE_ERROR_STATUS;
    }
    // Set before the play and cleared after it succeeds, so that a crash in between can be tied to
    // this log.
    ReplayCrashNote::setLog(options.replayFile);
    SimTrace trace(options.trace ? stdout : nullptr);
    ReplayPlayer::Result result;
    if (!ReplayPlayer::play(log, options.replayFile, folder.path(), trace, result, error)) {
        std::fprintf(stderr, "%s: %s: %s\n", PROGRAM, options.replayFile.c_str(), error.c_str());
        return SimCommandLine::USAGE_ERROR_STATUS;
    }
    ReplayCrashNote::clear();
    // verdict() sets this through its reference argument while building the text, so it has to be
    // called before the status is chosen below.
    bool same = false;
    std::printf("%s\n", ReplayPlayer::verdict(log, result, same).c_str());
    std::fflush(stdout);
    // Checked ahead of --update, so the end of a stalled play is never written into a log.
    if (result.outcome == SimRun::Outcome::Stalled) {
        std::fprintf(stderr, "%s: %s: the board's turn stalled\n", PROGRAM, options.replayFile.c_str());
        return FAILURE_STATUS;
    }
    // Without --update a difference is a failure. With it a difference is expected, and the status
    // tells only whether the log was updated.
    if (!options.update) return same ? 0 : FAILURE_STATUS;
    if (!log.end.present) {
        std::fprintf(stderr, "%s: %s: a log cut short has no end line to update\n", PROGRAM, options.replayFile.c_str());
        return FAILURE_STATUS;
    }
    // With a recipe the level is played a second time by the bot and the replay's result is
    // dropped; without one that result becomes the log's new end.
    const bool updated = log.header.recipe.present ? recordAgain(log, folder.path(), options.replayFile, error)
                                                   : writeEnd(log, result, options.replayFile, error);
    if (!updated) {
        std::fprintf(stderr, "%s: %s: %s\n", PROGRAM, options.replayFile.c_str(), error.c_str());
        return FAILURE_STATUS;
    }
    std::printf("updated %s\n", options.replayFile.c_str());
    return 0;
}

}  // namespace

// The modes are tested in a fixed order, replay, challenge, spin, campaign and then plain levels,
// and the first one set decides. Each branch holds its status in a local so that FileUtils is
// destroyed only after the mode has returned and its own objects are gone.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Help is recognised here only as the sole argument; in any other combination it goes to the
    // parser.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(SimCommandLine::usage().c_str(), stdout);
        return 0;
    }
    SimOptions options;
    std::string error;
    if (!SimCommandLine::parse(args, options, error)) {
        std::fprintf(stderr, "%s: %s\n%s", PROGRAM, error.c_str(), SimCommandLine::usage().c_str());
        return SimCommandLine::USAGE_ERROR_STATUS;
    }
    // Build details and crash note are set up ahead of the dispatch, so they hold for whichever
    // mode runs.
    ReplayStart::setBuild(BUBBLE_BUILD_COMMIT, BUBBLE_BUILD_TYPE);
    ReplayCrashNote::install(PROGRAM);
    if (!options.replayFile.empty()) {
        int replay = runReplay(options);
        eng::FileUtils::destroyInstance();
        return replay;
    }
    if (options.challenge) {
        int challenge = runChallenge(options);
        eng::FileUtils::destroyInstance();
        return challenge;
    }
    // Zero days means the wheel was not asked for; the campaign test below works the same way.
    if (options.spinDays > 0) {
        int spin = runSpin(options);
        eng::FileUtils::destroyInstance();
        return spin;
    }
    if (options.campaignLevels > 0) {
        int campaign = CampaignRun::run(options, SimSetup::searchPaths(programDir(), BUBBLE_SOURCE_ASSETS,
                                                                       BUBBLE_GENERATED_ASSETS));
        eng::FileUtils::destroyInstance();
        return campaign;
    }
    // Starts as the usage status, so a failed prepare() needs only its message; simulate()
    // replaces it otherwise.
    int status = SimCommandLine::USAGE_ERROR_STATUS;
    {
        SimSetup setup;
        std::vector<std::string> roots = SimSetup::searchPaths(programDir(), BUBBLE_SOURCE_ASSETS, BUBBLE_GENERATED_ASSETS);
        if (!setup.prepare(options, roots, error)) {
            std::fprintf(stderr, "%s: %s\n", PROGRAM, error.c_str());
        } else {
            status = simulate(options, setup);
        }
        eng::FileUtils::destroyInstance();
    }
    return status;
}
