// A shot's flight and ripple are built from lists the board keeps from one shot to the next.
// A second shot fired while the first still flies must leave the first one's flight, ripple
// and holds alone.
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <string>
#include "board/Board.h"
#include "bubbles/BubbleSprite.h"
#include "bubbles/SpawnManager.h"
#include "core/GameState.h"
#include "engine/platform/HeadlessApp.h"
#include "support/BoardFixture.h"
#include "support/TestBubbles.h"

namespace {

constexpr float BUBBLE_SCALE = 0.8181818f;

class BoardShotLandingTest : public BoardFixture {
protected:
    BubbleSprite* loadedShot() {
        BubbleSprite* shot = SpawnManager::getInstance()->spawnBubbleSprite(BubbleType::Simple, BubbleColor::Green, board);
        shot->setPosition(host.cannonPos);
        shot->setScale(BUBBLE_SCALE);
        gameNode->addChild(shot, 5);
        return shot;
    }
    eng::Vec2 worldCentre(int x, int y) {
        return board->rootNode->convertToWorldSpace(board->getBubblePosUnderRoot(x, y, BubbleType::None));
    }
};

TEST_F(BoardShotLandingTest, ASecondShotFiredDuringTheFirstsFlightLeavesTheFirstsRippleAndHoldsAlone) {
    // A full red line 0; two green shots aimed under its left and right ends, the second fired
    // 5 frames after the first (both in the air, the first's ripple not yet started).
    registerTestBubbles(*SpawnManager::getInstance());
    std::string map;
    for (int x = 0; x < 11; ++x) map += (x ? "/" : "") + std::to_string(x) + "_0_11";
    board = makeBoard(levelJson(map));
    ASSERT_NE(board, nullptr);
    std::map<BubbleSprite*, eng::Vec2> home;
    std::map<BubbleSprite*, float> farthest;
    // How many times each was pushed out (away by more than half a unit, from home).
    std::map<BubbleSprite*, int> pushes;
    std::map<BubbleSprite*, bool> out;
    for (int x = 0; x < 11; ++x) {
        BubbleSprite* bubble = board->getBubble(x, 0);
        ASSERT_NE(bubble, nullptr);
        home[bubble] = bubble->getPosition();
        farthest[bubble] = 0.0f;
    }
    const eng::Vec2 leftTarget = worldCentre(1, 1);
    const eng::Vec2 rightTarget = worldCentre(8, 1);
    Board::ShotTrace left;
    Board::ShotTrace right;
    board->traceShot(leftTarget, left);
    board->traceShot(rightTarget, right);
    ASSERT_EQ(left.outcome, Board::ShotOutcome::Lands);
    ASSERT_EQ(right.outcome, Board::ShotOutcome::Lands);
    ASSERT_GE(std::abs(left.x - right.x), 4) << "the two ripples must not share a bubble";

    GameState::_state = GameState::FLYING;
    BubbleSprite* first = loadedShot();
    board->shootBubble(first, leftTarget);
    app->step(5);
    BubbleSprite* second = loadedShot();
    board->shootBubble(second, rightTarget);
    for (int frame = 0; frame < 300; ++frame) {
        app->step(1);
        for (auto& [bubble, far] : farthest) {
            const float away = (bubble->getPosition() - home[bubble]).length();
            far = std::max(far, away);
            if (!out[bubble] && away > 0.5f) ++pushes[bubble];
            out[bubble] = away > 0.5f ? true : away < 0.05f ? false : out[bubble];
        }
    }

    EXPECT_EQ(board->getBubble(left.x, left.y), first);
    EXPECT_EQ(board->getBubble(right.x, right.y), second);
    EXPECT_EQ(board->busyCount, 0);
    EXPECT_EQ(board->turnHolds.holdCount(), 0);
    // Each shot pushed the line-0 bubbles next to its own cell once, and no other bubble: a
    // ripple list left over from the first shot would push its bubbles again.
    int pushedBubbles = 0;
    for (const auto& [bubble, count] : pushes) {
        EXPECT_LE(count, 1);
        pushedBubbles += count > 0;
    }
    EXPECT_EQ(pushedBubbles, 4);
    // The two ripples ended alike
    // (the last wobble leaves 0.99 x 1.01 of the scale), and every bubble came home.
    BubbleSprite* leftPushed = board->getBubble(left.x, 0);
    BubbleSprite* rightPushed = board->getBubble(right.x, 0);
    EXPECT_GT(farthest[leftPushed], 1.0f);
    EXPECT_GT(farthest[rightPushed], 1.0f);
    for (BubbleSprite* bubble : {leftPushed, rightPushed}) {
        EXPECT_NEAR(bubble->getScaleX(), 0.99f * BUBBLE_SCALE, 1e-4f);
        EXPECT_NEAR(bubble->getScaleY(), 1.01f * BUBBLE_SCALE, 1e-4f);
    }
    for (const auto& [bubble, at] : home) EXPECT_LT((bubble->getPosition() - at).length(), 1e-3f);
}

}  // namespace
