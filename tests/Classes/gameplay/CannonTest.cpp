/*
 * Checks the cannon in a running level: swapping its two bubbles, filling it on the last move,
 * firing a booster, showing the moves left and losing when they run out. Those tests start a small
 * level through the shared fixture, act on the layer directly, step the headless app frame by
 * frame and then read the layer's state, with cannonReady telling when the cannon has settled. The
 * aiming line and the cannon's top need no level: they are built alone and compared with dot
 * counts and scales worked out by hand.
 */
#include "GamePlayFixture.h"
#include "board/Board.h"
#include "bubbles/BubbleSprite.h"
#include "bubbles/SpawnManager.h"
#include "data/AchievementManager.h"
#include "engine/events/KeyCode.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Director.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/storage/SettingsStore.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Text.h"
#include "gameplay/BatteryTop.h"
#include "gameplay/GamePlayLayer.h"
#include "core/GameState.h"
#include "gameplay/HintLine.h"
#include "level/Level.h"
#include "ui/ScaledLayer.h"

namespace {
// Six bubbles on the top line, in columns 0 to 2 and 8 to 10, which leaves the middle open for a
// shot straight up.
const char* const SMALL_MAP = "0_0_11/1_0_12/2_0_13/8_0_11/9_0_12/10_0_13";
}  // namespace

class CannonTest : public GamePlayFixture {};

TEST_F(CannonTest, SwitchExchangesTheBubblesButNotWhileAShotFlies) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    BubbleSprite* front = layer->currentBubble;
    BubbleSprite* back = layer->nextBubble;
    // The state is set by hand, so both answers of the swap can be checked without a real shot. A
    // refused swap leaves cannonReady true; an accepted one turns it false until both bubbles have
    // arrived.
    GameState::_state = GameState::FLYING;
    layer->switchCannonBubbles();
    EXPECT_TRUE(layer->cannonReady);
    GameState::_state = GameState::RESOLVING;
    layer->switchCannonBubbles();
    EXPECT_FALSE(layer->cannonReady);
    ASSERT_TRUE(app->stepUntil([this] { return layer->cannonReady; }, 30));
    EXPECT_EQ(layer->currentBubble, back);
    EXPECT_EQ(layer->nextBubble, front);
    EXPECT_NEAR(back->getPositionX(), layer->cannonPos.x, 0.5f);
    EXPECT_NEAR(back->getPositionY(), layer->cannonPos.y, 0.5f);
    EXPECT_NEAR(front->getPositionX(), layer->nextBubblePos.x, 0.5f);
    // The cannon shows its bubble at 1.1 times the board's 0.8181818, the waiting one at 0.7.
    EXPECT_NEAR(back->getScaleX(), 0.9f, 1e-4f);
    EXPECT_NEAR(front->getScaleX(), 0.7f, 1e-4f);
}

TEST_F(CannonTest, WithOneMoveLeftOnlyTheCannonIsFilled) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP, 1, 1)));
    EXPECT_NE(layer->currentBubble, nullptr);
    EXPECT_EQ(layer->nextBubble, nullptr);
    // With no waiting bubble there is nothing to exchange, so the call must leave the cannon ready
    // to fire its last shot.
    layer->switchCannonBubbles();
    EXPECT_TRUE(layer->cannonReady);
}

TEST_F(CannonTest, FiringTheArmedRocketReportsItsUseToTheQuests) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    // Quest kinds 7, 8 and 9: use the rocket, the rainbow ball, the brush ten times each.
    eng::SettingsStore::getInstance()->setStringForKey("quest1", "7,10,0,0,1");
    eng::SettingsStore::getInstance()->setStringForKey("quest2", "8,10,0,1,1");
    eng::SettingsStore::getInstance()->setStringForKey("quest3", "9,10,0,2,1");
    // Loading has to follow the three writes: it turns the stored strings into the tasks read
    // below, task 0 for the rocket and task 1 for the rainbow ball.
    AchievementManager::getInstance()->load();
    layer->prepareBooster(BoosterType::Missile);
    ASSERT_TRUE(app->stepUntil([this] { return layer->cannonReady && layer->missileNode; }, 30));
    // Arming is not a use: the rocket counts when it is fired.
    EXPECT_EQ(AchievementManager::getInstance()->getTask(0)->progress, 0);
    fire(eng::Vec2(360.0f, 900.0f));
    EXPECT_EQ(layer->preparedBooster, GamePlayLayer::NO_BOOSTER);
    EXPECT_EQ(AchievementManager::getInstance()->getTask(0)->progress, 1);
    // The rocket's use must count for its own quest only.
    EXPECT_EQ(AchievementManager::getInstance()->getTask(1)->progress, 0);
}

TEST_F(CannonTest, TheMoveCounterSitsOnTheCannonAndFollowsTheMoves) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    eng::ui::Text* count = layer->cannon.getCountLabel();
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getParent(), layer->cannon.getNode());
    EXPECT_EQ(count->getLocalZOrder(), Cannon::CHILD_Z_ORDER);
    fire(eng::Vec2(360.0f, 900.0f));
    // The expected text is read from the level after the shot, so the check holds whatever number
    // of moves the level began with.
    EXPECT_EQ(count->getString(), std::to_string(level->remainMove));
}

TEST_F(CannonTest, TheTestersKeySpendsEveryMoveAndLosesTheLevel) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    app->pressKey(static_cast<eng::KeyCode>(GamePlayLayer::KEY_LOSE_MOVES));
    EXPECT_EQ(level->remainMove, 0);
    // The board checks the end only when a turn ends: the shot already in the cannon ends one.
    app->step(10);
    // A levelResult of 0 means undecided, 1 a win and -1 a loss.
    EXPECT_EQ(layer->levelResult, 0);
    fire(eng::Vec2(360.0f, 900.0f));
    ASSERT_TRUE(waitForResult(600));
    EXPECT_EQ(layer->levelResult, -1);
}

TEST_F(CannonTest, ABodyLeavingTheScreenIsSweptAndUncounted) {
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    BubbleSprite* bubble =
        SpawnManager::getInstance()->spawnBubbleSprite(BubbleKind(BubbleType::Simple, BubbleColor::Red), layer->board);
    int before = level->score;
    layer->addBubbleOrFruit(bubble, eng::Vec2(360.0f, 900.0f), layer->board->bubbleScale, PhysicsTag::Bubble);
    EXPECT_EQ(layer->board->fallingBodyCount, 1);
    // Knocked out past the left edge (the body jumps with its node).
    bubble->setPosition(-40.0f, 600.0f);
    ASSERT_TRUE(app->stepUntil([this] { return layer->board->fallingBodyCount == 0; }, 600));
    EXPECT_TRUE(bubble->returned);
    EXPECT_EQ(level->score, before);
    // A few more frames show that the body is not swept a second time, which would take the count
    // below zero.
    app->step(5);
    EXPECT_EQ(layer->board->fallingBodyCount, 0);
}

class HintLineTest : public ::testing::Test {
protected:
    // Runs before the app member is destroyed, so the cached frames are let go while the engine is
    // still there.
    void TearDown() override { eng::SpriteFrameCache::destroyInstance(); }
    eng::HeadlessApp app;
};

TEST_F(HintLineTest, DotsEndAtTheFirstPointAndTheReboundDependsOnLongAim) {
    struct Case {
        bool longAim;
        int reboundDots;
    };
    // Main line: 95 units long: 3 whole gaps and a remainder, so 4 dots, the first pulled back.
    const Case cases[] = {{false, 2}, {true, 5}};
    for (const Case& c : cases) {
        HintLine* line = HintLine::create();
        ASSERT_TRUE(line->initWithColor(BubbleColor::Blue, 600.0f, c.longAim));
        eng::Vec2 from(360.0f, 160.0f);
        eng::Vec2 to(360.0f, 255.0f);
        line->show(from, to, true, to + eng::Vec2(150.0f, 0.0f));
        EXPECT_TRUE(line->isVisible());
        EXPECT_EQ(HintLine::getVisibleDotCount(line->getMainLine()), 4);
        // The line runs from y = 160 to 255. Starting 25 lower, at 135, makes it 120 long, which
        // is four even steps of 30 ending exactly at the first point.
        EXPECT_NEAR(line->getMainLine()->getPositionY(), 160.0f - 25.0f, 1e-3f);
        EXPECT_TRUE(line->getReboundLine()->isVisible());
        // The rebound is 150 long: at the same step of 30 the long aim shows all 5 dots, the short
        // one stops at 2.
        EXPECT_EQ(HintLine::getVisibleDotCount(line->getReboundLine()), c.reboundDots) << c.longAim;
        // The same line is shown again without a rebound, so the dots left from the call before
        // must be hidden.
        line->show(from, to, false, to);
        EXPECT_FALSE(line->getReboundLine()->isVisible());
        line->hide();
        EXPECT_FALSE(line->isVisible());
    }
}

TEST(BatteryTopTest, OnATallerScreenOnlyTheBaseIsAdaptedToTheScreen) {
    // The scaling values outlive a single app. They are cleared here so that the tall screen is
    // measured afresh, and again at the end so that later tests do not inherit it.
    pro::ScaledLayer::resetValues();
    {
        eng::HeadlessApp app(eng::Size(720, 1560));
        BatteryTop* top = BatteryTop::create();
        ASSERT_NE(top, nullptr);
        const float rate = 1560.0f / 1280.0f;
        EXPECT_NEAR(top->getBase()->getScaleX(), 0.8f, 1e-5f);
        // The rate is 1560 / 1280 = 1.21875, so the base is squeezed to about 0.656 in height
        // while the barrel keeps 0.8 both ways.
        EXPECT_NEAR(top->getBase()->getScaleY(), 0.8f / rate, 1e-5f);
        EXPECT_NEAR(top->getBarrel()->getScaleX(), 0.8f, 1e-5f);
        EXPECT_NEAR(top->getBarrel()->getScaleY(), 0.8f, 1e-5f);
        eng::SpriteFrameCache::destroyInstance();
    }
    pro::ScaledLayer::resetValues();
}
