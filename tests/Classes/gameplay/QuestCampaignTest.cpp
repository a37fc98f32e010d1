// A short campaign on the real level scene: shipped levels of all four goals played by the bot
// to their end, a level lost with all three boosters used and a plain lost level. After every level the quests are read
// back from the stored settings: each kind a level can move has moved by its rule, and a loss
// moves none of the level kinds.
#include <gtest/gtest.h>
#include <array>
#include "GamePlayFixture.h"
#include "board/Board.h"
#include "bubbles/BubbleSprite.h"
#include "core/GameState.h"
#include "data/AchievementManager.h"
#include "data/AchievementTask.h"
#include "data/GameData.h"
#include "engine/events/KeyCode.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Scene.h"
#include "gameplay/BoosterPickColorDialog.h"
#include "gameplay/GamePlayLayer.h"
#include "gameplay/OutofMovesDialog.h"
#include "gameplay/TeachDlg.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "sim/ShotBot.h"

namespace {
constexpr int QUEST_TARGET = 500;
const char* const SMALL_MAP = "0_0_11/1_0_12/2_0_13/8_0_11/9_0_12/10_0_13";
}  // namespace

class QuestCampaignTest : public GamePlayFixture {
protected:
    // The three quests become the given kinds, each far from done.
    void setQuests(std::array<int, 3> kinds) {
        AchievementManager* quests = AchievementManager::getInstance();
        quests->resetAllTasks(0.6f);
        for (int slot = 0; slot < 3; ++slot) {
            AchievementTask* task = quests->getTask(slot);
            ASSERT_NE(task, nullptr);
            task->id = kinds[slot];
            task->target = QUEST_TARGET;
            task->progress = 0;
        }
        quests->save();
    }
    // The progress of each slot as stored, read back by a fresh quest manager.
    std::array<int, 3> storedProgress() {
        AchievementManager::destroyInstance();
        AchievementManager* quests = AchievementManager::getInstance();
        quests->load();
        std::array<int, 3> progress = {-1, -1, -1};
        for (int slot = 0; slot < 3; ++slot) {
            if (const AchievementTask* task = quests->getTask(slot)) progress[slot] = task->progress;
        }
        return progress;
    }
    // Opens shipped level `number` as the map does.
    void openShipped(int number) {
        GameData::getInstance()->plusEnergy(5);
        LevelManager* manager = LevelManager::getInstance();
        manager->load();
        ASSERT_TRUE(manager->setCurrentLevel(number));
        level = manager->getCurrentLevel();
        level->initBubbleCollection();
        eng::Scene* scene = GamePlayLayer::createScene();
        ASSERT_NE(scene, nullptr);
        app->runScene(scene);
        layer = GamePlayLayer::_instance;
    }
    // The bot plays the open level to its result, closing the tutorial on the way.
    int playWithBot(int maxFrames = 30000) {
        ShotBot bot;
        for (int frame = 0; frame < maxFrames && layer->levelResult == 0; ++frame) {
            if (TeachDlg* teach = findPopup<TeachDlg>()) {
                tapButton(teach, "btn_close");
                app->step(30);
                continue;
            }
            if (!waitForShot(1)) continue;
            if (OutofMovesDialog::_instance) return waitForResult() ? layer->levelResult : 0;
            if (layer->levelResult != 0) break;
            BubbleSprite* next = layer->nextBubble;
            float angle = bot.chooseAngle(*layer->board, level->mode, layer->currentBubble->kind,
                                          next ? next->kind : BubbleKind());
            fire(ShotBot::aimPoint(layer->cannonPos, angle));
        }
        return layer->levelResult;
    }
    // Plays shipped level `number` until the bot wins it (a few tries at most).
    void winShipped(int number) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            openShipped(number);
            if (playWithBot() == 1) return;
        }
        FAIL() << "the bot did not win level " << number;
    }
};

TEST_F(QuestCampaignTest, WonLevelsOfEveryGoalAndBoostersMoveEachQuestKindByItsRuleAndALossMovesNone) {
    // Kinds: 1 a higher score than the level's earlier best, 2 stars, 3..6 the targets of a
    // won level of goal 1..4, 7..9 uses of the rocket, the rainbow ball and the brush.
    GameData* data = GameData::getInstance();
    // Level 1 was won before with a low score: beating it moves kind 1.
    data->onLevelPass(1, 10, 0);
    setQuests({1, 2, 3});
    winShipped(1);
    int stars = level->getStar();
    int targets = level->targetCount;
    std::array<int, 3> progress = storedProgress();
    EXPECT_EQ(progress[0], 1);
    EXPECT_EQ(progress[1], stars);
    EXPECT_EQ(progress[2], targets);

    const std::array<std::pair<int, int>, 3> goals = {{{15, 4}, {23, 5}, {24, 6}}};
    for (const auto& [number, kind] : goals) {
        setQuests({kind, 2, 1});
        winShipped(number);
        stars = level->getStar();
        targets = level->targetCount;
        progress = storedProgress();
        EXPECT_EQ(progress[0], targets) << "level " << number;
        EXPECT_EQ(progress[1], stars) << "level " << number;
        // A first win of the level: no earlier best to beat.
        EXPECT_EQ(progress[2], 0) << "level " << number;
    }

    // A lost level with the three boosters used: the booster kinds move.
    setQuests({7, 8, 9});
    data->setBoosterEnabled(BoosterType::Missile);
    data->setBoosterEnabled(BoosterType::RainbowBall);
    data->setBoosterEnabled(BoosterType::PickColor);
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP, 1, 20)));
    layer->boosterButtons[0].onPressed();
    ASSERT_TRUE(app->stepUntil([this] { return layer->missileNode != nullptr && layer->cannonReady; }, 120));
    fire(eng::Vec2(360.0f, 900.0f));
    ASSERT_TRUE(waitForShot());
    layer->boosterButtons[1].onPressed();
    ASSERT_TRUE(app->stepUntil([this] { return layer->currentBubble && layer->currentBubble->isRainbowBall(); }, 120));
    ASSERT_TRUE(waitForShot());
    fire(eng::Vec2(360.0f, 900.0f));
    ASSERT_TRUE(waitForShot());
    layer->boosterButtons[2].onPressed();
    auto* pick = findPopup<BoosterPickColorDialog>();
    ASSERT_NE(pick, nullptr);
    layer->onSelectColorFunc(pick->getOffered()[0], nullptr);
    pick->close();
    ASSERT_TRUE(app->stepUntil([this] { return layer->preparedBooster == GamePlayLayer::NO_BOOSTER; }, 300));
    ASSERT_TRUE(waitForShot());
    app->pressKey(eng::KeyCode::Digit1);
    fire(eng::Vec2(360.0f, 900.0f));
    ASSERT_TRUE(waitForResult());
    EXPECT_EQ(layer->levelResult, -1);
    progress = storedProgress();
    EXPECT_EQ(progress[0], 1);
    EXPECT_EQ(progress[1], 1);
    EXPECT_EQ(progress[2], 1);

    // A lost level moves none of the level kinds.
    setQuests({1, 2, 3});
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP, 1, 20)));
    app->pressKey(eng::KeyCode::Digit1);
    fire(eng::Vec2(360.0f, 900.0f));
    ASSERT_TRUE(waitForResult());
    EXPECT_EQ(layer->levelResult, -1);
    EXPECT_EQ(storedProgress(), (std::array<int, 3>{0, 0, 0}));
}
