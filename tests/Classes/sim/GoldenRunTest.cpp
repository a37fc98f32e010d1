// Golden runs: shipped levels played headless from a seed, by fixed aims or the bot, each
// reduced to one FNV-1a 64 hash of its whole trace (every board, shot path, burst group, turn
// and the end line with score and frame count). The trace prints floats with 17 significant
// digits, so a single changed bit in a shot path changes the hash. The same hashes must come
// out of the Debug, RelWithDebInfo and sanitizer builds.
//
// Refreshing a hash is a deliberate act: when a change to play is intended, the failure
// prints the fresh value to paste into the table below. Set BUBBLE_GOLDEN_TRACE_DIR to an
// existing folder to have each run's trace written there as <case>.jsonl, to diff the traces
// of the old and the new build before accepting the new value.
#include <gtest/gtest.h>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>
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
    SimRun::Outcome outcome;
    uint64_t hash;
};

// At least one level of every goal: birds (mode 1), top birds (2), the chomper (3), the
// weasel (4). Level 6 replays the bot's own aims for seed 7 without the bot, through its
// bombs (after a change to the cannon or the board, `bubble-sim --level 6 --seed 7 --bot
// --trace` lists the new ones); level 27 opens with a fixed aim before the bot takes over.
const std::vector<GoldenCase>& goldenCases() {
    static const std::vector<GoldenCase> cases = {
        {"BirdsLevel1Bot", 1, 1, {}, true, 3000, SimRun::Outcome::Won, 0x5ce6a94bb82f3c4full},
        {"BombsLevel6FixedAims", 6, 7, {14.5f, -21.0f, -29.0f, 21.0f, 16.0f}, false, 3000, SimRun::Outcome::Won,
         0xc17f7445b1bc87b9ull},
        {"TopBirdsLevel15Bot", 15, 2, {}, true, 3000, SimRun::Outcome::Won, 0xd510564b83d836e0ull},
        {"ChomperLevel23Bot", 23, 4, {}, true, 3000, SimRun::Outcome::Won, 0xdd061976d56d557bull},
        {"WeaselLevel24Bot", 24, 4, {}, true, 3000, SimRun::Outcome::Won, 0xcafe3158e1d94704ull},
        {"WeaselMissileLevel27Bot", 27, 5, {-20.0f}, true, 3000, SimRun::Outcome::Won, 0x4c31dd5a693cec8full},
    };
    return cases;
}

// Names the case in gtest's messages instead of dumping its bytes.
void PrintTo(const GoldenCase& golden, std::ostream* out) { *out << golden.name; }

uint64_t fnv1a64(const std::string& text) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char byte : text) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string hex(uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof(text), "0x%016" PRIx64 "ull", value);
    return text;
}

void writeTraceIfAsked(const GoldenCase& golden, const std::string& text) {
    const char* dir = std::getenv(TRACE_DIR_VARIABLE);
    if (!dir || !*dir) return;
    const std::string path = std::string(dir) + "/" + golden.name + ".jsonl";
    std::ofstream out(path, std::ios::binary);
    out << text;
    EXPECT_TRUE(out.good()) << path << ": cannot be written";
}

class GoldenRunTest : public testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenRunTest, PlaysToTheCheckedInHash) {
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
    writeTraceIfAsked(golden, trace.text());

    EXPECT_EQ(SimRun::outcomeName(result.outcome), std::string(SimRun::outcomeName(golden.outcome)));
    const uint64_t fresh = fnv1a64(trace.text());
    EXPECT_EQ(hex(fresh), hex(golden.hash))
        << golden.name << " played " << SimRun::outcomeName(result.outcome) << " score=" << result.score
        << " movesUsed=" << result.movesUsed << " frames=" << result.frames << "; fresh hash " << hex(fresh)
        << ".\nIf the change in play is deliberate, paste the fresh hash into this case in "
           "tests/Classes/sim/GoldenRunTest.cpp (run with "
        << TRACE_DIR_VARIABLE << "=DIR to write the traces for a diff first).";
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, GoldenRunTest, testing::ValuesIn(goldenCases()),
                         [](const testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

}  // namespace
