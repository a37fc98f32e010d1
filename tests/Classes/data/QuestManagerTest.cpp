/*
 * Checks how quests are drawn, counted, stored and reloaded, without any dialog. Tests either load
 * three fixed quest texts or seed rand() and let the manager draw, so each result can be repeated.
 * Progress arrives through won levels and used boosters; the tests compare the tasks in memory
 * with the stored texts to show which calls save. The top level decides which kinds can be drawn,
 * so it is set before quests are generated.
 */
#include <cstdlib>
#include <set>
#include <string>
#include <vector>
#include "Classes/data/GameDataFixture.h"
#include "data/AchievementManager.h"
#include "level/Level.h"
#include "support/LogCapture.h"

namespace {

class QuestManager : public GameDataFixture {
protected:
    // The manager goes before the player data of the base fixture.
    void TearDown() override {
        AchievementManager::destroyInstance();
        GameDataFixture::TearDown();
    }

    AchievementManager* quests() { return AchievementManager::getInstance(); }

    // Stores the three quest texts and loads them.
    AchievementManager* loadQuests(const char* q1, const char* q2, const char* q3) {
        settings()->setStringForKey("quest1", q1);
        settings()->setStringForKey("quest2", q2);
        settings()->setStringForKey("quest3", q3);
        quests()->load();
        return quests();
    }

    // Slots count from 0 and keys from 1, so slot 0 reads "quest1". It reads the store and not the
    // manager, which is how the tests tell saved progress from unsaved.
    std::string stored(int slot) { return settings()->getStringForKey("quest" + std::to_string(slot + 1), ""); }

    // The restart makes the player data read the level again; writing the setting alone would
    // leave the loaded value in place.
    void setTopLevel(int level) {
        settings()->setIntegerForKey("toplevel", level);
        restart();
    }
};

TEST_F(QuestManager, OffersOnlyTheKindsTheTopLevelHasReached) {
    // The levels sit around the points where the set grows: 4 and 5 for kind 7, 34 and 35 for
    // kinds 6 and 9. A kind, once offered, stays on offer at the higher levels listed.
    const struct {
        int topLevel;
        std::set<int> ids;
    } cases[] = {
        {1, {1, 2, 3, 4}},
        {4, {1, 2, 3, 4}},
        {5, {1, 2, 3, 4, 7}},
        {10, {1, 2, 3, 4, 7, 8}},
        {25, {1, 2, 3, 4, 5, 7, 8}},
        {34, {1, 2, 3, 4, 5, 7, 8}},
        {35, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const auto& c : cases) {
        setTopLevel(c.topLevel);
        std::set<int> seen;
        // One draw gives one kind, so many seeds are needed to see them all. Comparing whole sets
        // then catches a missing kind as well as one offered too early.
        for (unsigned seed = 1; seed <= 100; ++seed) {
            std::srand(seed);
            seen.insert(quests()->generateNewId(0));  // an empty list: every kind the level allows
        }
        EXPECT_EQ(seen, c.ids) << "top level " << c.topLevel;
    }
}

TEST_F(QuestManager, NewQuestsDifferInKindAndGiftAndStayInTheirRanges) {
    setTopLevel(40);
    for (unsigned seed = 1; seed <= 120; ++seed) {
        // Seeding in each round makes a failure repeatable from the seed number in its message.
        std::srand(seed);
        quests()->resetAllTasks(0.6f);
        // Even seeds also replace a single slot, which must differ from the quests that stay: seed
        // 2 replaces slot 2, seed 4 slot 1 and seed 6 slot 0.
        if (seed % 2 == 0) quests()->resetTask(static_cast<int>(seed % 3), 0.8f);
        ASSERT_EQ(quests()->getTaskCount(), 3);
        std::set<int> ids, gifts;
        for (int slot = 0; slot < 3; ++slot) {
            const AchievementTask& task = *quests()->getTask(slot);
            const AchievementInfo& info = gAchievemntInfos[task.id];
            ids.insert(task.id);
            gifts.insert(task.giftKind);
            EXPECT_GE(task.target, info.targetMin);
            // The upper bound is exclusive: the draw is the minimum plus a remainder of the width.
            EXPECT_LT(task.target, info.targetMax);
            EXPECT_EQ(task.progress, 0);
            EXPECT_TRUE(AchievementTask::isValidGift(task.giftKind, task.giftCount)) << task.serialize();
            if (task.giftKind == AchievementTask::GIFT_COINS) {
                EXPECT_EQ(task.giftCount % 100, 0);
            }
            // A drawn quest is stored at once, without a separate save().
            EXPECT_EQ(stored(slot), task.serialize());
        }
        // A set drops duplicates, so a size of 3 means three different kinds, and likewise three
        // different gifts below.
        EXPECT_EQ(ids.size(), 3u) << "seed " << seed;
        EXPECT_EQ(gifts.size(), 3u) << "seed " << seed;
    }
}

// rand() values drawn in order: kind, target, gift kind (again while taken), gift count.
TEST_F(QuestManager, GenerationDrawsInTheStatedOrder) {
    const unsigned seed = 11;
    std::srand(seed);
    // Records the sequence first. The same seed is set again before the manager runs, so both
    // sides consume the same numbers.
    std::vector<int> draws(64);
    for (int& value : draws) value = std::rand();

    size_t next = 0;
    std::vector<int> ids{1, 2, 3, 4};
    std::vector<std::string> expected;
    std::set<int> gifts;
    for (int slot = 0; slot < 3; ++slot) {
        // The list shrinks after each pick, so the divisor goes from 4 to 3 to 2. A draw of 7
        // picks index 3 from {1, 2, 3, 4}, which is kind 4.
        const int id = ids[draws[next++] % ids.size()];
        std::erase(ids, id);
        const AchievementInfo& info = gAchievemntInfos[id];
        const int target = info.targetMin + draws[next++] % (info.targetMax - info.targetMin);
        // A gift kind already taken costs another draw, which shifts all later ones. The order of
        // these lines is therefore part of what is tested.
        int kind = draws[next++] % 5;
        while (gifts.count(kind)) kind = draws[next++] % 5;
        gifts.insert(kind);
        // Coins come as 100 to 600 and other gifts as 1 or 2: a draw of 8 gives (1 + 2) * 100 =
        // 300 coins, or 1 of another kind.
        const int count = kind == 3 ? (1 + draws[next++] % 6) * 100 : 1 + draws[next++] % 2;
        expected.push_back(std::to_string(id) + "," + std::to_string(target) + ",0," + std::to_string(kind) + "," +
                           std::to_string(count));
    }

    std::srand(seed);
    quests()->resetAllTasks(0.6f);
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(quests()->getTask(slot)->serialize(), expected[slot]);
    // The next number must be the first one not used above. An extra or missing draw in the
    // manager would show here even if the three quests matched.
    EXPECT_EQ(std::rand(), draws[next]);
}

TEST_F(QuestManager, WonLevelsCountByKindAndNeverPastTheTarget) {
    // Gives level 7 a best score of 1000, which the quest of kind 1 in the third slot needs as
    // something to beat.
    data()->onLevelPass(7, 1000, 2);
    loadQuests("2,18,16,3,100", "3,20,5,1,1", "1,4,0,4,2");

    quests()->onLevelSuccess(7, 900, 3, LevelMode::RescueBirds, 6);
    EXPECT_EQ(quests()->getTask(0)->progress, 18);  // 16 + 3 stops at 18
    EXPECT_EQ(quests()->getTask(1)->progress, 11);
    EXPECT_EQ(quests()->getTask(2)->progress, 0);   // 900 does not beat 1000

    // 1001 beats the best of 1000, so the third quest moves. The first is already full and stays
    // at 18.
    quests()->onLevelSuccess(7, 1001, 1, LevelMode::RescueTopBirds, 6);
    EXPECT_EQ(quests()->getTask(0)->progress, 18);
    EXPECT_EQ(quests()->getTask(1)->progress, 11);  // mode 2 is kind 4's
    EXPECT_EQ(quests()->getTask(2)->progress, 1);

    // A first win has no earlier best to beat.
    quests()->onLevelSuccess(8, 5000, 1, LevelMode::RescueBirds, 20);
    EXPECT_EQ(quests()->getTask(2)->progress, 1);
    // 11 + 20 would be 31 and stops at the target of 20. With the first quest at 18 of 18, that
    // makes two completed.
    EXPECT_EQ(quests()->getTask(1)->progress, 20);
    EXPECT_EQ(quests()->getCompletedTaskCount(), 2);

    // Counting does not save; the next save stores it.
    EXPECT_EQ(stored(0), "2,18,16,3,100");
    quests()->save();
    EXPECT_EQ(stored(0), "2,18,18,3,100");
}

TEST_F(QuestManager, EachModeCountsTargetsForItsOwnKind) {
    setTopLevel(40);
    loadQuests("4,27,0,0,1", "5,27,0,1,1", "6,27,0,2,1");
    Level level;
    level.levelNumber = 30;
    level.targetCount = 4;
    const LevelMode modes[] = {LevelMode::None, LevelMode::RescueBirds, LevelMode::RescueTopBirds,
                               LevelMode::DefeatChomper, LevelMode::BeatWeasel};
    // Plays each mode once with 4 targets. A kind that also counted a foreign mode would end at 8,
    // and one that missed its own would stay at 0.
    for (LevelMode mode : modes) {
        level.mode = mode;
        quests()->onLevelSuccess(level, 100, 0);
    }
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(quests()->getTask(slot)->progress, 4) << slot;
}

TEST_F(QuestManager, BoosterUseAdvancesOnlyItsKindAndSaves) {
    setTopLevel(40);
    loadQuests("7,10,0,0,1", "8,10,9,1,1", "9,10,0,2,1");
    // Moves kind 8 from 9 to its target of 10 and saves straight away, unlike a won level, which
    // waits for the next save.
    quests()->onUseItem(BoosterType::RainbowBall);
    EXPECT_EQ(quests()->getTask(0)->progress, 0);
    EXPECT_EQ(quests()->getTask(1)->progress, 10);
    EXPECT_EQ(quests()->getTask(2)->progress, 0);
    EXPECT_EQ(stored(1), "8,10,10,1,1");
    // Another use of the same booster on a finished quest leaves it at 10.
    quests()->onUseItem(BoosterType::RainbowBall);
    EXPECT_EQ(quests()->getTask(1)->progress, 10);
    quests()->onUseItem(BoosterType::PickColor);
    quests()->onUseItem(BoosterType::Missile);
    EXPECT_EQ(quests()->getTask(0)->progress, 1);
    EXPECT_EQ(quests()->getTask(2)->progress, 1);
}

TEST_F(QuestManager, DamagedStoredQuestIsReplacedWithALogLine) {
    LogCapture log;
    std::srand(3);
    // The second text offers 800 coins, above the limit of 700, and the third is empty. The intact
    // first quest must come through unchanged.
    loadQuests("7,12,3,0,2", "3,12,5,3,800", "");
    ASSERT_EQ(quests()->getTaskCount(), 3);
    EXPECT_EQ(quests()->getTask(0)->serialize(), "7,12,3,0,2");
    for (int slot = 1; slot < 3; ++slot) {
        const AchievementTask& fresh = *quests()->getTask(slot);
        EXPECT_TRUE(fresh.isValid());
        EXPECT_EQ(fresh.progress, 0);
        EXPECT_NE(fresh.id, 7);
        EXPECT_EQ(stored(slot), fresh.serialize());
    }
    EXPECT_NE(quests()->getTask(1)->id, quests()->getTask(2)->id);
    // Gift kind 0 is held by the quest that was kept, so the replacement has to avoid it.
    EXPECT_NE(quests()->getTask(1)->giftKind, 0);
    // One line for each replaced quest and none for the intact one.
    EXPECT_EQ(log.count("AchievementManager"), 2);
}

TEST_F(QuestManager, QuestsAndProgressSurviveARestart) {
    std::srand(5);
    quests()->resetAllTasks(0.6f);
    // Advances the task directly, which stores nothing. The booster use below is there for its
    // save, which writes all quests and so this progress too.
    quests()->getTask(1)->advance(2);
    quests()->onUseItem(BoosterType::Missile);  // saves
    std::vector<std::string> before;
    for (int slot = 0; slot < 3; ++slot) before.push_back(quests()->getTask(slot)->serialize());

    AchievementManager::destroyInstance();
    restart();
    quests()->load();
    ASSERT_EQ(quests()->getTaskCount(), 3);
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(quests()->getTask(slot)->serialize(), before[slot]);
        // Loading sets the checkpoint to the stored progress, so a fresh start shows nothing as
        // newly gained.
        EXPECT_EQ(quests()->getTask(slot)->checkpoint, quests()->getTask(slot)->progress);
    }
}

TEST_F(QuestManager, ResetTaskReplacesOnlyAnExistingSlot) {
    loadQuests("1,4,1,0,1", "2,10,3,1,1", "3,20,7,2,1");
    // Slots 3 and -1 do not exist and are ignored, leaving the stored quests alone.
    quests()->resetTask(3, 0.6f);
    quests()->resetTask(-1, 0.6f);
    EXPECT_EQ(stored(2), "3,20,7,2,1");
    // The kind being replaced counts as held too: 1, 2 and 3 are out, which leaves 4. For gifts
    // the test rules out 0 and 2, those of the two other slots.
    quests()->resetTask(1, 0.6f);
    const AchievementTask& fresh = *quests()->getTask(1);
    EXPECT_EQ(fresh.id, 4);  // the only level-1 kind not already held
    EXPECT_NE(fresh.giftKind, 0);
    EXPECT_NE(fresh.giftKind, 2);
    EXPECT_EQ(stored(1), fresh.serialize());
    EXPECT_EQ(quests()->getTask(0)->serialize(), "1,4,1,0,1");
}

TEST_F(QuestManager, CheckPointRemembersProgress) {
    loadQuests("1,4,1,0,1", "2,10,3,1,1", "3,20,7,2,1");
    // Two stars take the second quest from 3 to 5 and three targets take the third from 7 to 10.
    // The checkpoint keeps the loaded 3 until setCheckPoint() copies the progress.
    quests()->onLevelSuccess(9, 10, 2, LevelMode::RescueBirds, 3);
    EXPECT_EQ(quests()->getTask(1)->checkpoint, 3);
    quests()->setCheckPoint();
    EXPECT_EQ(quests()->getTask(1)->checkpoint, 5);
    EXPECT_EQ(quests()->getTask(2)->checkpoint, 10);
}

}  // namespace
