#include <string>
#include "Classes/data/GameDataFixture.h"
#include "data/DailyReset.h"
#include "support/LogCapture.h"

namespace {

class TimedDailyReset : public GameDataFixture {
protected:
    // Leaves a value behind for every daily offer the reset must clear.
    void spendTheDay() {
        GameData* gd = data();
        gd->setFreeToday(false);
        gd->setWatchAdForFree(false);
        gd->setIsFirstInToday(false);
        gd->plusWatchCoinRewardCount(7);
        gd->setStartCoinRewardTime(GameClock::now());
        gd->setIsMovieWatch(12, MovieType::Prop);
        gd->setIsMovieWatch(40, MovieType::Bubble);
        gd->setCurrentSpinnerState(2);
        gd->setFirstWinToday(true);
    }

    bool dayIsFresh() {
        GameData* gd = data();
        return gd->getFreeToday() && gd->getWatchAdForFree() && gd->getIsFirstInToday() &&
               gd->getWatchCoinRewardCount() == 0 && gd->getStartCoinRewardTime() == 0 &&
               !gd->getIsMovieWatch(12, MovieType::Prop) && !gd->getIsMovieWatch(40, MovieType::Bubble) &&
               gd->getCurrentSpinnerState() == 0 && !gd->getFirstWinToday() && gd->isSpinFirstToday();
    }

    // A start-up of the game at local time `t`: fresh player data, then the daily reset.
    bool startUpAt(GameClock::Seconds t) {
        GameClock::setFake(t);
        restart();
        return DailyReset::refresh();
    }
};

TEST_F(TimedDailyReset, MarkerKeyCountsYearsFrom1900AndMonthsFrom0) {
    GameClock::setFake(1797724800);  // 20 December 2026, 00:00 UTC
    EXPECT_EQ(DailyReset::markerKey(GameClock::now()), "126Y_11M_20D_everyDay");
    EXPECT_EQ(DailyReset::dayNumber(GameClock::now()), 20261220);
    GameClock::setTimeZone("JST-9");
    EXPECT_EQ(DailyReset::markerKey(GameClock::now() - 1), "126Y_11M_20D_everyDay");
    EXPECT_EQ(DailyReset::markerKey(GameClock::now() - 9 * 3600 - 1), "126Y_11M_19D_everyDay");
}

TEST_F(TimedDailyReset, RunsOncePerDayWhateverTheHour) {
    ASSERT_TRUE(startUpAt(kMonday + 60));
    EXPECT_TRUE(dayIsFresh());
    EXPECT_TRUE(settings()->getBoolForKey("124Y_0M_1D_everyDay", false));

    spendTheDay();
    EXPECT_FALSE(startUpAt(kMonday + 23 * 3600 + 3599));
    EXPECT_FALSE(dayIsFresh());
    EXPECT_EQ(data()->getWatchCoinRewardCount(), 7);

    spendTheDay();
    EXPECT_TRUE(startUpAt(kMonday + 86400 + 5));  // the next day, five seconds after midnight
    EXPECT_TRUE(dayIsFresh());
    EXPECT_TRUE(settings()->getBoolForKey("124Y_0M_1D_everyDay", false));  // earlier markers stay
}

TEST_F(TimedDailyReset, MidnightPassedWhileRunningWaitsForTheNextStart) {
    ASSERT_TRUE(startUpAt(kMonday + 23 * 3600));
    spendTheDay();
    GameClock::advance(2 * 3600);  // past midnight, the game still open
    EXPECT_FALSE(dayIsFresh());
    EXPECT_TRUE(startUpAt(GameClock::now()));
    EXPECT_TRUE(dayIsFresh());
}

TEST_F(TimedDailyReset, ClockSetBackADayNeverGrantsASecondReset) {
    LogCapture log;
    const GameClock::Seconds today = kMonday + 5 * 86400 + 10 * 3600;
    ASSERT_TRUE(startUpAt(today));
    spendTheDay();
    // Back to the day before (no marker there), then forward to today again.
    EXPECT_FALSE(startUpAt(today - 86400));
    EXPECT_FALSE(startUpAt(today + 3600));
    EXPECT_FALSE(dayIsFresh());
    EXPECT_EQ(log.count("DailyReset"), 1);
    EXPECT_FALSE(settings()->hasKey(DailyReset::markerKey(today - 86400)));
    EXPECT_TRUE(startUpAt(today + 86400));
    EXPECT_TRUE(dayIsFresh());
}

// One start dated years ahead must not lock the resets out until that date.
TEST_F(TimedDailyReset, ClockThatOnceRanAheadIsLoggedAndTodayResets) {
    LogCapture log;
    const GameClock::Seconds today = kMonday + 10 * 3600;
    ASSERT_TRUE(startUpAt(1893456000 + 3600));  // 1 January 2030
    EXPECT_EQ(settings()->getIntegerForKey("dailyresetday", 0), 20300101);
    spendTheDay();
    EXPECT_TRUE(startUpAt(today));
    EXPECT_TRUE(dayIsFresh());
    EXPECT_EQ(log.count("ran ahead"), 1);
    EXPECT_EQ(settings()->getIntegerForKey("dailyresetday", 0), 20240101);
    EXPECT_FALSE(startUpAt(today + 3600));
    EXPECT_TRUE(startUpAt(today + 86400));
    EXPECT_EQ(log.count("ran ahead"), 1);
}

// Days are counted on the calendar: on 31 January, 1 February is one day ahead, 2 February two.
TEST_F(TimedDailyReset, MoreThanOneDayAheadIsCountedAcrossAMonthsEnd) {
    LogCapture log;
    const GameClock::Seconds january31 = kMonday + 30 * 86400 + 8 * 3600;
    settings()->setIntegerForKey("dailyresetday", 20240201);
    EXPECT_FALSE(startUpAt(january31));
    EXPECT_EQ(log.count("ran ahead"), 0);
    settings()->setIntegerForKey("dailyresetday", 20240202);
    EXPECT_TRUE(startUpAt(january31));
    EXPECT_EQ(log.count("ran ahead"), 1);
    EXPECT_EQ(settings()->getIntegerForKey("dailyresetday", 0), 20240131);
}

TEST_F(TimedDailyReset, MarkerOfALaterDayIsHarmless) {
    const GameClock::Seconds today = kMonday + 10 * 3600;
    settings()->setBoolForKey(DailyReset::markerKey(today + 2 * 86400), true);
    EXPECT_TRUE(startUpAt(today));
    EXPECT_TRUE(startUpAt(today + 86400));
    EXPECT_FALSE(startUpAt(today + 2 * 86400));  // that day's marker was already there
    EXPECT_TRUE(startUpAt(today + 3 * 86400));
}

// Berlin's local days around both changes: 29 March 2026 lasts 23 hours, 25 October 2026 lasts 25.
TEST_F(TimedDailyReset, DaylightSavingDaysStillResetOnce) {
    GameClock::setTimeZone("CET-1CEST,M3.5.0,M10.5.0/3");
    const GameClock::Seconds march29 = 1774738800;  // 29 March 2026 00:00 CET (23:00 UTC the day before)
    ASSERT_EQ(DailyReset::dayNumber(march29), 20260329);
    EXPECT_TRUE(startUpAt(march29 + 60));
    EXPECT_FALSE(startUpAt(march29 + 23 * 3600 - 60));  // 23:59 CEST, the same day
    EXPECT_TRUE(startUpAt(march29 + 23 * 3600 + 60));   // 00:01 on the 30th

    const GameClock::Seconds october25 = 1792879200;  // 25 October 2026 00:00 CEST
    ASSERT_EQ(DailyReset::dayNumber(october25), 20261025);
    EXPECT_TRUE(startUpAt(october25 + 60));
    EXPECT_FALSE(startUpAt(october25 + 24 * 3600 + 60));  // 23:01 CET: over a day later, the same date
    EXPECT_TRUE(startUpAt(october25 + 25 * 3600 + 60));
}

}  // namespace
