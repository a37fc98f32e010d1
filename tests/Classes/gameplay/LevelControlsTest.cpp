// The level scene's bars and buttons: presses on them never aim the cannon, refused presses
// say why, a drag made while the rainbow ball arrives still fires, and what the bars show.
#include <gtest/gtest.h>
#include <set>
#include <string>
#include "GamePlayFixture.h"
#include "bubbles/BubbleSprite.h"
#include "core/GameState.h"
#include "data/GameData.h"
#include "engine/layout/NodeSearch.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "gameplay/BoosterPickColorDialog.h"
#include "gameplay/GamePlayLayer.h"
#include "gameplay/TeachDlg.h"
#include "level/Level.h"

namespace {
const char* const SMALL_MAP = "0_0_11/1_0_12/2_0_13/8_0_11/9_0_12/10_0_13";
}  // namespace

class LevelControlsTest : public GamePlayFixture {
protected:
    void tap(const eng::Vec2& at) {
        app->touchDown(at);
        app->step();
        app->touchUp(at);
        app->step();
    }
    eng::Vec2 centreOf(eng::Node* node) const { return node->convertToWorldSpaceAR(eng::Vec2::ZERO); }
};

TEST_F(LevelControlsTest, TapsOnTheBarsThePigAndALockedBoosterNeverFire) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    int moves = level->remainMove;
    ASSERT_NE(layer->topBar, nullptr);
    // The top bar lies far above the cannon: a press there would otherwise be a valid aim.
    tap(centreOf(layer->topBar) + eng::Vec2(-100.0f, 0.0f));
    app->step(5);
    EXPECT_EQ(level->remainMove, moves);
    ASSERT_FALSE(GameData::getInstance()->getBoosterEnabled(BoosterType::Missile));
    tap(centreOf(layer->boosterButtons[0].getButton()));
    app->step(5);
    EXPECT_EQ(level->remainMove, moves);
    ASSERT_NE(layer->lblNotice, nullptr);
    EXPECT_TRUE(layer->lblNotice->isVisible());
    EXPECT_EQ(layer->lblNotice->getString(), "Unlocks at level 6");
    // The board itself still takes a shot.
    fire(eng::Vec2(360.0f, 900.0f));
    EXPECT_EQ(level->remainMove, moves - 1);
    ASSERT_TRUE(waitForShot());
    // The pig's button (without jewels: the jewel shop) and the pig itself.
    layer->showHeroPig();
    app->step(90);
    ASSERT_TRUE(layer->heroPigButton->isVisible());
    tap(centreOf(layer->heroPigNode));
    tap(centreOf(layer->heroPigButton));
    app->step(5);
    EXPECT_EQ(level->remainMove, moves - 1);
}

TEST_F(LevelControlsTest, TheHeroPigWithoutEnoughJewelsSaysSoAndSpendsNothing) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    GameData* data = GameData::getInstance();
    data->plusJewel(7 - data->getJewel());
    int moves = level->remainMove;
    layer->onHeroPigPressed();
    EXPECT_EQ(data->getJewel(), 7);
    EXPECT_EQ(level->remainMove, moves);
    EXPECT_EQ(layer->lblNotice->getString(), "8 jewels needed for 5 more moves");
    data->plusJewel(1);
    layer->onHeroPigPressed();
    EXPECT_EQ(data->getJewel(), 0);
    EXPECT_EQ(level->remainMove, moves + 5);
}

TEST_F(LevelControlsTest, ADragMadeWhileTheRainbowBallArrivesFiresItOnceItIsIn) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    int moves = level->remainMove;
    float waitingScale = layer->nextBubble->getScale();
    BubbleSprite* pushed = layer->currentBubble;
    layer->prepareFriendBubble();
    ASSERT_FALSE(layer->cannonReady);
    fire(eng::Vec2(300.0f, 900.0f));
    ASSERT_TRUE(app->stepUntil([this, moves] { return level->remainMove == moves - 1; }, 120));
    EXPECT_EQ(layer->nextBubble, pushed);
    // The bubble pushed back waits at the waiting slot's size, not the cannon's.
    EXPECT_FLOAT_EQ(pushed->getScale(), waitingScale);
}

TEST_F(LevelControlsTest, TheFriendCounterNeverShowsMoreThanItsTarget) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    ASSERT_GT(level->friendTarget, 0);
    layer->friendPoints = level->friendTarget + 2;
    layer->refreshFriendBubble();
    std::string target = std::to_string(level->friendTarget);
    EXPECT_EQ(layer->friendLabel->getString(), target + "/" + target);
}

TEST_F(LevelControlsTest, TheTopBarShowsTheLevelAndItsGoalAndTheMovesAreLarge) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    ASSERT_NE(layer->lblLevel, nullptr);
    EXPECT_EQ(layer->lblLevel->getString(), "Level 5  Save all the buddies!");
    eng::ui::Text* moves = layer->cannon.getCountLabel();
    ASSERT_NE(moves, nullptr);
    EXPECT_GE(moves->getFontSize(), 36.0f);
    EXPECT_EQ(moves->getTextColor().r, 255);
    EXPECT_EQ(moves->getString(), std::to_string(level->remainMove));
}

TEST_F(LevelControlsTest, ALayerLeftWithoutItsEndDropsTheStockListeners) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    GameData* data = GameData::getInstance();
    data->setBoosterEnabled(BoosterType::Missile);
    eng::Director::getInstance()->replaceScene(eng::Scene::create());
    app->step(3);
    layer = nullptr;
    // The freed buttons must not be called (the sanitizer build sees any such call).
    data->plusBoosterCount(BoosterType::Missile, 1, true);
    EXPECT_EQ(data->getBoosterCount(BoosterType::Missile), 4);
    EXPECT_EQ(GamePlayLayer::_instance, nullptr);
}

TEST_F(LevelControlsTest, ARestartedSceneKeepsItsOwnStockListeners) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    GameData* data = GameData::getInstance();
    data->setBoosterEnabled(BoosterType::Missile);
    // The next scene is built before the old one is freed, as a restart does.
    eng::Scene* next = GamePlayLayer::createScene();
    ASSERT_NE(next, nullptr);
    GamePlayLayer* fresh = GamePlayLayer::_instance;
    eng::Director::getInstance()->replaceScene(next);
    app->step(3);
    layer = fresh;
    data->plusBoosterCount(BoosterType::Missile, 2, true);
    EXPECT_EQ(fresh->boosterButtons[0].getShownCount(), 5);
}

TEST_F(LevelControlsTest, TheBrushOffersColoursOnTheBoardFirstAndPaintsTheCannonBubble) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP, 1, 20, 1, "1_100")));
    GameData* data = GameData::getInstance();
    data->setBoosterEnabled(BoosterType::PickColor);
    ASSERT_EQ(layer->currentBubble->getColor(), BubbleColor::Red);
    layer->boosterButtons[2].onPressed();
    EXPECT_EQ(data->getBoosterCount(BoosterType::PickColor), 2);
    EXPECT_EQ(layer->preparedBooster, 2);
    auto* pick = findPopup<BoosterPickColorDialog>();
    ASSERT_NE(pick, nullptr);
    // Red is in the cannon; red, green and yellow are on the board: blue, the first colour not
    // on it, is dropped and three remain.
    std::set<BubbleColor> offered(pick->getOffered().begin(), pick->getOffered().end());
    EXPECT_EQ(offered, (std::set<BubbleColor>{BubbleColor::Green, BubbleColor::Yellow, BubbleColor::Purple}));
    // No shot while the brush is under way.
    int moves = level->remainMove;
    fire(eng::Vec2(360.0f, 900.0f));
    EXPECT_EQ(level->remainMove, moves);
    eng::Node* bucket = eng::seekNodeByName(pick, "bucket5");
    ASSERT_NE(bucket, nullptr);
    ASSERT_TRUE(bucket->isVisible());
    tap(centreOf(bucket));
    ASSERT_TRUE(app->stepUntil([this] { return layer->preparedBooster == GamePlayLayer::NO_BOOSTER; }, 300));
    EXPECT_EQ(layer->currentBubble->getColor(), BubbleColor::Purple);
    EXPECT_EQ(findPopup<BoosterPickColorDialog>(), nullptr);
    fire(eng::Vec2(360.0f, 900.0f));
    EXPECT_EQ(level->remainMove, moves - 1);
}

TEST_F(LevelControlsTest, TheRocketLessonHoldsTheBoardUntilTheRocketIsFired) {
    GameData* data = GameData::getInstance();
    for (int number = 1; number < 6; ++number) data->onLevelPass(number, 100, 1);
    ASSERT_TRUE(openLevel(levelJson(SMALL_MAP), 6));
    ASSERT_TRUE(app->stepUntil([this] { return findPopup<TeachDlg>() != nullptr; }, 600));
    ASSERT_TRUE(tapButton(findPopup<TeachDlg>(), "btn_close"));
    ASSERT_TRUE(app->stepUntil([this] { return layer->teachBooster == 0; }, 120));
    eng::Node* rocketButton = layer->boosterButtons[0].getButton();
    EXPECT_NE(rocketButton->getChildByName("hint"), nullptr);
    EXPECT_NE(layer->effectLayer->getChildByName("backLayer"), nullptr);
    ASSERT_TRUE(waitForShot());
    int moves = level->remainMove;
    fire(eng::Vec2(360.0f, 900.0f));
    EXPECT_EQ(level->remainMove, moves);
    // The other boosters do not answer during the lesson.
    layer->boosterButtons[1].onPressed();
    EXPECT_EQ(layer->teachBooster, 0);
    layer->boosterButtons[0].onPressed();
    EXPECT_EQ(rocketButton->getChildByName("hint"), nullptr);
    EXPECT_EQ(layer->effectLayer->getChildByName("backLayer"), nullptr);
    ASSERT_TRUE(app->stepUntil([this] { return layer->missileNode != nullptr && layer->cannonReady; }, 120));
    fire(eng::Vec2(360.0f, 900.0f));
    EXPECT_EQ(layer->teachBooster, -1);
    EXPECT_EQ(layer->missileNode, nullptr);
}
