/*
 * Checks that numbers outside their valid range are corrected when player data is read. Each case
 * writes a raw value to the settings store, reopens GameData so that it loads that value, and
 * compares the getter's answer. Loading must report a correction once and must not rewrite the
 * store; only a later change through GameData does that.
 */
#include <climits>
#include <string>
#include "Classes/data/GameDataFixture.h"
#include "support/LogCapture.h"

namespace {

class GameDataRange : public GameDataFixture {};

struct StoredCase {
    const char* key;
    int stored;
    int expected;
};

// Any key without a branch falls through to level 17's stars, so a new key in the table needs its
// own branch here.
int readBack(GameData* data, const std::string& key) {
    if (key == "toplevel") return data->getTopLevel();
    if (key == "energy") return data->getEnergy();
    if (key == "coin") return data->getCoin();
    if (key == "jewel") return data->getJewel();
    if (key == "coinrewardtime") return data->getWatchCoinRewardCount();
    if (key == "currentpiggycount") return data->getCurrentPiggyCount();
    if (key == "wincount") return data->getCurWinStreak();
    return data->getLevelStar(17);  // "star17"
}

TEST_F(GameDataRange, StoredValuesOutOfRangeReadAsTheNearestValidOneWithOneLogLine) {
    const StoredCase cases[] = {
        {"toplevel", 99999, 1081},  // one past the last of the 1080 levels: every level won
        {"toplevel", 1081, 1081},
        {"toplevel", 0, 1},
        {"toplevel", -5, 1},
        {"energy", -3, 0},
        {"energy", INT_MAX, INT_MAX},  // unlimited lives are in range
        {"coin", -10, 0},
        {"jewel", -1, 0},
        {"coinrewardtime", 11, 10},
        {"currentpiggycount", 60, 55},
        {"currentpiggycount", -4, 0},
        {"wincount", 4, 3},
        {"star17", 7, 3},
        {"star17", -2, 0},
        {"star17", 2, 2},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        settings()->setIntegerForKey(c.key, c.stored);
        // Lives are only read as stored once a life has been counted.
        settings()->setStringForKey("lasttime", GameData::formatTime(GameClock::now()));
        // Capturing starts before the restart, so the one allowed line covers both the load and
        // the read that follows.
        LogCapture log;
        GameData* data = restart();
        EXPECT_EQ(readBack(data, c.key), c.expected);
        const bool clamped = c.stored != c.expected;
        // The key is searched with its quotes, so only lines that name exactly this key count.
        EXPECT_EQ(log.count(std::string("\"") + c.key + "\""), clamped ? 1 : 0);
        EXPECT_EQ(settings()->getIntegerForKey(c.key, 0), c.stored) << "the store is left as it was";
        // The cases share one store, so the damaged value is replaced before the next case loads
        // it.
        settings()->setIntegerForKey(c.key, c.expected);
    }
}

TEST_F(GameDataRange, ClampedValuesActAsTheirValidValue) {
    settings()->setIntegerForKey("coin", -50);
    settings()->setIntegerForKey("star4", 9);
    GameData* data = restart();
    data->plusCoin(20);
    // The sum starts from the corrected 0; adding to the stored -50 would have left -30.
    EXPECT_EQ(data->getCoin(), 20);
    EXPECT_EQ(settings()->getIntegerForKey("coin", 0), 20);
    // A 3-star win is no better than the 3 a damaged 9 reads as.
    data->onLevelPass(4, 100, 3);
    EXPECT_EQ(data->getLevelStar(4), 3);
}

}  // namespace
