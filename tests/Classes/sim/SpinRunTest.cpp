#include <gtest/gtest.h>
#include <string>
#include "engine/files/FileUtils.h"
#include "sim/SpinRun.h"
#include "support/TestEnvironment.h"

namespace {

class SpinRunTest : public ::testing::Test {
protected:
    SpinRun::Result run(int days, unsigned seed, const std::string& folder) {
        const std::string dir = env.writablePath() + folder + "/";
        eng::FileUtils::getInstance()->createDirectories(dir);
        SpinRun::Config config;
        config.days = days;
        config.seed = seed;
        config.dataDir = dir;
        SpinRun::Result result;
        std::string error;
        EXPECT_TRUE(SpinRun::run(config, result, error)) << error;
        return result;
    }

    TestEnvironment env;
};

TEST_F(SpinRunTest, ADayTakesTheFreeSpinFiveVideoSpinsAndTheCoinSpinsItCanPay) {
    const SpinRun::Result day = run(1, 3, "one");
    EXPECT_EQ(day.days, 1);
    // The free spin, five video spins (their bonus: 1500 coins and 3 rockets), then coin spins
    // of 1000 coins while the coins last, at most five.
    EXPECT_GE(day.spins, 6 + 1);
    EXPECT_LE(day.spins, 6 + 5);
    EXPECT_GE(day.boosters[0], 3);
    // Fewer than five coin spins: the day stopped because the next one could not be paid.
    if (day.spins < 11) {
        EXPECT_LT(day.coins, 1000);
    }
}

TEST_F(SpinRunTest, EveryDayBringsItsFreeSpinAndItsVideosAgain) {
    const SpinRun::Result days = run(3, 3, "three");
    EXPECT_EQ(days.days, 3);
    EXPECT_GE(days.spins, 3 * 7);
    EXPECT_LE(days.spins, 3 * 11);
    EXPECT_GE(days.boosters[0], 3 * 3);  // each day's video bonus
}

TEST_F(SpinRunTest, TheSameSeedPlaysTheSameDays) {
    const std::string first = SpinRun::format(run(2, 11, "a"));
    const std::string second = SpinRun::format(run(2, 11, "b"));
    EXPECT_EQ(first, second);
}

TEST_F(SpinRunTest, PrintsOneLineOfTotals) {
    SpinRun::Result result;
    result.days = 3;
    result.spins = 20;
    result.coins = 1500;
    result.jewels = 0;
    result.lives = 5;
    result.boosters[0] = 3;
    result.boosters[2] = 1;
    EXPECT_EQ(SpinRun::format(result), "spin days=3 spins=20 coins=1500 jewels=0 lives=5 boosters=3,0,1");
}

}  // namespace
