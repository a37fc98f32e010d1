#include "Classes/data/GameDataFixture.h"

namespace {

using TimedWindows = GameDataFixture;

struct WindowCase {
    int weekday;
    int secondOfDay;
    bool streak, fox;
};

// The first and last second of each window, and the seconds just outside it.
TEST_F(TimedWindows, WeekdayWindowsOpenAndCloseOnTheSecond) {
    settings()->setIntegerForKey("toplevel", 15);
    GameData* gd = data();
    const int lastSecond = 86399;
    const WindowCase cases[] = {
        {0, lastSecond, false, false}, {1, 0, true, false}, {2, lastSecond, true, false},
        {3, 0, false, true},           {4, lastSecond, false, true}, {5, 0, false, false},
    };
    for (const WindowCase& c : cases) {
        GameClock::setFake(dayAt(c.weekday, 0) + c.secondOfDay);
        EXPECT_EQ(gd->isWinStreakPeriodNow(), c.streak) << c.weekday << " " << c.secondOfDay;
        EXPECT_EQ(gd->isFoxLevelGiftBoxDuration(), c.fox) << c.weekday << " " << c.secondOfDay;
    }
    GameClock::setFake(dayAt(1, 0));
    EXPECT_EQ(gd->getWinStreakRemainTime(), 48 * 3600);
    GameClock::setFake(dayAt(2, 0) + lastSecond);
    EXPECT_EQ(gd->getWinStreakRemainTime(), 1);
    GameClock::setFake(dayAt(3, 0));
    EXPECT_EQ(gd->getFoxLevelGiftBoxTime(), 48 * 3600);
    GameClock::setFake(dayAt(4, 0) + lastSecond);
    EXPECT_EQ(gd->getFoxLevelGiftBoxTime(), 1);
}

// A zone whose clocks go forward on the last Monday of March at 02:00, so that Monday has 23 hours:
// the window ends at the calendar's midnight, not 48 * 3600 seconds after it began.
TEST_F(TimedWindows, WindowFollowsTheCalendarAcrossADaylightSavingChange) {
    GameClock::setTimeZone("XST-1XDT,M3.5.1,M10.5.1/3");
    settings()->setIntegerForKey("toplevel", 20);
    GameData* gd = data();
    const GameClock::Seconds monday30March2026 = 1774825200;  // 00:00 local (23:00 UTC on the 29th)
    ASSERT_EQ(GameClock::localWeekday(monday30March2026), 1);
    GameClock::setFake(monday30March2026);
    EXPECT_TRUE(gd->isWinStreakPeriodNow());
    EXPECT_EQ(gd->getWinStreakRemainTime(), 47 * 3600);
    GameClock::setFake(monday30March2026 + 47 * 3600 - 1);
    EXPECT_TRUE(gd->isWinStreakPeriodNow());
    EXPECT_EQ(gd->getWinStreakRemainTime(), 1);
    GameClock::setFake(monday30March2026 + 47 * 3600);
    EXPECT_FALSE(gd->isWinStreakPeriodNow());
}

}  // namespace
