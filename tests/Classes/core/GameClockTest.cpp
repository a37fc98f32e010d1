/*
 * Checks the game's clock: a settable fake time and the calendar questions asked of it in a chosen
 * time zone. Both settings are static and outlive a test, so the fixture resets them after each
 * one. Calendar cases pass fixed instants and POSIX zone rules, which makes their results
 * independent of the machine's date and zone.
 */
#include <gtest/gtest.h>
#include <ctime>
#include "core/GameClock.h"

namespace {

class GameClockTest : public ::testing::Test {
protected:
    void TearDown() override {
        GameClock::clearFake();
        GameClock::setTimeZone("");
    }
};

// 2024-01-03 (a Wednesday) 22:30:00 UTC.
constexpr GameClock::Seconds WEDNESDAY_2230_UTC = 1704321000;

}  // namespace

TEST_F(GameClockTest, FakeTimeIsPinnedAndAdvancedUntilCleared) {
    GameClock::setFake(1000);
    EXPECT_TRUE(GameClock::isFake());
    EXPECT_EQ(GameClock::now(), 1000);
    GameClock::advance(86400);
    EXPECT_EQ(GameClock::now(), 87400);
    GameClock::clearFake();
    EXPECT_FALSE(GameClock::isFake());
    // The two clocks are read one after the other and may fall in different seconds, hence the
    // tolerance.
    GameClock::Seconds real = static_cast<GameClock::Seconds>(std::time(nullptr));
    EXPECT_NEAR(static_cast<double>(GameClock::now()), static_cast<double>(real), 2.0);
}

TEST_F(GameClockTest, CalendarFollowsTheTimeZone) {
    struct Case {
        const char* zone;
        int hour;
        int weekday;
        GameClock::Seconds toMidnight;
    };
    // The same instant is 22:30 in UTC, 07:30 the next day in Japan and 17:30 in New York winter
    // time, leaving 1.5, 16.5 and 6.5 hours to midnight.
    const Case cases[] = {
        {"UTC", 22, 3, 5400},
        {"JST-9", 7, 4, 16 * 3600 + 1800},  // UTC+9, POSIX rule so no zone database is needed: already Thursday 07:30
        {"EST5EDT,M3.2.0,M11.1.0", 17, 3, 6 * 3600 + 1800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        GameClock::setTimeZone(c.zone);
        EXPECT_EQ(GameClock::localTime(WEDNESDAY_2230_UTC).tm_hour, c.hour);
        EXPECT_EQ(GameClock::localWeekday(WEDNESDAY_2230_UTC), c.weekday);
        EXPECT_EQ(GameClock::secondsToNextLocalMidnight(WEDNESDAY_2230_UTC), c.toMidnight);
        // Adding a fixed 86400 seconds reaches the next midnight only because none of these zones
        // changes its offset on that day.
        EXPECT_EQ(GameClock::startOfLocalDay(WEDNESDAY_2230_UTC) + GameClock::SECONDS_PER_DAY,
                  WEDNESDAY_2230_UTC + c.toMidnight);
    }
}

TEST_F(GameClockTest, DaylightSavingDayIsShorter) {
    GameClock::setTimeZone("CET-1CEST,M3.5.0,M10.5.0/3");
    // 2024-03-31 12:00 local (CEST, UTC+2): the day began at 00:00 CET (UTC+1), 23 h long.
    GameClock::Seconds noon = 1711879200;
    // Noon CEST is 10:00 UTC and the day began at 23:00 UTC, so 11 hours have passed, not 12.
    EXPECT_EQ(noon - GameClock::startOfLocalDay(noon), 11 * 3600);
    EXPECT_EQ(GameClock::secondsToNextLocalMidnight(noon), 12 * 3600);
}
