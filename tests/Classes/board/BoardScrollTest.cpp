/*
 * Checks how a board moves against the cannon and which bubbles it removes when it cannot move.
 * Ordinary levels scroll until their lowest line has the wanted distance from the cannon, while
 * swing levels (mode 3) stay at their height and cull bubbles instead. The tests start a movement
 * with startLevel, doScrolling or removeHitWallBubbles, step the app until it is over, and then
 * compare the board's position, the scroll marker, busyCount and the calls the fake host has
 * recorded.
 */
#include <gtest/gtest.h>
#include "board/Board.h"
#include "bubbles/BubbleSprite.h"
#include "bubbles/SpawnManager.h"
#include "core/PhysicsTag.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Director.h"
#include "support/BoardFixture.h"
#include "support/TestBubbles.h"

namespace {

constexpr float R = Board::RADIUS;
constexpr float H = Board::LINE_HEIGHT;
constexpr float CANNON_Y = 160.0f;  // the fake host's cannon

// How far the board must rise for its lowest line `last` to sit `margin` above the cannon.
float deltaFor(int last, float margin) { return CANNON_Y + margin - (1195.0f - (R + H * last)); }

class BoardScrollTest : public BoardFixture {
protected:
    Board* boardWith(const std::string& map, int mode = 1) {
        registerTestBubbles(*SpawnManager::getInstance());
        Board* made = makeBoard(levelJson(map, mode));
        EXPECT_NE(made, nullptr);
        return made;
    }
    // Puts a bubble straight into a cell without a shot, so no landing, match or scroll follows.
    // The board reacts only when the test calls it.
    BubbleSprite* place(int x, int y, BubbleType type = BubbleType::Simple) {
        BubbleSprite* bubble = SpawnManager::getInstance()->spawnBubbleSprite(type, BubbleColor::Red, board);
        board->addBubble(bubble, x, y);
        return bubble;
    }
    void settleScroll() {
        EXPECT_TRUE(app->stepUntil([this] { return !board->isScrolling; }, 600));
    }
};

TEST_F(BoardScrollTest, WallsAreStaticBoxesWithTheirMasks) {
    boardWith("0_0_11");
    struct Case {
        const char* name;
        eng::Vec2 position;
        eng::Size size;
        eng::Vec2 offset;
    };
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    const Case cases[] = {
        {"left wall", {-15, 0}, {35, window.height * 200}, {-10, 0}},
        {"right wall", {710, 0}, {35, window.height * 200}, {10, 0}},
        {"top wall", {360, 1200}, {window.width, 10}, {0, 5}},
    };
    for (const Case& c : cases) {
        // The label is also the name the wall node is looked up by, so it cannot be reworded
        // freely.
        SCOPED_TRACE(c.name);
        eng::Node* wall = host.physicsParent->getChildByName(c.name);
        ASSERT_NE(wall, nullptr);
        EXPECT_EQ(wall->getPosition(), c.position);
        eng::PhysicsBody* body = wall->getPhysicsBody();
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->isDynamic());
        EXPECT_EQ(body->getTag(), static_cast<int>(PhysicsTag::Wall));
        EXPECT_EQ(body->getCategoryBitmask(), 8);
        // 6 is 2 + 4. The walls' own category 8 is not in it, so walls are not set to collide with
        // one another.
        EXPECT_EQ(body->getCollisionBitmask(), 6);
        EXPECT_EQ(body->getContactTestBitmask(), 0);
        ASSERT_EQ(body->getShapes().size(), 1u);
        EXPECT_EQ(body->getShapes()[0].size, c.size);
        EXPECT_EQ(body->getShapes()[0].offset, c.offset);
    }
    ASSERT_NE(board->scrollMarkerNode, nullptr);
    EXPECT_EQ(board->scrollMarkerNode->getParent(), host.physicsParent.get());
    EXPECT_EQ(board->scrollMarkerNode->getPosition(), eng::Vec2(360, 1200));
}

TEST_F(BoardScrollTest, OpeningScrollPutsTheLowestLine380AboveTheCannon) {
    boardWith("0_0_11/3_12_12");
    const float delta = deltaFor(12, 380);
    // The delta works out as R + 12H - 655, from 160 + 380 - 1195. Were it not positive, there
    // would be no opening scroll and the timing below would test nothing.
    ASSERT_GT(delta, 0.0f);
    board->startLevel();
    EXPECT_TRUE(board->isScrolling);
    EXPECT_EQ(host.countOf("showBottomBar"), 0);
    // delta / 800 s, then the bar.
    app->step(static_cast<int>(delta / 800.0f * 60.0f) - 1);
    // The step count is cut to whole frames and then reduced by one, so the scroll must still be
    // running. A delta of 80, for example, takes 0.1 s or 6 frames, and 5 would be stepped.
    EXPECT_TRUE(board->isScrolling);
    settleScroll();
    EXPECT_NEAR(board->getPositionY(), delta, 1e-3);
    EXPECT_NEAR(board->scrollMarkerNode->getPositionY(), 1200 + delta, 1e-3);
    EXPECT_EQ(host.countOf("showBottomBar"), 1);
}

TEST_F(BoardScrollTest, NoOpeningScrollStillShowsTheBottomBar) {
    boardWith("0_0_11/3_2_12");
    board->startLevel();
    EXPECT_FALSE(board->isScrolling);
    EXPECT_EQ(board->getPositionY(), 0.0f);
    EXPECT_EQ(host.countOf("showBottomBar"), 1);
}

TEST_F(BoardScrollTest, TurnScrollNeverGoesBelowTheStartHeight) {
    boardWith("0_0_11/3_12_12");
    board->startLevel();
    settleScroll();
    // The lowest line goes from 12 to 2, which asks for a height below 0. The board comes down
    // only as far as its start height, and the marker returns to 1200 with it.
    board->removeBubble(board->getBubble(3, 12), false);
    place(3, 2);
    board->doScrolling();
    EXPECT_TRUE(board->isScrolling);
    settleScroll();
    EXPECT_NEAR(board->getPositionY(), 0.0f, 1e-3);
    EXPECT_NEAR(board->scrollMarkerNode->getPositionY(), 1200.0f, 1e-3);
}

TEST_F(BoardScrollTest, TurnScrollFollowsANewLowestLineAndIgnoresTinyRequests) {
    boardWith("0_0_11/3_12_12");
    board->startLevel();
    settleScroll();
    place(4, 14);
    board->doScrolling();
    settleScroll();
    EXPECT_NEAR(board->getPositionY(), deltaFor(14, 380), 1e-2);
    // 0.05 units short of the target: nothing moves.
    board->setPositionY(deltaFor(14, 380) - 0.05f);
    board->doScrolling();
    EXPECT_FALSE(board->isScrolling);
    // The flag alone would not show an action that was started all the same.
    EXPECT_EQ(board->getNumberOfRunningActions(), 0u);
}

TEST_F(BoardScrollTest, SwingModeCullsOnlyALineCloserThan300) {
    struct Case {
        int lowest;
        bool culled;
    };
    const Case cases[] = {{12, false}, {13, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lowest);
        // Each case needs a new fixture, because the host's recorded calls and the board's
        // busyCount are compared with absolute numbers.
        TearDown();
        SetUp();
        boardWith("5_0_80/5_1_11", 3);
        for (int y = 2; y <= c.lowest; ++y) place(4, y);
        place(6, c.lowest);
        ASSERT_EQ(deltaFor(c.lowest, 300) > 0.0f, c.culled);
        board->doScrolling();
        EXPECT_EQ(board->getPositionY(), 0.0f);
        EXPECT_FALSE(board->isScrolling);
        // Two bubbles leave the lowest line but the count is 1, so the cull holds the turn once
        // for the whole line. It is released within the next ten frames.
        EXPECT_EQ(board->busyCount, c.culled ? 1 : 0);
        app->step(10);
        EXPECT_EQ(board->busyCount, 0);
        EXPECT_EQ(board->hasBubble(4, c.lowest), !c.culled);
        EXPECT_EQ(board->hasBubble(6, c.lowest), !c.culled);
        EXPECT_TRUE(board->hasBubble(4, c.lowest - 1));
        EXPECT_EQ(host.countOf("showScoreLabel"), 0);
    }
}

TEST_F(BoardScrollTest, WallCullTakesTheSwungSideButNeverTheChomper) {
    boardWith("5_0_80/5_1_11", 3);
    place(-1, 2);
    place(-1, 4, BubbleType::SpiderWhite);
    place(11, 2);
    place(5, 2);
    // True takes the left side: column -1 lies outside the field, whose even lines run from 0 to
    // 10. The SpiderWhite stands just as far out and stays; column 11 waits for the call with
    // false.
    board->removeHitWallBubbles(true);
    app->step(10);
    EXPECT_FALSE(board->hasBubble(-1, 2));
    EXPECT_TRUE(board->hasBubble(-1, 4));
    EXPECT_TRUE(board->hasBubble(11, 2));
    EXPECT_TRUE(board->hasBubble(5, 2));
    board->removeHitWallBubbles(false);
    app->step(10);
    EXPECT_FALSE(board->hasBubble(11, 2));
    EXPECT_TRUE(board->hasBubble(5, 2));
    EXPECT_TRUE(board->hasBubble(5, 0));
    EXPECT_EQ(board->busyCount, 0);
    EXPECT_EQ(host.countOf("showScoreLabel"), 0);
}

TEST_F(BoardScrollTest, SwingRunsForeverAndCullsAtEachExtreme) {
    boardWith("5_0_80/5_1_11", 3);
    place(10, 2);
    place(0, 2);
    board->startLevel();
    EXPECT_FALSE(board->isScrolling);
    // -8 degrees swings the hanging bubbles right: the rightmost cell passes the right wall.
    app->step(91);
    EXPECT_NEAR(board->rootNode->getRotation(), -8.0f, 0.2f);
    // The removal needs a few frames after the extreme is reached. Only the side that swung
    // outward loses its bubble; (0, 2) stays until the board has swung the other way.
    app->step(10);
    EXPECT_FALSE(board->hasBubble(10, 2));
    EXPECT_TRUE(board->hasBubble(0, 2));
    app->step(180);
    EXPECT_NEAR(board->rootNode->getRotation(), 8.0f, 0.2f);
    app->step(10);
    EXPECT_FALSE(board->hasBubble(0, 2));
    EXPECT_TRUE(board->hasBubble(5, 0));
}

}  // namespace
