/*
 * Exercises GameData through three handles: data() gives the loaded instance, restart() gives one
 * loaded again from the stored rows, and settings() reads or plants those rows directly. A test
 * plants rows before the load that has to see them, or calls setters and then checks both the
 * getters and the rows. After restart() the returned pointer takes the place of the old one. The
 * three fixture aliases only group the tests into stored values, counters and boosters. The
 * expectations also pin down key names and text formats, so renaming a row or changing its format
 * loses saved progress.
 */
#include <climits>
#include <string>
#include <vector>
#include "Classes/data/GameDataFixture.h"
#include "support/LogCapture.h"

namespace {

using GameDataStore = GameDataFixture;

TEST_F(GameDataStore, FreshInstallStartsWithFiveLivesAndLockedBoosters) {
    GameData* gd = data();
    EXPECT_EQ(gd->getEnergy(), 5);
    EXPECT_EQ(gd->getCoin(), 0);
    EXPECT_EQ(gd->getJewel(), 0);
    EXPECT_EQ(gd->getTopLevel(), 1);
    for (BoosterType type : {BoosterType::Missile, BoosterType::RainbowBall, BoosterType::PickColor}) {
        EXPECT_FALSE(gd->getBoosterEnabled(type));
        EXPECT_EQ(gd->getBoosterCount(type), 0);
    }
    EXPECT_TRUE(gd->getMusic());
    EXPECT_TRUE(gd->getSound());
    EXPECT_TRUE(gd->isFirst());
    EXPECT_TRUE(gd->isFirstLevelShow());
    EXPECT_TRUE(gd->getIsFirstGift());
    EXPECT_TRUE(gd->getFirstWinToday());
    // The five lives are not written back until the lives change.
    EXPECT_FALSE(settings()->hasKey("energy"));
}

// An "energy" row without a "lasttime" row is ignored and the default of 5 stands. Tests that
// plant a number of lives therefore plant "lasttime" as well.
TEST_F(GameDataStore, StoredLivesCountOnlyOnceALifeWasCounted) {
    settings()->setIntegerForKey("energy", 2);
    EXPECT_EQ(data()->getEnergy(), 5);
    settings()->setStringForKey("lasttime", "1000");
    EXPECT_EQ(restart()->getEnergy(), 2);
}

// One row holds both the lock and the stock of a booster: below zero is locked, zero is unlocked
// but used up. So -7 loads as locked with no stock, while 0 loads as enabled.
TEST_F(GameDataStore, StoredNegativeBoosterStockLoadsAsLocked) {
    settings()->setIntegerForKey("booster1", -7);
    settings()->setIntegerForKey("booster2", 0);
    EXPECT_FALSE(data()->getBoosterEnabled(BoosterType::RainbowBall));
    EXPECT_TRUE(data()->getBoosterEnabled(BoosterType::PickColor));
    EXPECT_EQ(data()->getBoosterCount(BoosterType::PickColor), 0);
}

TEST_F(GameDataStore, EveryValueSurvivesARestart) {
    GameData* gd = data();
    gd->plusEnergy(-2);
    gd->plusCoin(1234);
    gd->plusJewel(56);
    // This stamp also makes the stored lives count on reload; without a "lasttime" row the 3
    // expected below would read as 5.
    gd->setLastEnergyTime(1700000000);
    // The unlock has to come first, because a locked booster ignores added stock. It gives 3, and
    // the 4 added next make the 7 expected after the restart.
    gd->setBoosterEnabled(BoosterType::PickColor);
    gd->plusBoosterCount(BoosterType::PickColor, 4, false);
    gd->setMusic(false);
    gd->setSound(false);
    gd->setFirst();
    gd->clearFirstLevelShow();
    gd->setIsFirstGift();
    gd->setStarterPack();
    gd->setIsMovieWatch(3, MovieType::Prop);
    // 1080 is the highest level the set can hold, so this covers its last bit.
    gd->setIsMovieWatch(1080, MovieType::Bubble);
    gd->plusWatchCoinRewardCount(4);
    gd->setStartCoinRewardTime(1700000100);
    gd->setLastWinStreakShowTime(1700000200);
    gd->setCurrentSpinnerState(2);
    gd->setSpinnerStartTime(1700000300);
    gd->plusCurrentPiggyCount(17);
    gd->setChallengeLevelType(1);
    gd->setChallengeLevelIndex(4);
    gd->setChallengeNextTime(1700000400);
    gd->setFreeToday(true);
    gd->setWatchAdForFree(true);
    gd->setIsFirstInToday(true);
    // Level 1 is the top level of a fresh store, so passing it also moves the top level to 2.
    gd->onLevelPass(1, 900, 2);

    gd = restart();
    EXPECT_EQ(gd->getEnergy(), 3);
    EXPECT_EQ(gd->getCoin(), 1234);
    EXPECT_EQ(gd->getJewel(), 56);
    EXPECT_EQ(gd->getLastEnergyTime(), 1700000000);
    EXPECT_EQ(gd->getBoosterCount(BoosterType::PickColor), 7);
    EXPECT_FALSE(gd->getBoosterEnabled(BoosterType::Missile));
    EXPECT_FALSE(gd->getMusic());
    EXPECT_FALSE(gd->getSound());
    EXPECT_FALSE(gd->isFirst());
    EXPECT_FALSE(gd->isFirstLevelShow());
    EXPECT_FALSE(gd->getIsFirstGift());
    EXPECT_TRUE(gd->getStarterPack());
    EXPECT_TRUE(gd->getIsMovieWatch(3, MovieType::Prop));
    // Prop and bubble flags for the same level are separate sets; level 3 was marked only for
    // props.
    EXPECT_FALSE(gd->getIsMovieWatch(3, MovieType::Bubble));
    EXPECT_TRUE(gd->getIsMovieWatch(1080, MovieType::Bubble));
    EXPECT_EQ(gd->getWatchCoinRewardCount(), 4);
    EXPECT_EQ(gd->getStartCoinRewardTime(), 1700000100);
    EXPECT_EQ(gd->getLastWinStreakShowTime(), 1700000200);
    EXPECT_EQ(gd->getCurrentSpinnerState(), 2);
    EXPECT_EQ(gd->getSpinnerStartTime(), 1700000300);
    EXPECT_EQ(gd->getCurrentPiggyCount(), 17);
    EXPECT_EQ(gd->getChallengeLevelType(), 1);
    EXPECT_EQ(gd->getChallengeLevelIndex(), 4);
    EXPECT_EQ(gd->getChallengeNextTime(), 1700000400);
    EXPECT_TRUE(gd->getFreeToday());
    EXPECT_TRUE(gd->getWatchAdForFree());
    EXPECT_TRUE(gd->getIsFirstInToday());
    EXPECT_EQ(gd->getTopLevel(), 2);
    EXPECT_EQ(gd->getLevelMaxScore(1), 900);
    EXPECT_EQ(gd->getLevelStar(1), 2);
}

// Past January 2038 a stamp keeps all its bits: quest waits and the lives clock still hold.
TEST_F(GameDataStore, TimeStampsAreStoredInSixtyFourBits) {
    data()->setLastEnergyTime(3000000000LL);
    EXPECT_EQ(settings()->getStringForKey("lasttime", ""), "3000000000");
    // Cut to 32 bits this stamp would become 5, so a narrowing anywhere on the way to the row
    // shows up at once.
    data()->setStartCoinRewardTime((1LL << 32) + 5);
    EXPECT_EQ(settings()->getStringForKey("startcoinreward", ""), "4294967301");
    GameClock::setFake(3000000000LL);
    // With false the quest waits 7200 seconds from now: 3000000000 + 7200 = 3000007200.
    data()->setQuestDelayTime(1, false);
    EXPECT_EQ(settings()->getStringForKey("questdelaytime1", ""), "3000007200");
    GameData* gd = restart();
    EXPECT_EQ(gd->getLastEnergyTime(), 3000000000LL);
    EXPECT_EQ(gd->getStartCoinRewardTime(), (1LL << 32) + 5);
    EXPECT_EQ(gd->getQuestDelayTime(1) - GameClock::now(), 7200);
}

// Stamps written by earlier versions: the "%d" text of the low 32 bits, or an integer row.
TEST_F(GameDataStore, StampsStoredIn32BitsReadAsTheSameMoments) {
    settings()->setStringForKey("lasttime", "1700000000");
    settings()->setStringForKey("streaktime", "-1294967296");  // 3000000000 cut to 32 bits
    // The same stamp may sit in an integer row instead of a text row, and loading accepts both. A
    // negative value gets 2^32 added in either form: -1294967296 + 4294967296 = 3000000000.
    settings()->setIntegerForKey("challengenexttime", 1700003600);
    settings()->setIntegerForKey("startspinnertime", -1294967296);
    GameData* gd = data();
    EXPECT_EQ(gd->getLastEnergyTime(), 1700000000);
    EXPECT_EQ(gd->getLastWinStreakShowTime(), 3000000000LL);
    EXPECT_EQ(gd->getChallengeNextTime(), 1700003600);
    EXPECT_EQ(gd->getSpinnerStartTime(), 3000000000LL);
}

TEST_F(GameDataStore, TimeTextThatDoesNotParseReadsAsZero) {
    // Negative text counts as a stamp cut to 32 bits, so -5 becomes 4294967296 - 5 = 4294967291.
    // Empty text, letters and a number too large for 64 bits give 0, while 99999999999 fits and is
    // kept whole.
    const std::vector<std::pair<std::string, GameClock::Seconds>> cases = {
        {"123", 123},          {"", 0}, {"abc", 0}, {"2147483647", INT32_MAX}, {"99999999999", 99999999999LL},
        {"-5", 4294967291LL},  {"99999999999999999999", 0},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(GameData::parseTime(text), expected) << text;
}

// The last character is level 1, the one before it level 2, and so on. "101" reads the same from
// both ends, so it is the box text "110", giving 4 + 2 = 6, that proves the direction.
TEST_F(GameDataStore, FlagSetTextFillsLowBitsFromTheLastCharacter) {
    settings()->setStringForKey("ismoviewatchprop", "101");
    settings()->setStringForKey("receivebox1", "110");
    GameData* gd = data();
    EXPECT_TRUE(gd->getIsMovieWatch(1, MovieType::Prop));
    EXPECT_FALSE(gd->getIsMovieWatch(2, MovieType::Prop));
    EXPECT_TRUE(gd->getIsMovieWatch(3, MovieType::Prop));
    EXPECT_EQ(gd->getReceiveBox(BoxType::Box1).to_ulong(), 6u);

    gd->setIsMovieWatch(2, MovieType::Prop);
    const std::string stored = settings()->getStringForKey("ismoviewatchprop", "");
    // A short text is accepted on load, but any change writes the set back at full width, one
    // character for each of the 1080 levels. Level n sits at index 1080 - n.
    ASSERT_EQ(stored.size(), 1080u);
    EXPECT_EQ(stored.substr(1077), "111");
    // The first '1' at index 1077 is level 3, so levels 4 to 1080 stay clear.
    EXPECT_EQ(stored.find('1'), 1077u);
}

// A set loads whole or not at all. "10x1" has a character other than 0 and 1, and the second text
// is one character longer than the 1080 levels.
TEST_F(GameDataStore, DamagedFlagSetLoadsEmptyWithOneLogLine) {
    settings()->setStringForKey("ismoviewatchprop", "10x1");
    settings()->setStringForKey("ismoviewatchbubble", std::string(1081, '1'));
    // The capture has to exist before the load, since the damage is reported while the rows are
    // read.
    LogCapture log;
    GameData* gd = data();
    EXPECT_EQ(log.count("ismoviewatchprop"), 1);
    EXPECT_EQ(log.count("ismoviewatchbubble"), 1);
    // Levels 1 and 4 stand as '1' in "10x1", and every level does in the long text, so a partial
    // load would show here.
    for (int level : {1, 2, 4, 1080}) {
        EXPECT_FALSE(gd->getIsMovieWatch(level, MovieType::Prop));
        EXPECT_FALSE(gd->getIsMovieWatch(level, MovieType::Bubble));
    }
    gd->setIsMovieWatch(5, MovieType::Prop);
    EXPECT_TRUE(restart()->getIsMovieWatch(5, MovieType::Prop));
}

TEST_F(GameDataStore, VideoFlagOutsideLevelRangeIsIgnoredAndLogged) {
    GameData* gd = data();
    LogCapture log;
    gd->setIsMovieWatch(0, MovieType::Prop);
    gd->setIsMovieWatch(1081, MovieType::Bubble);
    EXPECT_FALSE(gd->getIsMovieWatch(1081, MovieType::Bubble));
    // Two refused writes and one refused read make three lines; valid levels run from 1 to 1080.
    EXPECT_EQ(log.count("video flag"), 3);
    EXPECT_FALSE(settings()->hasKey("ismoviewatchprop"));
    EXPECT_FALSE(settings()->hasKey("ismoviewatchbubble"));
}

TEST_F(GameDataStore, ResetIsMovieWatchClearsBothSets) {
    GameData* gd = data();
    gd->setIsMovieWatch(7, MovieType::Prop);
    gd->setIsMovieWatch(9, MovieType::Bubble);
    gd->resetIsMovieWatch();
    gd = restart();
    EXPECT_FALSE(gd->getIsMovieWatch(7, MovieType::Prop));
    EXPECT_FALSE(gd->getIsMovieWatch(9, MovieType::Bubble));
}

using GameDataCounters = GameDataFixture;

TEST_F(GameDataCounters, PlusEnergyRules) {
    struct Case {
        int start, delta, expected;
    };
    // INT_MAX is a state of its own, not a large count. Ordinary changes leave it alone, a delta
    // of INT_MAX enters it, and a delta of -INT_MAX goes back to 5 lives from any of the starts
    // here. Ordinary sums stop at INT_MAX - 1, so adding 10 to INT_MAX - 3 can't slip into that
    // state. At the low end 1 - 3 stops at 0, and 3 + 4 = 7 shows that 5 is no upper limit.
    const Case cases[] = {
        {1, -3, 0},
        {3, 4, 7},
        {INT_MAX, -3, INT_MAX},
        {INT_MAX, 1, INT_MAX},
        {INT_MAX, -INT_MAX, 5},
        {2, -INT_MAX, 5},
        {2, INT_MAX, INT_MAX},
        {INT_MAX - 3, 10, INT_MAX - 1},
    };
    for (const Case& c : cases) {
        settings()->setStringForKey("lasttime", "1");
        settings()->setIntegerForKey("energy", c.start);
        GameData* gd = restart();
        std::vector<int> heard;
        gd->setEnergyListener([&](int v) { heard.push_back(v); });
        gd->plusEnergy(c.delta);
        EXPECT_EQ(gd->getEnergy(), c.expected) << c.start << " + " << c.delta;
        // The listener hears exactly one call per change, even when the value stays the same, as
        // with INT_MAX - 3.
        EXPECT_EQ(heard, std::vector<int>{c.expected});
        EXPECT_EQ(settings()->getIntegerForKey("energy", -1), c.expected);
    }
}

TEST_F(GameDataCounters, CoinsAndJewelsNeverDropBelowZeroAndTellTheirListeners) {
    GameData* gd = data();
    std::vector<int> coins, jewels;
    gd->setCoinListener([&](int v) { coins.push_back(v); });
    gd->setJewelListener([&](int v) { jewels.push_back(v); });
    gd->plusCoin(100);
    gd->plusCoin(-250);
    gd->plusCoin(INT_MAX);
    gd->plusCoin(5);
    gd->plusJewel(3);
    gd->plusJewel(-4);
    // 100 - 250 stops at 0, and INT_MAX + 5 stays at INT_MAX instead of overflowing. That last
    // call changes nothing but is still reported.
    EXPECT_EQ(coins, (std::vector<int>{100, 0, INT_MAX, INT_MAX}));
    EXPECT_EQ(jewels, (std::vector<int>{3, 0}));

    gd->setCoinListener(nullptr);
    gd->plusCoin(-1);
    EXPECT_EQ(coins.size(), 4u);
    // Unlike lives, coins at INT_MAX can be spent: taking one leaves INT_MAX - 1.
    EXPECT_EQ(restart()->getCoin(), INT_MAX - 1);
}

// The listener clears its own slot in the middle of the call, so plusJewel can't rely on the slot
// once the call has begun. The second plusJewel finds no listener, which keeps the count at 1.
TEST_F(GameDataCounters, ListenerMayReplaceItselfWhileItRuns) {
    GameData* gd = data();
    int calls = 0;
    gd->setJewelListener([&](int) {
        ++calls;
        gd->setJewelListener(nullptr);
    });
    gd->plusJewel(1);
    gd->plusJewel(1);
    EXPECT_EQ(calls, 1);
}

// An older stamp is dropped without touching the row: 4000 after 5000 changes nothing.
TEST_F(GameDataCounters, LastEnergyTimeOnlyMovesForward) {
    GameData* gd = data();
    gd->setLastEnergyTime(5000);
    gd->setLastEnergyTime(4000);
    gd->setLastEnergyTime(5000);
    EXPECT_EQ(gd->getLastEnergyTime(), 5000);
    EXPECT_EQ(settings()->getStringForKey("lasttime", ""), "5000");
}

// 30 + 30 = 60 is cut to 55. Taking out even 1 empties the bank, so the result is 0 and not 54.
TEST_F(GameDataCounters, PiggyBankFillsTo55AndEmptiesOnAnyWithdrawal) {
    GameData* gd = data();
    gd->plusCurrentPiggyCount(30);
    gd->plusCurrentPiggyCount(30);
    EXPECT_EQ(gd->getCurrentPiggyCount(), 55);
    gd->plusCurrentPiggyCount(-1);
    EXPECT_EQ(gd->getCurrentPiggyCount(), 0);
    EXPECT_EQ(settings()->getIntegerForKey("currentpiggycount", -1), 0);
}

// 7 + 7 = 14 is held at 10, and taking 10 away then gives 0.
TEST_F(GameDataCounters, CoinRewardVideosStayWithin0To10) {
    GameData* gd = data();
    gd->plusWatchCoinRewardCount(7);
    gd->plusWatchCoinRewardCount(7);
    EXPECT_EQ(gd->getWatchCoinRewardCount(), 10);
    gd->plusWatchCoinRewardCount(-10);
    EXPECT_EQ(restart()->getWatchCoinRewardCount(), 0);
}

using GameDataBoosters = GameDataFixture;

TEST_F(GameDataBoosters, UnlockGivesThreeOnceAndTellsTheListener) {
    GameData* gd = data();
    int heard = 0;
    gd->setBoosterListener(BoosterType::Missile, [&] { ++heard; });
    gd->setBoosterEnabled(BoosterType::Missile);
    EXPECT_EQ(gd->getBoosterCount(BoosterType::Missile), 3);
    EXPECT_EQ(heard, 1);
    for (int i = 0; i < 3; ++i) gd->decBoosterCount(BoosterType::Missile);
    // One call for the unlock and one for each of the three boosters used.
    EXPECT_EQ(heard, 4);
    // With the stock at 0, using one more does nothing and stays silent. Unlocking a second time
    // neither refills the stock nor calls the listener.
    gd->decBoosterCount(BoosterType::Missile);
    gd->setBoosterEnabled(BoosterType::Missile);
    EXPECT_EQ(gd->getBoosterCount(BoosterType::Missile), 0);
    EXPECT_TRUE(gd->getBoosterEnabled(BoosterType::Missile));
    EXPECT_EQ(heard, 4);
    // The row has to stop at 0, because a negative value would load as locked after a restart.
    EXPECT_EQ(settings()->getIntegerForKey("booster0", -1), 0);
}

TEST_F(GameDataBoosters, PlusBoosterCountSkipsLockedBoostersAndNotifiesOnlyWhenAsked) {
    GameData* gd = data();
    int heard = 0;
    gd->setBoosterListener(BoosterType::RainbowBall, [&] { ++heard; });
    gd->plusBoosterCount(BoosterType::RainbowBall, 5, true);
    EXPECT_FALSE(gd->getBoosterEnabled(BoosterType::RainbowBall));
    EXPECT_FALSE(settings()->hasKey("booster1"));

    gd->setBoosterEnabled(BoosterType::RainbowBall);
    // The unlock above already called the listener, so counting starts afresh.
    heard = 0;
    gd->plusBoosterCount(BoosterType::RainbowBall, 5, false);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(settings()->getIntegerForKey("booster1", -1), 8);
    // Zero and negative amounts are ignored even when notification is asked for. The stock stays
    // at 8, which is why adding 1 later gives 9.
    gd->plusBoosterCount(BoosterType::RainbowBall, 0, true);
    gd->plusBoosterCount(BoosterType::RainbowBall, -2, true);
    EXPECT_EQ(heard, 0);
    gd->plusBoosterCount(BoosterType::RainbowBall, 1, true);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(gd->getBoosterCount(BoosterType::RainbowBall), 9);
}

TEST_F(GameDataBoosters, ListenersAreKeptPerBoosterType) {
    GameData* gd = data();
    std::vector<int> heard;
    // The index is captured by value, so each listener reports the type it was set for.
    for (int i = 0; i < BOOSTER_TYPE_COUNT; ++i)
        gd->setBoosterListener(static_cast<BoosterType>(i), [&heard, i] { heard.push_back(i); });
    gd->setBoosterEnabled(BoosterType::PickColor);
    gd->setBoosterEnabled(BoosterType::Missile);
    EXPECT_EQ(heard, (std::vector<int>{2, 0}));
}

TEST_F(GameDataBoosters, TypeOutsideTheTableIsRefusedWithALogLine) {
    GameData* gd = data();
    LogCapture log;
    // The types run from 0 to 2, so 3 is the first value past the table.
    const BoosterType bad = static_cast<BoosterType>(3);
    gd->setBoosterEnabled(bad);
    gd->plusBoosterCount(bad, 2, true);
    EXPECT_EQ(gd->getBoosterCount(bad), 0);
    EXPECT_FALSE(gd->getBoosterEnabled(bad));
    // Each of the four calls logs its own line, the two reads included.
    EXPECT_EQ(log.count("booster type 3"), 4);
    EXPECT_FALSE(settings()->hasKey("booster3"));
}

}  // namespace
