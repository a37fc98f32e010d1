// Golden runs: shipped levels played from a seed, by fixed aims or the bot, kept as input logs
// under tests/golden/ (one per case, named after it). Each log's end line holds the FNV-1a 64
// hash of the run's whole trace (every board, shot path, burst group, turn and the end line
// with score and frame count); the trace prints floats with 17 significant digits, so a single
// changed bit in a shot path changes the hash. The same hashes must come out of the Debug,
// RelWithDebInfo and sanitizer builds.
//
// Two checks per case: the log replayed (its touches, frame for frame) gives its hash, and the
// case's own run (the seed, the aims, the bot) still plays that very log's game.
//
// Refreshing a hash is a deliberate act: when a change to play is intended, run
// scripts/update-golden.sh (bubble-sim --replay FILE --update for each log). When the bot
// itself now chooses other shots, record the case again with the command the failure prints.
// Set BUBBLE_GOLDEN_TRACE_DIR to an existing folder to have each run's trace written there as
// <case>.jsonl (and <case>-replay.jsonl), to diff the traces of the old and the new build.
#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>
#include "sim/ReplayLog.h"
#include "sim/ReplayPlayer.h"
#include "sim/SimRun.h"
#include "sim/SimTrace.h"
#include "support/TestEnvironment.h"

namespace {

constexpr const char* TRACE_DIR_VARIABLE = "BUBBLE_GOLDEN_TRACE_DIR";

struct GoldenCase {
    const char* name;
    int level;
    unsigned seed;
    // Fired first, in degrees (0 up, clockwise positive).
    std::vector<float> shots;
    // The bot plays on after the fixed shots until the level ends or the cap is reached.
    bool bot;
    // Bounds the sanitizer build's time; a run that reaches it ends unfinished.
    unsigned frameCap;
};

// At least one level of every goal: birds (mode 1), top birds (2), the chomper (3), the
// weasel (4). Level 6 fires the bot's own aims for seed 7 without the bot, through its bombs;
// level 27 opens with a fixed aim before the bot takes over.
const std::vector<GoldenCase>& goldenCases() {
    static const std::vector<GoldenCase> cases = {
        {"BirdsLevel1Bot", 1, 1, {}, true, 3000},
        {"BombsLevel6FixedAims", 6, 7, {14.5f, -21.0f, -29.0f, 21.0f, 16.0f}, false, 3000},
        {"TopBirdsLevel15Bot", 15, 2, {}, true, 3000},
        {"ChomperLevel23Bot", 23, 4, {}, true, 3000},
        {"WeaselLevel24Bot", 24, 4, {}, true, 3000},
        {"WeaselMissileLevel27Bot", 27, 5, {-20.0f}, true, 3000},
    };
    return cases;
}

// Names the case in gtest's messages instead of dumping its bytes.
void PrintTo(const GoldenCase& golden, std::ostream* out) { *out << golden.name; }

std::string logPath(const GoldenCase& golden) { return std::string(BUBBLE_GOLDEN_DIR) + "/" + golden.name + ".jsonl"; }

// The bubble-sim command that records the case again.
std::string recordCommand(const GoldenCase& golden) {
    std::ostringstream command;
    command << "bubble-sim --level " << golden.level << " --seed " << golden.seed;
    for (std::size_t i = 0; i < golden.shots.size(); ++i) command << (i == 0 ? " --shots " : ",") << golden.shots[i];
    if (golden.bot) command << " --bot";
    command << " --record " << logPath(golden);
    return command.str();
}

void writeTraceIfAsked(const std::string& name, const std::string& text) {
    const char* dir = std::getenv(TRACE_DIR_VARIABLE);
    if (!dir || !*dir) return;
    const std::string path = std::string(dir) + "/" + name + ".jsonl";
    std::ofstream out(path, std::ios::binary);
    out << text;
    EXPECT_TRUE(out.good()) << path << ": cannot be written";
}

class GoldenRunTest : public testing::TestWithParam<GoldenCase> {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(ReplayLog::load(logPath(GetParam()), log, error)) << error;
        ASSERT_TRUE(log.end.present) << logPath(GetParam()) << " has no end line";
        // The log was made by this very case: --update records it again by the recipe it holds.
        ASSERT_EQ(log.header.level, GetParam().level);
        ASSERT_EQ(log.header.seed, GetParam().seed);
        ASSERT_TRUE(log.header.recipe.present);
        ASSERT_EQ(log.header.recipe.shots, GetParam().shots);
        ASSERT_EQ(log.header.recipe.bot, GetParam().bot);
    }

    ReplayLog log;
};

TEST_P(GoldenRunTest, TheLogReplaysToItsRecordedHash) {
    const GoldenCase& golden = GetParam();
    TestEnvironment env;
    SimTrace trace;
    ReplayPlayer::Result result;
    std::string error;
    ASSERT_TRUE(ReplayPlayer::play(log, logPath(golden), env.writablePath(), trace, result, error)) << error;
    writeTraceIfAsked(std::string(golden.name) + "-replay", trace.text());

    EXPECT_EQ(SimRun::outcomeName(result.outcome), log.end.outcome);
    EXPECT_EQ(result.frames, log.end.frames);
    EXPECT_EQ(result.hash, log.end.hash)
        << golden.name << " replayed " << SimRun::outcomeName(result.outcome) << " frames=" << result.frames
        << "; fresh hash " << result.hash << ".\nIf the change in play is deliberate, run scripts/update-golden.sh "
        << "(run with " << TRACE_DIR_VARIABLE << "=DIR to write the traces for a diff first).";
}

TEST_P(GoldenRunTest, TheCasePlaysTheGameItsLogHolds) {
    const GoldenCase& golden = GetParam();
    TestEnvironment env;
    SimRun::Config config;
    config.levelNumber = golden.level;
    config.seed = golden.seed;
    config.shots = golden.shots;
    config.bot = golden.bot;
    config.frameCap = golden.frameCap;
    config.dataDir = env.writablePath();
    SimTrace trace;
    SimRun::Result result;
    std::string error;
    ASSERT_TRUE(SimRun::play(config, &trace, result, error)) << error;
    writeTraceIfAsked(golden.name, trace.text());

    EXPECT_EQ(SimRun::outcomeName(result.outcome), log.end.outcome);
    const std::string fresh = ReplayLog::hashText(ReplayLog::fnv1a64(trace.text()));
    EXPECT_EQ(fresh, log.end.hash)
        << golden.name << " played " << SimRun::outcomeName(result.outcome) << " score=" << result.score
        << " movesUsed=" << result.movesUsed << " frames=" << result.frames << "; fresh hash " << fresh
        << ".\nIf the log replays to its hash but this run differs, the bot or the aims now play another game; "
           "if that is meant, record the case again:\n  "
        << recordCommand(golden);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, GoldenRunTest, testing::ValuesIn(goldenCases()),
                         [](const testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

}  // namespace
