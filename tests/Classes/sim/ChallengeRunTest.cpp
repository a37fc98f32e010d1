#include "sim/ChallengeRun.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/storage/SettingsStore.h"
#include "sim/CampaignTrace.h"
#include "support/TestEnvironment.h"

namespace {

class ChallengeRunTest : public ::testing::Test {
protected:
    void SetUp() override { eng::AudioEngine::setBackend(std::make_unique<eng::SilentAudioBackend>()); }
    void TearDown() override { eng::AudioEngine::setBackend(nullptr); }

    ChallengeRun::Result play(unsigned seed, unsigned stuckFrames = ChallengeRun::STUCK_FRAMES,
                              CampaignTrace* trace = nullptr) {
        ChallengeRun::Config config;
        config.seed = seed;
        config.dataDir = folder();
        config.stuckFrames = stuckFrames;
        std::filesystem::create_directories(config.dataDir);
        ChallengeRun::Result result;
        std::string error;
        EXPECT_TRUE(ChallengeRun::run(config, trace, nullptr, result, error)) << error;
        return result;
    }

    std::string folder() const { return env.writablePath() + "player/"; }

    // What the run left in the player's store.
    int stored(const char* key, int fallback) {
        eng::SettingsStore* store = eng::SettingsStore::open(folder() + "settings.db");
        const int value = store->getIntegerForKey(key, fallback);
        eng::SettingsStore::destroyInstance();
        return value;
    }

    TestEnvironment env;
};

TEST_F(ChallengeRunTest, AFixedSeedPlaysTheThreeLevelRunOnTheRealScreensAndCollectsItsGifts) {
    CampaignTrace trace;
    const ChallengeRun::Result result = play(1, ChallengeRun::STUCK_FRAMES, &trace);
    ASSERT_TRUE(result.bonus) << (result.lost ? "lost" : result.stuckAt);
    EXPECT_FALSE(result.lost);
    // A player's first run is of type 0: three levels.
    EXPECT_EQ(result.type, 0);
    EXPECT_EQ(result.levels, 3);
    EXPECT_EQ(result.passed, 3);
    EXPECT_EQ(result.gifts, 3);
    EXPECT_GT(result.simSeconds, 0.0);
    // Reached through the screens: the map, then each level's start dialog.
    EXPECT_NE(trace.text().find("{\"event\":\"scene\",\"name\":\"LevelMap\"}"), std::string::npos) << trace.text();
    size_t starts = 0;
    for (size_t at = 0; (at = trace.text().find("\"name\":\"level_start\"", at)) != std::string::npos; ++at) ++starts;
    EXPECT_EQ(starts, 3u) << trace.text();
    EXPECT_TRUE(std::regex_match(ChallengeRun::format(result),
                                 std::regex("challenge type=0 levels=3 passed=3 gifts=3 jewels=[0-9]+ "
                                            "simSeconds=[0-9]+\\.[0-9] wallSeconds=[0-9]+\\.[0-9]{2}")))
        << ChallengeRun::format(result);

    // The collected type-0 run hands over to a five-level run at its start; the campaign's top
    // level is untouched; the gifts are in the store: 500 coins and 30 minutes of unlimited lives.
    EXPECT_EQ(stored("challengeleveltype", -1), 1);
    EXPECT_EQ(stored("currentchallengelevelindex", -1), 0);
    EXPECT_EQ(stored("toplevel", -1), 300);
    EXPECT_GE(stored("coin", 0), 500);
    EXPECT_EQ(stored("energy", 0), 2147483647);
}

TEST_F(ChallengeRunTest, ARunThatCannotMoveOnStopsAsStuckAndSaysWhere) {
    // One frame without a change is already too long: the run stops on its first screen.
    const ChallengeRun::Result result = play(1, 1);
    EXPECT_FALSE(result.bonus);
    EXPECT_FALSE(result.lost);
    EXPECT_EQ(result.gifts, 0);
    EXPECT_LE(result.passed, result.levels);
    EXPECT_NE(result.stuckAt.find("at challenge index 0"), std::string::npos) << result.stuckAt;
}

TEST(ChallengeRunFormatTest, PrintsOneLineOfTotals) {
    ChallengeRun::Result result;
    result.type = 1;
    result.levels = 5;
    result.passed = 2;
    result.gifts = 0;
    result.jewels = 50;
    result.simSeconds = 75.0;
    result.wallSeconds = 0.5;
    EXPECT_EQ(ChallengeRun::format(result),
              "challenge type=1 levels=5 passed=2 gifts=0 jewels=50 simSeconds=75.0 wallSeconds=0.50");
}

}  // namespace
