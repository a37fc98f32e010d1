/*
 * Checks the parts of GameData that depend on progress or on the clock: level wins and streaks,
 * weekday events, the spinner, the challenge and quest waits. Most tests plant rows or call
 * setters, move GameClock with setFake or advance, and then compare the getters. Many expected
 * stamps are GameClock::now() itself, so the tests rely on time standing still between calls.
 * dayAt(weekday, hour) gives the moments for the event tests, with 1 as Monday. A restart() at the
 * end of a test shows that the result was stored and not just held in memory.
 */
#include "Classes/data/GameDataFixture.h"
#include "support/LogCapture.h"
#include "platform/VumoBridge.h"

namespace {

using GameDataProgress = GameDataFixture;

// Top level and streak as stored before the win, and the weekday of the win.
struct LevelPassCase {
    // level is the level that was won. It moves the top level only when it equals top.
    int top, streak, weekday, level;
    int expectedTop, expectedStreak;
};

TEST_F(GameDataProgress, LevelPassMovesTopLevelAndStreak) {
    // Top level and streak are judged together. Winning level 14 raises the top level to 15, which
    // opens the streak event, so that same win counts; winning 13 reaches only 14 and doesn't.
    // Monday and Tuesday add one up to a limit of 3, while Wednesday and Sunday leave the streak
    // at 0.
    const LevelPassCase cases[] = {
        {14, 0, 1, 14, 15, 1},  // the new top level counts
        {13, 0, 1, 13, 14, 0},
        {20, 2, 2, 20, 21, 3},
        {20, 3, 1, 20, 21, 3},
        {20, 2, 3, 20, 21, 0},
        {20, 2, 0, 20, 21, 0},
        {25, 2, 1, 20, 25, 2},  // an earlier level leaves both alone
    };
    for (const LevelPassCase& c : cases) {
        settings()->setIntegerForKey("toplevel", c.top);
        settings()->setIntegerForKey("wincount", c.streak);
        // The rows are read on restart, so each case starts from its own values and not from the
        // win before it.
        GameData* gd = restart();
        GameClock::setFake(dayAt(c.weekday, 10));
        // The result is dropped. The call puts a read on the day of the win ahead of the win
        // itself, and the expected streaks hold for that order.
        gd->getCurWinStreak();
        gd->onLevelPass(c.level, 100, 1);
        EXPECT_EQ(gd->getTopLevel(), c.expectedTop) << "top " << c.top << " day " << c.weekday;
        EXPECT_EQ(settings()->getIntegerForKey("toplevel", 0), c.expectedTop);
        EXPECT_EQ(VumoBridge::getTopLevel(), c.expectedTop) << "the host must see the new top level";
        EXPECT_EQ(gd->getCurWinStreak(), c.expectedStreak) << "top " << c.top << " day " << c.weekday;
    }
}

TEST_F(GameDataProgress, BestScoreAndStarsOnlyRiseAndStarsCapAtThree) {
    GameData* gd = data();
    gd->onLevelPass(20, 500, 2);
    // A worse result leaves both records alone: 400 against 500 points and 1 star against 2.
    gd->onLevelPass(20, 400, 1);
    EXPECT_EQ(gd->getLevelMaxScore(20), 500);
    EXPECT_EQ(gd->getLevelStar(20), 2);
    // The score rises to 800, while 4 stars are stored as 3.
    gd->onLevelPass(20, 800, 4);
    EXPECT_EQ(gd->getLevelMaxScore(20), 800);
    EXPECT_EQ(gd->getLevelStar(20), 3);
    gd->onLevelPass(20, 800, 1);
    EXPECT_EQ(gd->getLevelStar(20), 3);
    // Level 20 isn't the current top level of 1, so its records are kept but the top level doesn't
    // move.
    EXPECT_EQ(gd->getTopLevel(), 1);
    EXPECT_EQ(settings()->getIntegerForKey("star20", -1), 3);
    EXPECT_EQ(settings()->getIntegerForKey("score20", -1), 800);
}

TEST_F(GameDataProgress, StreakSettersClampAtZeroAndWriteWincount) {
    GameData* gd = data();
    gd->setCurWinStreak(2);
    gd->decCurWinStreak();
    EXPECT_EQ(settings()->getIntegerForKey("wincount", -1), 1);
    // The streak goes from 1 to 0, and the second call finds 0 and leaves it there.
    gd->decCurWinStreak();
    gd->decCurWinStreak();
    EXPECT_EQ(gd->getCurWinStreak(), 0);
    gd->setCurWinStreak(3);
    gd->clearCurWinStreak();
    EXPECT_EQ(restart()->getCurWinStreak(), 0);
}

using GameDataPeriods = GameDataFixture;

TEST_F(GameDataPeriods, WinStreakAndFoxGiftRunOnTheirWeekdays) {
    settings()->setIntegerForKey("toplevel", 40);
    GameData* gd = data();
    // Both tables are indexed by weekday from Sunday at 0: the streak runs on Monday and Tuesday,
    // the fox gift on Wednesday and Thursday.
    const bool streakDays[] = {false, true, true, false, false, false, false};
    const bool foxDays[] = {false, false, false, true, true, false, false};
    for (int day = 0; day < 7; ++day) {
        // At 23:00 the last hour of a day still has to belong to that day.
        GameClock::setFake(dayAt(day, 23));
        EXPECT_EQ(gd->isWinStreakPeriodNow(), streakDays[day]) << day;
        EXPECT_EQ(gd->isFoxLevelGiftBoxDuration(), foxDays[day]) << day;
    }
}

// Both moments lie inside their event days, so the top level of 14, one short of 15, is all that
// keeps the events closed.
TEST_F(GameDataPeriods, PeriodsNeedTopLevel15) {
    settings()->setIntegerForKey("toplevel", 14);
    GameData* gd = data();
    GameClock::setFake(dayAt(1, 10));
    EXPECT_FALSE(gd->isWinStreakPeriodNow());
    GameClock::setFake(dayAt(3, 10));
    EXPECT_FALSE(gd->isFoxLevelGiftBoxDuration());
}

// No top level is planted, so the remaining time is worked out from the clock even for a player
// too low for the event. Monday 23:00 leaves 1 + 24 hours up to the end of Tuesday, and Wednesday
// 00:00 leaves the full 48 hours of the fox gift.
TEST_F(GameDataPeriods, RemainingTimeRunsToTheEndOfThePeriod) {
    GameData* gd = data();
    GameClock::setFake(dayAt(1, 23));
    EXPECT_EQ(gd->getWinStreakRemainTime(), 25 * 3600);
    GameClock::setFake(dayAt(2, 23) + 1800);
    EXPECT_EQ(gd->getWinStreakRemainTime(), 1800);
    GameClock::setFake(dayAt(3, 0));
    EXPECT_EQ(gd->getFoxLevelGiftBoxTime(), 48 * 3600);
    GameClock::setFake(dayAt(4, 22));
    EXPECT_EQ(gd->getFoxLevelGiftBoxTime(), 2 * 3600);
}

TEST_F(GameDataPeriods, RemainingTimeFollowsTheLocalMidnight) {
    // In a POSIX zone string the offset is what is added to local time to reach UTC, so the minus
    // sign puts this zone ahead of UTC.
    GameClock::setTimeZone("JST-9");
    GameData* gd = data();
    // Monday 23:00 in a zone nine hours ahead of UTC.
    GameClock::setFake(dayAt(1, 23) - 9 * 3600);
    // In UTC the moment is Monday 14:00, and counting to the UTC midnight would give 34 hours
    // instead of 25.
    EXPECT_EQ(gd->getWinStreakRemainTime(), 25 * 3600);
}

TEST_F(GameDataPeriods, WinStreakShowTimeOnlyMovesForward) {
    GameData* gd = data();
    gd->setLastWinStreakShowTime(2000);
    gd->setLastWinStreakShowTime(1000);
    EXPECT_EQ(restart()->getLastWinStreakShowTime(), 2000);
}

// A showing dated years ahead by a clock that once ran ahead is replaced by the next one (and
// logged); within a day ahead it is a clock set back and still only moves forward.
TEST_F(GameDataPeriods, WinStreakShowTimeFarAheadOfTheClockIsReplaced) {
    LogCapture log;
    const GameClock::Seconds now = GameClock::now();
    // Exactly 86400 seconds ahead is still within the day that is tolerated, so the stored stamp
    // wins over the earlier one.
    settings()->setStringForKey("streaktime", GameData::formatTime(now + 86400));
    data()->setLastWinStreakShowTime(now);
    EXPECT_EQ(data()->getLastWinStreakShowTime(), now + 86400);
    EXPECT_EQ(log.count("ran ahead"), 0);

    // One second more crosses the limit. The row was changed behind the loaded instance, so a
    // restart is needed to pick it up.
    settings()->setStringForKey("streaktime", GameData::formatTime(now + 86401));
    GameData* gd = restart();
    gd->setLastWinStreakShowTime(now);
    EXPECT_EQ(log.count("ran ahead"), 1);
    EXPECT_EQ(restart()->getLastWinStreakShowTime(), now);
    EXPECT_EQ(settings()->getStringForKey("streaktime", ""), GameData::formatTime(now));
    // Once the bad stamp is gone the normal rule applies again: a moment 60 seconds earlier is
    // ignored, and nothing more is logged.
    data()->setLastWinStreakShowTime(now - 60);
    EXPECT_EQ(data()->getLastWinStreakShowTime(), now);
    EXPECT_EQ(log.count("ran ahead"), 1);
}

using GameDataSpinner = GameDataFixture;

// States 1 and 2 hand over to each other after five spins. The first four coin spins count up and
// stamp the start time; the fifth sets the step to 0 and the state to 1, and leaves the stamp of
// the fourth.
TEST_F(GameDataSpinner, FifthCoinSpinEndsTheCycle) {
    GameData* gd = data();
    gd->setCurrentSpinnerState(2);
    for (int spin = 1; spin <= 4; ++spin) {
        GameClock::advance(10);
        gd->plusSpinnerCoinStep();
        EXPECT_EQ(gd->getSpinnerCoinStep(), spin);
        EXPECT_EQ(gd->getSpinnerStartTime(), GameClock::now());
        EXPECT_EQ(gd->getCurrentSpinnerState(), 2);
    }
    const GameClock::Seconds lastStart = gd->getSpinnerStartTime();
    // Time moves on before the fifth spin, so a new stamp would differ from lastStart.
    GameClock::advance(10);
    gd->plusSpinnerCoinStep();
    EXPECT_EQ(gd->getSpinnerCoinStep(), 0);
    EXPECT_EQ(gd->getCurrentSpinnerState(), 1);
    EXPECT_EQ(gd->getSpinnerStartTime(), lastStart);

    gd = restart();
    EXPECT_EQ(gd->getSpinnerCoinStep(), 0);
    EXPECT_EQ(gd->getCurrentSpinnerState(), 1);
    EXPECT_EQ(gd->getSpinnerStartTime(), lastStart);
}

TEST_F(GameDataSpinner, FifthVideoSpinMovesToCoinSpins) {
    GameData* gd = data();
    gd->setCurrentSpinnerState(1);
    for (int spin = 0; spin < 5; ++spin) gd->plusSpinnerMovieStep();
    EXPECT_EQ(gd->getSpinnerMovieStep(), 0);
    EXPECT_EQ(gd->getCurrentSpinnerState(), 2);
    // The video step counts on its own even in state 2: it goes from 0 to 1 and the state stays as
    // it is.
    gd->plusSpinnerMovieStep();
    gd = restart();
    EXPECT_EQ(gd->getSpinnerMovieStep(), 1);
    EXPECT_EQ(gd->getCurrentSpinnerState(), 2);
}

TEST_F(GameDataSpinner, DailyResetReturnsTheWheelToTheFreeSpin) {
    GameData* gd = data();
    gd->setCurrentSpinnerState(2);
    gd->plusSpinnerCoinStep();
    gd->plusSpinnerMovieStep();
    EXPECT_FALSE(gd->isSpinFirstToday());
    // This one call marks the day's spin and also sets the state and both step counters back to 0.
    gd->setSpinFirstToday();
    EXPECT_TRUE(gd->isSpinFirstToday());
    gd = restart();
    EXPECT_EQ(gd->getCurrentSpinnerState(), 0);
    EXPECT_EQ(gd->getSpinnerCoinStep(), 0);
    EXPECT_EQ(gd->getSpinnerMovieStep(), 0);
}

TEST_F(GameDataSpinner, DelayTimeIsTrueOnceNowPassesTheStart) {
    GameData* gd = data();
    // The comparison is strict: at the start second itself the answer is false, and one second
    // later it is true.
    gd->setSpinnerStartTime(GameClock::now());
    EXPECT_FALSE(gd->isSpinnerDelayTime());
    GameClock::advance(1);
    EXPECT_TRUE(gd->isSpinnerDelayTime());
    // Both sides are the stored low 32 bits past 2038.
    GameClock::setFake(3000000000LL);
    gd->setSpinnerStartTime(GameClock::now());
    EXPECT_FALSE(gd->isSpinnerDelayTime());
    GameClock::advance(1);
    EXPECT_TRUE(gd->isSpinnerDelayTime());
    EXPECT_TRUE(restart()->isSpinnerDelayTime());
}

using GameDataChallenge = GameDataFixture;

TEST_F(GameDataChallenge, PassingTheCurrentLevelAdvancesTheIndex) {
    GameData* gd = data();
    // Only a pass of the level at the current index counts. The first call moves the index from 0
    // to 1; repeating 0 or jumping ahead to 2 is ignored.
    gd->onChallengeLevelPass(0);
    gd->onChallengeLevelPass(0);
    gd->onChallengeLevelPass(2);
    EXPECT_EQ(gd->getChallengeLevelIndex(), 1);
    gd->onChallengeLevelPass(1);
    EXPECT_EQ(restart()->getChallengeLevelIndex(), 2);
}

TEST_F(GameDataChallenge, ResetKeepsTheTypeAndInitializeClearsIt) {
    GameData* gd = data();
    gd->setChallengeLevelType(1);
    gd->setChallengeLevelIndex(3);
    gd->setChallengeNextTime(GameClock::now() + 14440);
    // A reset pulls the next time back from the future to now and clears the index, but leaves the
    // type at 1.
    gd->resetChallenge();
    EXPECT_EQ(gd->getChallengeLevelType(), 1);
    EXPECT_EQ(gd->getChallengeLevelIndex(), 0);
    EXPECT_EQ(gd->getChallengeNextTime(), GameClock::now());
    gd->setChallengeLevelIndex(2);
    // The minute in between separates the stamp written by initializeChallenge from the one left
    // by the reset.
    GameClock::advance(60);
    gd->initializeChallenge();
    gd = restart();
    EXPECT_EQ(gd->getChallengeLevelType(), 0);
    EXPECT_EQ(gd->getChallengeLevelIndex(), 0);
    EXPECT_EQ(gd->getChallengeNextTime(), GameClock::now());
    // A next time equal to now already counts as being inside the challenge.
    EXPECT_TRUE(gd->isChallengeDuration());
}

using GameDataQuests = GameDataFixture;

// Each slot keeps its own stamp, and 0 means none was set. Passing true stamps the present moment,
// false adds 7200 seconds, and slot 2, never touched, still reads 0 after the restart.
TEST_F(GameDataQuests, FreeSlotRefillsAtOnceOtherwiseAfterTwoHours) {
    GameData* gd = data();
    EXPECT_EQ(gd->getQuestDelayTime(1), 0);
    gd->setQuestDelayTime(0, true);
    gd->setQuestDelayTime(1, false);
    gd = restart();
    EXPECT_EQ(gd->getQuestDelayTime(0), GameClock::now());
    EXPECT_EQ(gd->getQuestDelayTime(1), GameClock::now() + 7200);
    EXPECT_EQ(gd->getQuestDelayTime(2), 0);
}

}  // namespace
