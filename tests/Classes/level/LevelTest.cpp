/*
 * Checks the state of a Level during play: stars, moves, targets, colours, play time, cannon
 * quotas, gifts and the statistics sent to the host. No level file is read; SetUp writes the
 * definition fields by hand and calls reset, which derives the play state from them. Changes are
 * observed through the level's callbacks and through JSON passed to a RecordingHost behind
 * VumoBridge. Time comes from a fake GameClock, so durations are exact.
 */
#include <gtest/gtest.h>
#include <cjson/cJSON.h>
#include <cstdlib>
#include <memory>
#include "core/GameClock.h"
#include "level/Level.h"
#include "platform/VumoBridge.h"
#include "support/RecordingHost.h"
#include "support/TestEnvironment.h"

namespace {

class LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is faked and the move count set before reset, because reset copies them into
        // clockStart and remainMove.
        GameClock::setFake(1'000'000);
        level.moveCount = 20;
        level.targetCount = 3;
        level.starScores[0] = 1000;
        level.starScores[1] = 2000;
        level.starScores[2] = 3000;
        level.starRewards[0] = 10;
        level.starRewards[1] = 20;
        level.starRewards[2] = 40;
        level.levelNumber = 6;
        level.reset();
    }
    // The fake clock and the host are set through static calls and outlive the fixture, so both
    // are undone here for the tests that follow.
    void TearDown() override {
        GameClock::clearFake();
        VumoBridge::setHost(nullptr);
    }

    // VumoBridge takes ownership of the host. The returned pointer is for reading the recorded
    // calls and must not be deleted or used after the host is replaced.
    RecordingHost* installHost() {
        auto host = std::make_unique<RecordingHost>();
        RecordingHost* raw = host.get();
        VumoBridge::setHost(std::move(host));
        return raw;
    }

    TestEnvironment env;
    Level level;
};

// The caller owns the returned tree and frees it with cJSON_Delete; text that does not parse gives
// null.
cJSON* parse(const std::string& text) { return cJSON_Parse(text.c_str()); }

// The key must be present, since the item found is read directly; textOf also copes with a missing
// one.
int intOf(cJSON* object, const char* key) { return cJSON_GetObjectItemCaseSensitive(object, key)->valueint; }

std::string textOf(cJSON* object, const char* key) {
    cJSON* item = cJSON_GetObjectItemCaseSensitive(object, key);
    return cJSON_IsString(item) ? item->valuestring : "<not a string>";
}

}  // namespace

TEST_F(LevelTest, StarsAndRewardsFollowTheThresholds) {
    struct Case {
        int score;
        int stars;
    };
    // A threshold counts as reached at exactly its value: 999 gives no star, 1000 gives one.
    for (Case c : {Case{0, 0}, Case{999, 0}, Case{1000, 1}, Case{1999, 1}, Case{2000, 2}, Case{3000, 3}, Case{9999, 3}}) {
        level.score = c.score;
        EXPECT_EQ(level.getStar(), c.stars) << c.score;
    }
    EXPECT_EQ(level.getReward(0), 0);
    EXPECT_EQ(level.getReward(-2), 0);
    // Rewards add up over the stars: two give 10 + 20 = 30. Five are treated as three, 10 + 20 +
    // 40 = 70, and zero or fewer give nothing.
    EXPECT_EQ(level.getReward(2), 30);
    EXPECT_EQ(level.getReward(5), 70);
}

TEST_F(LevelTest, MovesAreSpentAndAddedWithNotifications) {
    std::vector<int> notified;
    level.onMoveChanged = [&](int left) { notified.push_back(left); };
    level.remainMove = 2;
    // Returns the moves really spent: 3 are asked for, only 2 are left, and the statistics count
    // 2.
    EXPECT_EQ(level.decRemainMove(3), 2);
    EXPECT_EQ(level.remainMove, 0);
    EXPECT_EQ(level.stats.useMove, 2);
    EXPECT_EQ(level.decRemainMove(-4), 0);  // never hands moves back
    EXPECT_EQ(level.remainMove, 0);
    level.incRemainMove(5);
    level.incRemainMove(0);
    level.incRemainMove(-1);
    EXPECT_EQ(level.remainMove, 5);
    EXPECT_EQ(level.stats.addMove, 5);
    // Spending always notifies here, even the -4 that changes nothing, which is the second 0.
    // Adding zero or fewer moves stays silent.
    EXPECT_EQ(notified, (std::vector<int>{0, 0, 5}));
}

TEST_F(LevelTest, TargetsStopAtTheTargetCountWithoutNotifying) {
    std::vector<int> notified;
    level.onTargetChanged = [&](int done) { notified.push_back(done); };
    EXPECT_FALSE(level.isNearlySuccess());
    level.addTarget();
    level.addTarget();
    EXPECT_TRUE(level.isNearlySuccess());
    EXPECT_FALSE(level.isSuccess());
    level.addTarget();
    // The fourth target exceeds the count of 3 and is ignored, so the statistics stay at 3 and no
    // fourth notification arrives.
    level.addTarget();
    EXPECT_TRUE(level.isSuccess());
    EXPECT_EQ(level.doneTarget, 3);
    EXPECT_EQ(level.stats.countedTargets, 3);
    EXPECT_EQ(level.get_remainTargets(), 0);
    EXPECT_EQ(notified, (std::vector<int>{1, 2, 3}));
}

TEST_F(LevelTest, ScoreAndColoursNotify) {
    int scoreSeen = 0, colourCalls = 0;
    level.onScoreChanged = [&](int score) { scoreSeen = score; };
    level.onColorsChanged = [&] { ++colourCalls; };
    level.addScore(120);
    level.addScore(30);
    EXPECT_EQ(scoreSeen, 150);
    // The index is the colour number: four bubbles of colour 1 and two of colour 3 are on the
    // board.
    const int counts[6] = {0, 4, 0, 2, 0, 0};
    level.updateColors(counts, 0);
    EXPECT_EQ(colourCalls, 1);
    EXPECT_TRUE(level.isCurrentColor(BubbleColor::Red));
    EXPECT_FALSE(level.isCurrentColor(BubbleColor::Green));
    EXPECT_FALSE(level.isCurrentColor(static_cast<BubbleColor>(9)));
    level.parseBubblesPro("1_25/2_25/3_25/5_25", level.cannonBubbles);
    // Counts cannon colours that are also on the board: of 1, 2, 3 and 5 only 1 and 3 are, hence
    // 2.
    EXPECT_EQ(level.getCurrentCannonColorCount(), 2);
}

TEST_F(LevelTest, UseCountersIgnoreOutOfRangeValues) {
    level.set_startBooster(LevelItem::Thunder);
    level.set_startBooster(LevelItem::VideoItem);
    // The counters are arrays indexed by the enum value, so 4 and the -1 below must be rejected
    // before they are used as an index.
    level.set_startBooster(static_cast<LevelItem>(4));
    level.set_Booster(BoosterType::PickColor);
    level.set_Booster(BoosterType::PickColor);
    level.set_Booster(static_cast<BoosterType>(-1));
    EXPECT_EQ(level.stats.itemUses[1], 1);
    EXPECT_EQ(level.stats.itemUses[3], 1);
    EXPECT_EQ(level.stats.boosterUses[2], 2);
    EXPECT_EQ(level.stats.boosterUses[0] + level.stats.boosterUses[1], 0);
}

TEST_F(LevelTest, BackgroundTimeIsNotCounted) {
    GameClock::Seconds t0 = level.clockStart;
    EXPECT_EQ(t0, 1'000'000);
    // Going to the background banks the 100 seconds so far, and coming back at 400 restarts the
    // count. Level_Up at 450 adds 50, giving 150; the 300 seconds away are left out.
    level.set_time(t0 + 100, true);   // to the background
    level.set_time(t0 + 400, false);  // back again
    EXPECT_EQ(level.playSeconds, 100);
    GameClock::setFake(t0 + 450);
    level.Level_Up();
    EXPECT_EQ(level.playSeconds, 150);
}

// Separates what one play changes from what the level keeps. A new field of Level belongs in one
// of the two groups, and reset has to treat it accordingly.
TEST_F(LevelTest, ResetStartsANewPlayButKeepsDefinitionAndGifts) {
    level.parseBubblesPro("1_50/2_50", level.cannonBubbles);
    level.score = 900;
    level.doneTarget = 2;
    level.startItems[2] = true;
    level.outOfMovesOffers = 1;
    level.stats.useMove = 7;
    level.playSeconds = 300;
    level.friendTarget = 25;
    level.hasFoxGift = true;
    level.isChallenge = true;
    level.colorCounts[3] = 0;
    level.onMoveChanged = [](int) {};
    GameClock::setFake(2'000'000);
    level.reset();
    EXPECT_EQ(level.score, 0);
    EXPECT_EQ(level.doneTarget, 0);
    EXPECT_EQ(level.remainMove, 20);
    EXPECT_FALSE(level.startItems[2]);
    EXPECT_EQ(level.outOfMovesOffers, 0);
    EXPECT_EQ(level.stats.useMove, 0);
    EXPECT_EQ(level.playSeconds, 0);  // reported with this play's statistics, so it starts again too
    // Colour 3 goes from 0 back to 1, so it counts as present until the board reports real
    // numbers.
    EXPECT_EQ(level.colorCounts[3], 1);
    // Callbacks do not survive reset, so they have to be attached after it.
    EXPECT_FALSE(level.onMoveChanged);
    EXPECT_EQ(level.clockStart, 2'000'000);
    EXPECT_EQ(level.friendTarget, 25);
    EXPECT_TRUE(level.hasFoxGift);
    EXPECT_TRUE(level.isChallenge);
    EXPECT_EQ(level.cannonBubbles.count, 2);
}

TEST_F(LevelTest, CannonQuotasShareTheMovesWithARandomExtraOne) {
    level.parseBubblesPro("1_50/2_50", level.cannonBubbles);
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::srand(seed);
        // Replays the seed to predict the draws. It relies on reset calling rand once for each
        // cannon colour, in list order, with no earlier call; another draw placed before these
        // would break the expectation.
        int first = std::rand() % 2, second = std::rand() % 2;
        std::srand(seed);
        level.reset();
        // Half of the 20 moves is 10, plus the drawn 0 or 1.
        EXPECT_EQ(level.cannonQuota[1], 10 + first);
        EXPECT_EQ(level.cannonQuota[2], 10 + second);
        EXPECT_EQ(level.cannonQuota[0] + level.cannonQuota[3] + level.cannonQuota[4] + level.cannonQuota[5], 0);
    }
    // Both entries of colour 3 are worth 10 or 11 moves. The second overwrites the first, so the
    // quota is not their sum of 20 or more.
    level.parseBubblesPro("3_50/3_50/4_0", level.cannonBubbles);  // a colour listed twice: last entry wins
    level.reset();
    EXPECT_GE(level.cannonQuota[3], 10);
    EXPECT_LE(level.cannonQuota[3], 11);
}

TEST_F(LevelTest, FriendTargetAndFoxGiftDraws) {
    std::srand(11);
    for (int i = 0; i < 200; ++i) {
        level.initBubbleCollection();
        ASSERT_GE(level.friendTarget, 20);
        ASSERT_LE(level.friendTarget, 29);
    }
    Level fresh;
    for (const RewardItem& gift : fresh.foxGifts) EXPECT_EQ(gift.kind, RewardItem::KIND_UNUSED);
    // Indexed by the number of gifts in a box, which the assertion below limits to 1 or 3 before
    // it is used.
    int sizes[6] = {};
    for (int i = 0; i < 400; ++i) {
        Level box;
        box.initFoxGift();
        ASSERT_TRUE(box.hasFoxGift);
        ASSERT_TRUE(box.foxGiftCount == 1 || box.foxGiftCount == 3);
        ++sizes[box.foxGiftCount];
        for (int g = 0; g < box.foxGiftCount; ++g) {
            const RewardItem& gift = box.foxGifts[g];
            // No kind may occur twice within one box.
            for (int other = 0; other < g; ++other) ASSERT_NE(box.foxGifts[other].kind, gift.kind);
            ASSERT_EQ(gift.state, 0);
            // Kind 3 comes in hundreds from 500 to 2400, the other kinds in single units from 1 to
            // 3.
            if (gift.kind == 3) {
                ASSERT_EQ(gift.amount % 100, 0);
                ASSERT_GE(gift.amount, 500);
                ASSERT_LE(gift.amount, 2400);
            } else {
                ASSERT_GE(gift.kind, 0);
                ASSERT_LE(gift.kind, 2);
                ASSERT_GE(gift.amount, 1);
                ASSERT_LE(gift.amount, 3);
            }
        }
    }
    // Of 400 boxes about 100 should hold one gift and 300 three, so the comparison leaves wide
    // room for chance.
    EXPECT_GT(sizes[3], sizes[1]);  // one box in four holds a single gift
}

TEST_F(LevelTest, LevelUpAndEndReportTheirCountersUnlessChallenge) {
    // The host has to be installed before Level_Up, or the report would not be recorded.
    RecordingHost* host = installHost();
    level.stats.useMove = 8;
    level.remainMove = 12;
    level.incRemainMove(3);
    level.score = 2500;
    level.set_startBooster(LevelItem::ExtraMoves);
    level.set_Booster(BoosterType::Missile);
    level.stats.generated[LevelStats::GENERATED_FRIEND_RAINBOW] = 2;
    level.addTarget();
    GameClock::advance(42);
    level.Level_Up();

    ASSERT_EQ(host->callsOf("logLevelUp").size(), 1u);
    cJSON* up = parse(host->callsOf("logLevelUp")[0].argument);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(intOf(up, "levelId"), 6);
    // Despite its key, this value is in the clock's seconds: the 42 the clock was advanced by.
    EXPECT_EQ(intOf(up, "timeMillis"), 42);
    EXPECT_EQ(intOf(up, "score"), 2500);
    EXPECT_EQ(intOf(up, "addMove"), 3);
    EXPECT_EQ(intOf(up, "remainMove"), 15);
    EXPECT_EQ(intOf(up, "useMove"), 8);
    // One number per start item, in enum order and joined by commas; the single ExtraMoves use
    // shows in the third place.
    EXPECT_EQ(textOf(up, "startBooster"), "0,0,1,0");
    EXPECT_EQ(textOf(up, "levelBooster"), "1,0,0");
    EXPECT_EQ(textOf(up, "friendBomb"), "2,0,0,0,0");
    cJSON_Delete(up);

    GameClock::advance(8);
    level.Level_end();
    ASSERT_EQ(host->callsOf("logLevelQuit").size(), 1u);
    cJSON* quit = parse(host->callsOf("logLevelQuit")[0].argument);
    ASSERT_NE(quit, nullptr);
    // Level_Up banked 42 seconds, and Level_end adds the full 50 since the unchanged clock start:
    // 42 + 50 = 92.
    EXPECT_EQ(intOf(quit, "timeMillis"), 92);  // the clock start did not move at level up
    EXPECT_EQ(textOf(quit, "remainTargets"), "1");
    EXPECT_EQ(cJSON_GetObjectItemCaseSensitive(quit, "remainMove"), nullptr);
    cJSON_Delete(quit);

    level.isChallenge = true;
    level.Level_Up();
    level.Level_end();
    // The total stays at the two reports from before, so a challenge level sends neither of them.
    EXPECT_EQ(host->calls.size(), 2u);
}
