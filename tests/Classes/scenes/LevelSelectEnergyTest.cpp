#include <memory>
#include <set>
#include <string>
#include <vector>
#include "Classes/data/GameDataFixture.h"
#include "support/LogCapture.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/ui/Text.h"
#include "scenes/LevelSelectScene.h"

namespace {

constexpr int kUnlimited = GameData::UNLIMITED_ENERGY;

class LevelSelectEnergy : public GameDataFixture {
protected:
    void TearDown() override {
        closeMap();
        GameDataFixture::TearDown();
    }

    // A start of the game into the map: the player data loads from the store.
    // openMap(false) keeps the player data of this run, as a return to the map would.
    LevelSelectScene* openMap(bool restartData = true) {
        closeMap();
        if (restartData) restart();
        app = std::make_unique<eng::HeadlessApp>();
        app->runScene(LevelSelectScene::createScene());
        return LevelSelectScene::_instance;
    }
    void closeMap() { app.reset(); }

    void storeLives(int lives, GameClock::Seconds lastTime) {
        settings()->setIntegerForKey("energy", lives);
        settings()->setStringForKey("lasttime", GameData::formatTime(lastTime));
    }

    // Wall-clock seconds passing with the map open, one onTick per second.
    void tickSeconds(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            GameClock::advance(1);
            LevelSelectScene::_instance->onTick();
        }
    }

    std::string label() { return LevelSelectScene::_instance->getEnergyTimeLabel()->getString(); }
    float countdown() { return LevelSelectScene::_instance->getEnergyTime(); }

    std::unique_ptr<eng::HeadlessApp> app;
};

struct CatchUpCase {
    int lives;
    GameClock::Seconds elapsed;  // now - "lasttime"; negative: the clock was set back
    int expectedLives;
    const char* expectedLabel;
    bool lastTimeMoves;
};

TEST_F(LevelSelectEnergy, EnteringTheMapCatchesUpFromLastTime) {
    const CatchUpCase cases[] = {
        {2, 4000, 4, "23:20", true},  // 1800 - 400 left
        {3, 36000, 5, "FULL", true},
        {4, 1799, 4, "00:01", false},
        {4, 1800, 5, "FULL", true},
        {0, 5 * 1800 + 10, 5, "FULL", true},
        {1, 0, 1, "30:00", false},
        {2, -5000, 2, "30:00", false},         // "lasttime" in the future: nothing granted
        {2, -400 * 86400, 2, "30:00", true},  // a clock that once ran ahead: counting starts now
        {7, 36000, 7, "FULL", false},           // lives above the cap are left alone
    };
    const GameClock::Seconds now = GameClock::now();
    for (const CatchUpCase& c : cases) {
        storeLives(c.lives, now - c.elapsed);
        openMap();
        EXPECT_EQ(data()->getEnergy(), c.expectedLives) << c.lives << " after " << c.elapsed;
        EXPECT_EQ(label(), c.expectedLabel) << c.lives << " after " << c.elapsed;
        EXPECT_EQ(LevelSelectScene::_instance->getEnergyLabel()->getString(), std::to_string(c.expectedLives));
        EXPECT_LE(countdown(), 1800.0f);
        EXPECT_EQ(data()->getLastEnergyTime(), c.lastTimeMoves ? now : now - c.elapsed) << c.lives;
    }
}

TEST_F(LevelSelectEnergy, ALifeEveryPeriodUpToTheCapAndNoneAbove) {
    storeLives(3, GameClock::now());
    openMap();
    tickSeconds(1799);
    EXPECT_EQ(data()->getEnergy(), 3);
    EXPECT_EQ(label(), "00:01");
    tickSeconds(1);
    EXPECT_EQ(data()->getEnergy(), 4);
    EXPECT_EQ(label(), "30:00");
    EXPECT_EQ(data()->getLastEnergyTime(), GameClock::now());
    tickSeconds(1800);
    EXPECT_EQ(data()->getEnergy(), 5);
    EXPECT_EQ(label(), "FULL");
    tickSeconds(3 * 1800);
    EXPECT_EQ(data()->getEnergy(), 5);

    // A level started with full lives, then back on the map ten minutes later: the lives
    // granted while the map ran are not granted again.
    LevelSelectScene::_instance->startEnergyCountdown();
    data()->plusEnergy(-1);
    GameClock::advance(600);
    openMap();
    EXPECT_EQ(data()->getEnergy(), 4);
    EXPECT_EQ(countdown(), 1200.0f);
}

TEST_F(LevelSelectEnergy, FramesDriveTheCountdownOneSecondAtATime) {
    storeLives(4, GameClock::now() - 1790);
    openMap();
    EXPECT_EQ(label(), "00:10");
    std::vector<int> told;
    LevelSelectScene::_instance->setEnergyTimeListener([&told](int seconds) { told.push_back(seconds); });
    for (int second = 0; second < 10; ++second) {
        GameClock::advance(1);
        app->step(60);
    }
    EXPECT_EQ(data()->getEnergy(), 5);
    EXPECT_EQ(label(), "FULL");
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.front(), 9);
    EXPECT_EQ(told.back(), 0);
    // One step per second, however many frames it took (the last second is also told by the
    // lives listener when the life arrives).
    EXPECT_EQ(std::set<int>(told.begin(), told.end()).size(), 10u);
}

TEST_F(LevelSelectEnergy, UnlimitedLivesCountDownToTheirEndThenGiveFive) {
    storeLives(kUnlimited, GameClock::now() + 90);
    LevelSelectScene* map = openMap();
    EXPECT_EQ(label(), "01:30");
    EXPECT_FALSE(map->getEnergyLabel()->isVisible());
    for (int second = 0; second < 89; ++second) {
        GameClock::advance(1);
        app->step(60);
    }
    EXPECT_EQ(label(), "00:01");
    EXPECT_TRUE(data()->isUnlimitedEnergy());
    GameClock::advance(1);
    app->step(60);
    EXPECT_EQ(data()->getEnergy(), 5);
    EXPECT_EQ(label(), "FULL");
    EXPECT_TRUE(map->getEnergyLabel()->isVisible());
    EXPECT_EQ(map->getEnergyLabel()->getString(), "5");

    // Long unlimited periods show hours.
    data()->setLastEnergyTime(GameClock::now() + 25 * 3600);
    data()->plusEnergy(kUnlimited);
    EXPECT_EQ(label(), "25:00:00");
    // An unlimited period that ended while the game was closed ends on entering the map.
    GameClock::advance(26 * 3600);
    openMap();
    EXPECT_EQ(data()->getEnergy(), 5);
}

TEST_F(LevelSelectEnergy, ClockSetBackGrantsNothingTwice) {
    const GameClock::Seconds realNow = GameClock::now();
    storeLives(1, realNow);
    GameClock::setFake(realNow - 86400);  // the player sets the clock back a day
    openMap();
    EXPECT_EQ(data()->getEnergy(), 1);
    EXPECT_EQ(countdown(), 1800.0f);
    tickSeconds(1800);  // half an hour on the map is still half an hour
    EXPECT_EQ(data()->getEnergy(), 2);
    EXPECT_EQ(data()->getLastEnergyTime(), realNow);

    openMap();
    EXPECT_EQ(data()->getEnergy(), 2);
    EXPECT_EQ(countdown(), 1800.0f);

    // Clock put right: counting resumes from the stored moment, the map's life not counted again.
    GameClock::setFake(realNow + 1000);
    openMap();
    EXPECT_EQ(data()->getEnergy(), 2);
    EXPECT_EQ(countdown(), 800.0f);
}

TEST_F(LevelSelectEnergy, CountingStartsWhenNoLifeWasEverCounted) {
    // A new player goes from the title straight into level 1: a life is taken with no
    // "lasttime" ever stored, and the map must still count the next life.
    data()->plusEnergy(-1);
    ASSERT_EQ(data()->getLastEnergyTime(), 0);
    openMap(false);
    EXPECT_EQ(data()->getLastEnergyTime(), GameClock::now());
    EXPECT_EQ(label(), "30:00");
    tickSeconds(1800);
    EXPECT_EQ(data()->getEnergy(), 5);
}

TEST_F(LevelSelectEnergy, ACountdownLeftBelowZeroStillGrantsTheNextLife) {
    // Unlimited lives that ended an hour before the map opened leave the countdown at -3600;
    // lives then taken without a new countdown must not wait for a zero that never comes.
    storeLives(kUnlimited, GameClock::now() - 3600);
    openMap();
    ASSERT_EQ(data()->getEnergy(), 5);
    ASSERT_LT(countdown(), 0.0f);
    data()->plusEnergy(-2);
    tickSeconds(1);
    EXPECT_EQ(data()->getEnergy(), 4);
    EXPECT_EQ(data()->getLastEnergyTime(), GameClock::now());
    EXPECT_EQ(label(), "30:00");
    tickSeconds(1800);
    EXPECT_EQ(data()->getEnergy(), 5);
}

struct ClockAheadCase {
    int lives;
    GameClock::Seconds ahead;  // "lasttime" - now
    GameClock::Seconds expectedAhead;
    const char* expectedLabel;
    int logLines;
};

// A "lasttime" a clock that once ran ahead left behind: a day ahead is a clock set back and
// kept; further is replaced by now, or for unlimited lives (whose "lasttime" is the end of the
// period, at most two hours of a grant ahead, plus the day) by now plus two hours.
TEST_F(LevelSelectEnergy, ALastTimeFarAheadOfTheClockIsReplacedAndLogged) {
    const GameClock::Seconds day = 86400;
    const ClockAheadCase cases[] = {
        {2, day, day, "30:00", 0},
        {2, day + 1, 0, "30:00", 1},
        {4, 10 * 365 * day, 0, "30:00", 1},
        {kUnlimited, day + 7200, day + 7200, "26:00:00", 0},
        {kUnlimited, day + 7201, 7200, "02:00:00", 1},
        {kUnlimited, 10 * 365 * day, 7200, "02:00:00", 1},
    };
    for (const ClockAheadCase& c : cases) {
        const GameClock::Seconds now = GameClock::now();
        storeLives(c.lives, now + c.ahead);
        LogCapture log;
        openMap();
        EXPECT_EQ(data()->getLastEnergyTime() - now, c.expectedAhead) << c.lives << " lives, " << c.ahead << " s ahead";
        EXPECT_EQ(settings()->getStringForKey("lasttime", ""), GameData::formatTime(now + c.expectedAhead));
        EXPECT_EQ(label(), c.expectedLabel) << c.ahead;
        EXPECT_EQ(data()->getEnergy(), c.lives);
        EXPECT_EQ(log.count("ran ahead"), c.logLines) << c.ahead;
    }
}

// Lives refill again from the day the clock was put right, on the map and across restarts.
TEST_F(LevelSelectEnergy, AfterAClockThatRanAheadLivesRefillFromNow) {
    storeLives(2, GameClock::now() + 400 * 86400);
    openMap();
    GameClock::advance(4000);
    openMap();
    EXPECT_EQ(data()->getEnergy(), 4);
    EXPECT_EQ(label(), "23:20");
    tickSeconds(1400);
    EXPECT_EQ(data()->getEnergy(), 5);
    EXPECT_EQ(data()->getLastEnergyTime(), GameClock::now());

    // Unlimited lives whose end ran years ahead end two hours from the repair.
    storeLives(kUnlimited, GameClock::now() + 400 * 86400);
    openMap();
    tickSeconds(7199);
    EXPECT_TRUE(data()->isUnlimitedEnergy());
    tickSeconds(1);
    EXPECT_EQ(data()->getEnergy(), 5);
}

TEST_F(LevelSelectEnergy, StartingALevelWithFullLivesStartsTheCountdown) {
    storeLives(5, GameClock::now() - 36000);
    LevelSelectScene* map = openMap();
    EXPECT_EQ(label(), "FULL");
    map->startEnergyCountdown();
    EXPECT_EQ(data()->getLastEnergyTime(), GameClock::now());
    EXPECT_EQ(countdown(), 1800.0f);
    data()->plusEnergy(-1);  // the level takes its life
    tickSeconds(1800);
    EXPECT_EQ(data()->getEnergy(), 5);
}

}  // namespace
