/*
 * Plays short stretches of a level through simulated touches and checks what the layer, the board,
 * the move count and the player data hold afterwards. Each test uses the same two-line map; all
 * but the first go through startLevel, so the cannon is loaded before they touch anything. A shot
 * is recognised by remainMove falling by one, and refused input by that count staying as it was.
 */
#include "GamePlayFixture.h"
#include "board/Board.h"
#include "bubbles/BubbleSprite.h"
#include "data/GameData.h"
#include "engine/platform/HeadlessApp.h"
#include "gameplay/GamePlayLayer.h"
#include "core/GameState.h"
#include "level/Level.h"

namespace {
// Two full lines of red, green and blue, far above the cannon.
const char* const THREE_COLOR_MAP =
    "0_0_11/1_0_11/2_0_11/3_0_12/4_0_12/5_0_12/6_0_12/7_0_13/8_0_13/9_0_13/10_0_13/"
    "0_1_12/1_1_12/2_1_12/3_1_13/4_1_13/5_1_13/6_1_11/7_1_11/8_1_11/9_1_11";
}  // namespace

class GamePlayLayerTest : public GamePlayFixture {};

TEST_F(GamePlayLayerTest, StartOfPlaySpendsALifeAndWaitsForAShot) {
    // openLevel is used instead of startLevel because the frames before play begins are what this
    // test measures.
    ASSERT_TRUE(openLevel(levelJson(THREE_COLOR_MAP)));
    int lives = GameData::getInstance()->getEnergy();
    EXPECT_EQ(GameState::_state, 0);
    // The loading cover opens for 1 s, then the goal banner starts play 1.3 s after it is built.
    app->step(60 + 70);
    EXPECT_EQ(GameState::_state, 0);
    // 1 s and 1.3 s make 138 frames at 60 a second. The state must still be 0 after 130 and must
    // have changed by 150.
    ASSERT_TRUE(app->stepUntil([] { return GameState::_state != 0; }, 20));
    EXPECT_EQ(GameState::_state, GameState::STARTING);
    EXPECT_EQ(GameData::getInstance()->getEnergy(), lives - 1);
    ASSERT_TRUE(waitForShot());
    EXPECT_EQ(GameState::_state, GameState::WAITING);
    ASSERT_NE(layer->currentBubble, nullptr);
    ASSERT_NE(layer->nextBubble, nullptr);
    EXPECT_TRUE(layer->currentBubble->isVisible());
    EXPECT_TRUE(layer->cannon.getNode()->isVisible());
    EXPECT_EQ(layer->currentBubble->getPosition(), layer->cannonPos);
    EXPECT_EQ(layer->nextBubble->getPosition(), layer->nextBubblePos);
}

TEST_F(GamePlayLayerTest, OneShotSpendsAMoveFliesLandsAndReturnsToWaiting) {
    ASSERT_TRUE(startLevel(levelJson(THREE_COLOR_MAP)));
    // Both bubbles are remembered before the shot, since the layer refills its two slots
    // afterwards.
    BubbleSprite* shot = layer->currentBubble;
    BubbleSprite* waiting = layer->nextBubble;
    int moves = level->remainMove;
    int onBoard = layer->board->getBubbleCount();
    fire(eng::Vec2(360.0f, 900.0f));
    // Only the three frames of fire() have run, so the move is paid on release and does not wait
    // for the bubble to land.
    EXPECT_EQ(level->remainMove, moves - 1);
    EXPECT_NE(layer->currentBubble, shot);
    EXPECT_EQ(shot->board, layer->board);
    // The waiting bubble moves into the cannon and a new one takes its place.
    ASSERT_TRUE(app->stepUntil([this, waiting] { return layer->currentBubble == waiting; }, 60));
    EXPECT_NE(layer->nextBubble, nullptr);
    ASSERT_TRUE(waitForShot());
    EXPECT_EQ(GameState::_state, GameState::WAITING);
    // The bubble landed (or burst with its group): the board is not what it was.
    EXPECT_NE(layer->board->getBubbleCount(), onBoard);
}

TEST_F(GamePlayLayerTest, PressesTooLowOrTooFarSidewaysDoNotFire) {
    ASSERT_TRUE(startLevel(levelJson(THREE_COLOR_MAP)));
    int moves = level->remainMove;
    struct Case {
        const char* what;
        eng::Vec2 at;
    };
    // Each press breaks one limit. The second is 24 units up but only about 76 degrees to the side
    // (100 / 24), so its height alone rules it out; the third is high enough at 40 but lies about
    // 83 degrees over (340 / 40).
    const Case cases[] = {
        {"below the cannon line", layer->cannonPos + eng::Vec2(0.0f, 10.0f)},
        {"just under 25 units above", layer->cannonPos + eng::Vec2(100.0f, 24.0f)},
        {"more than 80 degrees to the side", layer->cannonPos + eng::Vec2(340.0f, 40.0f)},
    };
    for (const Case& c : cases) {
        fire(c.at);
        // Half a second of frames gives a late shot time to show up in the move count.
        app->step(30);
        EXPECT_EQ(level->remainMove, moves) << c.what;
        EXPECT_EQ(GameState::_state, GameState::WAITING) << c.what;
        EXPECT_FALSE(layer->touchActive) << c.what;
    }
}

TEST_F(GamePlayLayerTest, DraggingIntoAnInvalidAimReleasesTheBarrel) {
    ASSERT_TRUE(startLevel(levelJson(THREE_COLOR_MAP)));
    int moves = level->remainMove;
    app->touchDown(eng::Vec2(500.0f, 900.0f));
    app->step();
    EXPECT_TRUE(layer->aimShown);
    EXPECT_NE(layer->activeHintLine, nullptr);
    // Five units above the cannon is too low to aim, so the drag must take down the hint line that
    // the valid press put up.
    app->touchMove(layer->cannonPos + eng::Vec2(200.0f, 5.0f));
    app->step();
    EXPECT_FALSE(layer->aimShown);
    EXPECT_EQ(layer->activeHintLine, nullptr);
    app->touchUp(layer->cannonPos + eng::Vec2(200.0f, 5.0f));
    app->step(10);
    EXPECT_EQ(level->remainMove, moves);
}

TEST_F(GamePlayLayerTest, OnlyOneFingerIsTracked) {
    ASSERT_TRUE(startLevel(levelJson(THREE_COLOR_MAP)));
    int moves = level->remainMove;
    app->touchDown(eng::Vec2(300.0f, 900.0f), 0);
    app->touchDown(eng::Vec2(400.0f, 900.0f), 1);
    app->step();
    // Lifting the second finger must neither fire nor end the first finger's aim, which still has
    // to fire when it is lifted below.
    app->touchUp(eng::Vec2(400.0f, 900.0f), 1);
    app->step();
    EXPECT_EQ(level->remainMove, moves);
    app->touchUp(eng::Vec2(300.0f, 900.0f), 0);
    app->step();
    EXPECT_EQ(level->remainMove, moves - 1);
}

TEST_F(GamePlayLayerTest, RunningOutOfMovesLosesTheLevel) {
    ASSERT_TRUE(startLevel(levelJson(THREE_COLOR_MAP, 1, 2)));
    int streakBefore = GameData::getInstance()->getCurWinStreak();
    // The level is built with two moves, so two shots use them up; the loop ends early if a result
    // comes first. The wait after the last shot may end on the out-of-moves offer, which
    // waitForResult then closes.
    for (int i = 0; i < 2 && layer->levelResult == 0; ++i) {
        fire(eng::Vec2(360.0f, 900.0f));
        waitForShot();
    }
    ASSERT_TRUE(waitForResult(600));
    // A loss is -1, while 0 means that nothing is decided yet.
    EXPECT_EQ(layer->levelResult, -1);
    EXPECT_TRUE(GameState::_isPaused);
    EXPECT_FALSE(GameState::_isEnded);
    EXPECT_EQ(level->remainMove, 0);
    // A loss takes one from the streak but never below zero: 3 becomes 2, and 0 stays 0.
    EXPECT_EQ(GameData::getInstance()->getCurWinStreak(), std::max(streakBefore - 1, 0));
    EXPECT_EQ(GameData::getInstance()->getLevelStar(LEVEL_NUMBER), 0);
}
