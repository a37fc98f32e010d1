#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include "board/Board.h"
#include "bubbles/BubbleSprite.h"
#include "bubbles/SpawnManager.h"
#include "core/Math.h"
#include "core/GameState.h"
#include "engine/files/FileUtils.h"
#include "support/BoardFixture.h"
#include "support/TestBubbles.h"

namespace {
constexpr float R = Board::RADIUS;
constexpr float TOP_LINE_Y = Board::TOP_HEIGHT - R;  // centre line of line 0 (board at rest)
constexpr int MAX_FRAMES = 600;

// A bubble that swallows shots and records the hits it gets.
class SwallowBubble : public TestBubble {
public:
    static std::vector<std::pair<BubbleSprite*, bool>> hits;
    static BubbleSprite* createInstance() {
        auto* bubble = new SwallowBubble();
        bubble->init();
        bubble->autorelease();
        return bubble;
    }
    bool isBulletSwallow() const override { return true; }
    bool onHit(BubbleSprite* shot, bool direct) override {
        hits.emplace_back(shot, direct);
        return true;
    }
};
std::vector<std::pair<BubbleSprite*, bool>> SwallowBubble::hits;

void expectNear(const eng::Vec2& actual, const eng::Vec2& expected, float tolerance = 0.05f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}
}  // namespace

class BoardShotTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        registerTestBubbles(*SpawnManager::getInstance());
        SwallowBubble::hits.clear();
    }

    Board* make(const std::string& map, int mode = 1, const std::string& overlap = "") {
        Board* made = makeBoard(levelJson(map, mode, overlap));
        EXPECT_NE(made, nullptr);
        return made;
    }

    // The cannon bubble, in world-aligned coordinates beside the board, as the layer fires it.
    BubbleSprite* makeShot(BubbleColor color = BubbleColor::Red) {
        BubbleSprite* shot = SpawnManager::getInstance()->spawnBubbleSprite(BubbleType::Simple, color, board);
        shot->setPosition(host.cannonPos);
        shot->setScale(Board::BUBBLE_SCALE);
        gameNode->addChild(shot, 5);
        return shot;
    }

    eng::Vec2 aim(float angle) const { return host.cannonPos + Math::getVector(angle) * 100.0f; }

    void fire(BubbleSprite* shot, float angle) {
        GameState::_state = GameState::FLYING;
        board->shootBubble(shot, aim(angle));
    }

    bool stepUntilResolving() {
        return app->stepUntil([] { return GameState::_state == GameState::RESOLVING; }, MAX_FRAMES);
    }

    eng::Vec2 cellWorld(int x, int y) const {
        return board->rootNode->convertToWorldSpace(board->getBubblePosUnderRoot(x, y, BubbleType::None));
    }
};

TEST_F(BoardShotTest, StraightUpIntoAnEmptyColumnStopsAtTheTopLineWithoutRipple) {
    make("0_0_12");
    BubbleSprite* shot = makeShot();
    Board::ShotTrace trace;
    board->traceShotAtAngle(0.0f, trace);
    EXPECT_EQ(trace.outcome, Board::ShotOutcome::Lands);
    EXPECT_TRUE(trace.reachedTop);
    EXPECT_EQ(trace.hit, nullptr);
    ASSERT_EQ(trace.path.count, 2);
    expectNear(trace.hitPoint, eng::Vec2(360.0f, TOP_LINE_Y));
    // 360 is the centre of cell 5 of line 0.
    EXPECT_EQ(trace.x, 5);
    EXPECT_EQ(trace.y, 0);

    fire(shot, 0.0f);
    EXPECT_EQ(board->busyCount, 1);  // no ripple: only the shot
    ASSERT_TRUE(stepUntilResolving());
    EXPECT_EQ(board->getBubble(5, 0), shot);
    EXPECT_TRUE(shot->activated);
    EXPECT_EQ(board->busyCount, 0);
    // No recoil movement at the top: the squash ends exactly on the cell centre.
    expectNear(shot->getPosition(), board->getBubblePosUnderRoot(5, 0, BubbleType::Simple), 0.01f);
    EXPECT_FLOAT_EQ(shot->getScaleX(), Board::BUBBLE_SCALE);
}

TEST_F(BoardShotTest, LandingCellIsTheNearestFreeNeighbourWithLowerDirectionOnTies) {
    struct Case {
        const char* name;
        const char* map;
        float angle;
        int x, y;
    };
    // A shot meeting the bubble of (5, 0) a little right or left of its centre sticks in the
    // lower cell on that side.
    const Case cases[] = {
        {"slightly right", "5_0_12", 1.0f, 5, 1},
        {"slightly left", "5_0_12", -1.0f, 4, 1},
        // The lower bubble is met first, and the cell under the contact point wins.
        {"lower bubble met first", "5_0_12/4_1_13", 0.0f, 5, 2},
        {"odd line below", "5_0_12/5_1_13", 0.0f, 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make(c.map);
        Board::ShotTrace trace;
        board->traceShotAtAngle(c.angle, trace);
        EXPECT_EQ(trace.outcome, Board::ShotOutcome::Lands);
        EXPECT_FALSE(trace.reachedTop);
        EXPECT_NE(trace.hit, nullptr);
        EXPECT_EQ(trace.x, c.x);
        EXPECT_EQ(trace.y, c.y);
        expectNear(trace.cellCentre, cellWorld(c.x, c.y), 0.001f);
        board->removeFromParent();
    }
}

TEST_F(BoardShotTest, TopLineTieKeepsTheLowerCell) {
    make("0_0_12");
    const eng::Vec2 a = cellWorld(5, 0);
    const eng::Vec2 b = cellWorld(6, 0);
    const eng::Vec2 between = (a + b) * 0.5f;
    // Only a point exactly as far from both (in floats) tests the tie.
    ASSERT_EQ((a - between).lengthSquared(), (b - between).lengthSquared());
    int x = -1;
    int y = -1;
    eng::Vec2 centre;
    ASSERT_TRUE(board->getTargetPos(nullptr, between, x, y, centre));
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 0);
    // A hair to the right, cell 6 is nearer.
    ASSERT_TRUE(board->getTargetPos(nullptr, between + eng::Vec2(0.01f, 0.0f), x, y, centre));
    EXPECT_EQ(x, 6);
}

TEST_F(BoardShotTest, NeighbourCellTieKeepsTheLowerDirection) {
    // Straight under the bubble of (5, 1) its lower-left (direction 4) and lower-right
    // (direction 5) cells are equally far; their centres sit at the x of (5, 0) and (6, 0).
    make("5_1_12");
    BubbleSprite* hit = board->getBubble(5, 1);
    const eng::Vec2 a = cellWorld(5, 2);
    const eng::Vec2 b = cellWorld(6, 2);
    const eng::Vec2 between = (a + b) * 0.5f;
    ASSERT_EQ((a - between).lengthSquared(), (b - between).lengthSquared());
    int x = -1;
    int y = -1;
    eng::Vec2 centre;
    ASSERT_TRUE(board->getTargetPos(hit, between, x, y, centre));
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 2);
    ASSERT_TRUE(board->getTargetPos(hit, between + eng::Vec2(0.01f, 0.0f), x, y, centre));
    EXPECT_EQ(x, 6);
}

TEST_F(BoardShotTest, EqualPathParametersKeepTheBubbleEarlierInIterationOrder) {
    // Two sprites set mirror-wise about an exactly vertical path meet it at the same parameter;
    // (4, 3) comes before (6, 3) in the board's order wherever the two stand.
    for (float leftX : {-20.0f, 20.0f}) {
        SCOPED_TRACE(leftX);
        make("4_3_12/6_3_13");
        BubbleSprite* first = board->getBubble(4, 3);
        BubbleSprite* second = board->getBubble(6, 3);
        first->setPositionX(leftX);
        second->setPositionX(-leftX);
        Board::ShotTrace trace;
        board->traceShot(host.cannonPos + eng::Vec2(0.0f, 100.0f), trace);
        EXPECT_EQ(trace.hit, first);
        board->removeFromParent();
    }
}

TEST_F(BoardShotTest, NoFreeCellAroundTheHitBubbleGivesNoTarget) {
    // Cell (0, 0) has only two neighbour cells inside the field, both taken.
    make("0_0_12/1_0_12/0_1_12");
    BubbleSprite* corner = board->getBubble(0, 0);
    int x = -1;
    int y = -1;
    eng::Vec2 centre;
    EXPECT_FALSE(board->getTargetPos(corner, cellWorld(0, 0), x, y, centre));
    EXPECT_FALSE(board->isValidTargetPos(1, 0));
    EXPECT_FALSE(board->isValidTargetPos(0, -1));
    EXPECT_FALSE(board->isValidTargetPos(10, 1));           // odd lines have no cell 10
    EXPECT_TRUE(board->isValidTargetPos(2, 0));
    EXPECT_TRUE(board->isValidTargetPos(0, board->lastCol + 1));
    EXPECT_FALSE(board->isValidTargetPos(0, board->lastCol + 2));
}

TEST_F(BoardShotTest, SideWallsMirrorThePath) {
    // Going up at 60 degrees the path crosses the field 654.5 units wide every 377.9 units of
    // height: walls at y 348.95, 726.84 and 1104.74, then the top line.
    const float firstY = 160.0f + (Board::RIGHT_LIMIT_X - 360.0f) / std::tan(60.0f * Math::PI / 180.0f);
    const float rise = (Board::RIGHT_LIMIT_X - Board::LEFT_LIMIT_X) / std::tan(60.0f * Math::PI / 180.0f);
    for (float angle : {60.0f, -60.0f}) {
        SCOPED_TRACE(angle);
        make("5_0_12");
        const bool right = angle > 0.0f;
        const float nearWall = right ? Board::RIGHT_LIMIT_X : Board::LEFT_LIMIT_X;
        const float farWall = right ? Board::LEFT_LIMIT_X : Board::RIGHT_LIMIT_X;
        Board::ShotTrace trace;
        board->traceShotAtAngle(angle, trace);
        ASSERT_EQ(trace.path.count, 5);
        expectNear(trace.path[0], host.cannonPos);
        expectNear(trace.path[1], eng::Vec2(nearWall, firstY));
        expectNear(trace.path[2], eng::Vec2(farWall, firstY + rise));
        expectNear(trace.path[3], eng::Vec2(nearWall, firstY + 2.0f * rise));
        EXPECT_TRUE(trace.reachedTop);
        // After the third wall the path rises 57.5 more units to the top line, 99.7 inward.
        const float inward = (TOP_LINE_Y - firstY - 2.0f * rise) * std::tan(60.0f * Math::PI / 180.0f);
        expectNear(trace.hitPoint, eng::Vec2(right ? nearWall - inward : nearWall + inward, TOP_LINE_Y), 0.1f);
        EXPECT_EQ(trace.x, right ? 8 : 2);
        board->removeFromParent();
    }
}

TEST_F(BoardShotTest, FlightFollowsThePathAndEndsOnTheCell) {
    make("5_0_12");
    BubbleSprite* shot = makeShot();
    Board::ShotTrace trace;
    board->traceShotAtAngle(60.0f, trace);
    fire(shot, 60.0f);
    // The flight turns at the wall: it comes within one frame's travel (40 units) of it, never past.
    float rightmost = 0.0f;
    for (int i = 0; i < MAX_FRAMES && GameState::_state != GameState::RESOLVING; ++i) {
        app->step();
        rightmost = std::max(rightmost, shot->getPositionX());
    }
    EXPECT_EQ(GameState::_state, GameState::RESOLVING);
    EXPECT_LE(rightmost, Board::RIGHT_LIMIT_X + 0.01f);
    EXPECT_GT(rightmost, Board::RIGHT_LIMIT_X - 40.0f);
    EXPECT_EQ(board->getBubble(trace.x, trace.y), shot);
    expectNear(shot->getPosition(), board->getBubblePosUnderRoot(trace.x, trace.y, BubbleType::Simple), 0.01f);
}

TEST_F(BoardShotTest, BottomExitSpendsTheShotAndHandsOverTheTurn) {
    // In a weasel level the top is a wall too: straight up, the shot comes straight back down.
    make("0_0_12", 4);
    BubbleSprite* shot = makeShot();
    Board::ShotTrace trace;
    board->traceShotAtAngle(0.0f, trace);
    EXPECT_EQ(trace.outcome, Board::ShotOutcome::Leaves);
    EXPECT_FALSE(trace.reachedTop);
    ASSERT_EQ(trace.path.count, 3);
    expectNear(trace.path[1], eng::Vec2(360.0f, TOP_LINE_Y));
    expectNear(trace.path[2], eng::Vec2(360.0f, 0.0f));

    board->turnTotal = 500;
    board->newTurnDone = true;
    fire(shot, 0.0f);
    EXPECT_EQ(board->busyCount, 0);
    ASSERT_TRUE(stepUntilResolving());
    EXPECT_TRUE(shot->returned);
    EXPECT_EQ(shot->getParent(), nullptr);
    EXPECT_EQ(board->turnTotal, 0);
    EXPECT_FALSE(board->newTurnDone);
    EXPECT_EQ(board->getBubbleCount(), 1);
}

TEST_F(BoardShotTest, InSwingModeTheTopIsAWallToo) {
    make("0_0_80", 3);
    ASSERT_TRUE(board->isSwingMode);
    Board::ShotTrace trace;
    board->traceShot(host.cannonPos + eng::Vec2(0.0f, 100.0f), trace);
    EXPECT_EQ(trace.outcome, Board::ShotOutcome::Leaves);
    EXPECT_FALSE(trace.reachedTop);
    ASSERT_EQ(trace.path.count, 3);
    expectNear(trace.path[1], eng::Vec2(360.0f, TOP_LINE_Y));
    expectNear(trace.path[2], eng::Vec2(360.0f, 0.0f));
}

TEST_F(BoardShotTest, NearHorizontalAimLeavesInsteadOfBouncingForEver) {
    make("0_0_12");
    Board::ShotTrace trace;
    board->traceShotAtAngle(90.0f, trace);
    EXPECT_EQ(trace.outcome, Board::ShotOutcome::Leaves);
    Board::ShotTrace still;
    board->traceShot(host.cannonPos, still);  // no direction at all
    EXPECT_EQ(still.outcome, Board::ShotOutcome::Leaves);
}

TEST_F(BoardShotTest, SwallowingBubbleTakesTheShotWithoutRipple) {
    SpawnManager::getInstance()->registerBubbleClass(BubbleType::Frog, &SwallowBubble::createInstance);
    make("5_0_110/6_0_12");
    BubbleSprite* swallower = board->getBubble(5, 0);
    BubbleSprite* shot = makeShot();
    fire(shot, -1.0f);
    EXPECT_EQ(board->busyCount, 0);
    const eng::Vec2 neighborStart = board->getBubble(6, 0)->getPosition();
    ASSERT_TRUE(stepUntilResolving());
    ASSERT_EQ(SwallowBubble::hits.size(), 1u);
    EXPECT_EQ(SwallowBubble::hits[0].first, shot);
    EXPECT_TRUE(SwallowBubble::hits[0].second);
    EXPECT_EQ(board->getBubble(4, 1), shot);
    EXPECT_TRUE(shot->activated);
    app->step(30);
    EXPECT_EQ(board->getBubble(6, 0)->getPosition(), neighborStart);
    EXPECT_EQ(board->getBubble(5, 0), swallower);
    EXPECT_EQ(board->busyCount, 0);
}

TEST_F(BoardShotTest, SwallowerCulledDuringTheFlightSpendsTheShotAsIfItHadLeft) {
    SpawnManager::getInstance()->registerBubbleClass(BubbleType::Frog, &SwallowBubble::createInstance);
    make("5_0_110/6_0_12", 3);
    BubbleSprite* swallower = board->getBubble(5, 0);
    BubbleSprite* shot = makeShot();
    fire(shot, -1.0f);
    app->step(2);
    // The swing's wall cull takes the frog while the shot is on its way.
    board->removeBubble(swallower, false);
    ASSERT_TRUE(stepUntilResolving());
    EXPECT_TRUE(SwallowBubble::hits.empty());
    EXPECT_TRUE(shot->returned);
    EXPECT_EQ(board->getBubble(4, 1), nullptr);
    EXPECT_EQ(board->getBubbleCount(), 1);
    EXPECT_EQ(board->busyCount, 0);
}

TEST_F(BoardShotTest, RipplePushesNeighboursAheadAndNotBehind) {
    // Landing in (5, 1) on a flight aimed at its upper-left neighbour (5, 0): that one is straight
    // ahead, the lower-right neighbour (6, 2) straight behind, the right one (6, 1) 120 degrees
    // off the flight (cos -0.5).
    make("5_0_12/6_2_13/6_1_14");
    const eng::Vec2 centre = cellWorld(5, 1);
    const eng::Vec2 ahead = cellWorld(5, 0);
    List<BubbleSprite*> bubbles;
    List<Board::HitParam> params;
    board->getHitBubblesAndParams(Line(centre - (ahead - centre) * 3.0f, centre), 5, 1, bubbles, params);
    ASSERT_EQ(bubbles.count, 3);
    EXPECT_EQ(bubbles[0], board->getBubble(5, 0));
    EXPECT_EQ(bubbles[1], board->getBubble(6, 1));
    EXPECT_EQ(bubbles[2], board->getBubble(6, 2));
    const float distance = 2.0f * R;
    EXPECT_NEAR(params[0].x, Math::getRotation(ahead - centre), 0.01f);
    EXPECT_NEAR(params[0].y, 0.36f * distance, 0.01f);
    EXPECT_NEAR(params[1].y, 0.09f * distance, 0.01f);
    EXPECT_NEAR(params[2].y, 0.0f, 0.01f);
}

TEST_F(BoardShotTest, BossCellsAddUpIntoOneEntry) {
    // The boss stands in (6, 0) and its two cells in (5, 1) and (6, 1): a shot landing in (6, 2)
    // lands under both cells, which push the boss as one.
    make("6_0_41");
    BubbleSprite* boss = board->getBubble(6, 0);
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(boss->isBoss());
    const eng::Vec2 centre = cellWorld(6, 2);
    List<BubbleSprite*> bubbles;
    List<Board::HitParam> params;
    board->getHitBubblesAndParams(Line(centre - eng::Vec2(0.0f, 100.0f), centre), 6, 2, bubbles, params);
    ASSERT_EQ(bubbles.count, 1);
    EXPECT_EQ(bubbles[0], boss);
    // Both cells lie above (6, 2) on the flight line's sides: each pushes 0.18 (1 + cos 30)
    // of the centre distance, halved; the x parts cancel.
    const float each = 0.18f * (1.0f + std::cos(30.0f * Math::PI / 180.0f)) * 2.0f * R / 2.0f;
    EXPECT_NEAR(params[0].x, 0.0f, 0.01f);
    EXPECT_NEAR(params[0].y, 2.0f * each * std::cos(30.0f * Math::PI / 180.0f), 0.01f);
}

TEST_F(BoardShotTest, BusyCountCoversShotAndRipplesAndEveryNeighbourIsHit) {
    // A shot just left of straight up lands in (4, 1): its neighbours (4, 0), (5, 0) and (3, 1) ripple; (3, 1)
    // is caged (pinned) so it stays put, yet its cage still breaks when the ripple ends.
    make("4_0_13/5_0_12/3_1_14", 1, "3_1_200");
    BubbleSprite* caged = board->getBubble(3, 1);
    caged->pinned = true;
    BubbleSprite* ahead = board->getBubble(5, 0);
    const eng::Vec2 cagedStart = caged->getPosition();
    const eng::Vec2 aheadStart = ahead->getPosition();
    BubbleSprite* shot = makeShot();
    fire(shot, -1.0f);
    EXPECT_EQ(board->busyCount, 4);
    bool aheadMoved = false;
    bool cagedMoved = false;
    for (int i = 0; i < MAX_FRAMES && board->busyCount > 0; ++i) {
        app->step();
        aheadMoved = aheadMoved || ahead->getPosition() != aheadStart;
        cagedMoved = cagedMoved || caged->getPosition() != cagedStart;
    }
    EXPECT_EQ(board->busyCount, 0);
    EXPECT_EQ(GameState::_state, GameState::RESOLVING);
    EXPECT_EQ(board->getBubble(4, 1), shot);
    app->step(60);
    EXPECT_TRUE(aheadMoved);
    EXPECT_FALSE(cagedMoved);
    EXPECT_EQ(board->busyCount, 0);
    expectNear(ahead->getPosition(), aheadStart, 0.01f);
    EXPECT_EQ(caged->overlay, nullptr);
    EXPECT_EQ(std::count(TestBubble::log.begin(), TestBubble::log.end(), "overlay explode"), 1);
}

TEST_F(BoardShotTest, ANeighbourRemovedDuringItsRippleStillReleasesTheTurn) {
    // In chomper levels the wall cull removes bubbles at any moment, also one whose ripple has
    // not yet reached the point where it lets the turn go on: the turn must end regardless.
    struct Case {
        const char* name;
        bool pinned;
    };
    const Case cases[] = {{"moving", false}, {"pinned", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        make("4_0_13/5_0_12/3_1_14", 3);
        BubbleSprite* ahead = board->getBubble(5, 0);
        ahead->pinned = c.pinned;
        BubbleSprite* shot = makeShot();
        fire(shot, -1.0f);
        ASSERT_EQ(board->busyCount, 4);
        app->step();
        board->removeBubble(ahead, false);
        for (int i = 0; i < MAX_FRAMES && board->busyCount > 0; ++i) app->step();
        EXPECT_EQ(board->busyCount, 0);
        EXPECT_EQ(board->getBubble(4, 1), shot);
        EXPECT_FALSE(board->hasBubble(5, 0));
    }
}

TEST_F(BoardShotTest, AimingPreview) {
    make("5_0_12");
    float angle = 0.0f;
    eng::Vec2 p1;
    eng::Vec2 p2;
    bool bounced = true;
    EXPECT_FALSE(board->calcHintLinePos(aim(80.5f), angle, p1, bounced, p2));
    EXPECT_FALSE(board->calcHintLinePos(aim(-80.5f), angle, p1, bounced, p2));

    // Straight up meets the bubble of (5, 0) 1.24 radii under its centre.
    ASSERT_TRUE(board->calcHintLinePos(aim(0.0f), angle, p1, bounced, p2));
    EXPECT_FALSE(bounced);
    expectNear(p1, eng::Vec2(360.0f, TOP_LINE_Y - 1.24f * R), 0.05f);

    // A small aim that misses everything ends at y 1220.
    ASSERT_TRUE(board->calcHintLinePos(aim(10.0f), angle, p1, bounced, p2));
    EXPECT_NEAR(angle, 10.0f, 0.01f);
    EXPECT_FALSE(bounced);
    expectNear(p1, eng::Vec2(360.0f + 1060.0f * std::tan(10.0f * Math::PI / 180.0f), 1220.0f), 0.05f);

    // Wide aims bounce once off the side wall; the reflected ray runs its full length.
    for (float wide : {60.0f, -60.0f}) {
        SCOPED_TRACE(wide);
        ASSERT_TRUE(board->calcHintLinePos(aim(wide), angle, p1, bounced, p2));
        EXPECT_TRUE(bounced);
        const float wallX = wide > 0.0f ? Board::RIGHT_LIMIT_X : Board::LEFT_LIMIT_X;
        expectNear(p1, eng::Vec2(wallX, 160.0f + 327.2727f / std::tan(60.0f * Math::PI / 180.0f)), 0.05f);
        expectNear(p2, p1 + Math::getVector(-wide) * board->hintReflectLength, 0.05f);
    }
}

namespace {
void expectSameTrace(const Board::ShotTrace& many, const Board::ShotTrace& fresh) {
    EXPECT_EQ(many.outcome, fresh.outcome);
    EXPECT_EQ(many.hit, fresh.hit);
    EXPECT_EQ(many.reachedTop, fresh.reachedTop);
    EXPECT_EQ(many.x, fresh.x);
    EXPECT_EQ(many.y, fresh.y);
    ASSERT_EQ(many.path.count, fresh.path.count);
    // Bit for bit: the simulator's traces print every coordinate in full.
    for (int i = 0; i < fresh.path.count; ++i) {
        EXPECT_EQ(many.path[i].x, fresh.path[i].x) << "point " << i;
        EXPECT_EQ(many.path[i].y, fresh.path[i].y) << "point " << i;
    }
    EXPECT_EQ(many.hitPoint.x, fresh.hitPoint.x);
    EXPECT_EQ(many.hitPoint.y, fresh.hitPoint.y);
}
}  // namespace

TEST_F(BoardShotTest, AFieldTakenForManyAimsTracesEveryAimAsAFreshField) {
    // Shipped openings of every goal (23 swings, 24 bounces off the top), a swung root, and
    // two bubbles that meet the straight-up path at one parameter.
    struct FieldCase {
        int level;
        const char* map;
        int mode;
        float rootRotation;
        float tieOffset;
    };
    const FieldCase cases[] = {
        {6, nullptr, 0, 0.0f, 0.0f},   {15, nullptr, 0, 0.0f, 0.0f},  {23, nullptr, 0, 0.0f, 0.0f},
        {23, nullptr, 0, 9.5f, 0.0f},  {23, nullptr, 0, -6.0f, 0.0f}, {24, nullptr, 0, 0.0f, 0.0f},
        {856, nullptr, 0, 0.0f, 0.0f}, {0, "4_3_12/6_3_13", 1, 0.0f, 20.0f},
        {0, "4_3_12/6_3_13", 1, 0.0f, -20.0f},
    };
    for (const FieldCase& field : cases) {
        SCOPED_TRACE("level " + std::to_string(field.level) + " rotation " + std::to_string(field.rootRotation));
        TearDown();
        SetUp();
        const std::string text =
            field.map ? levelJson(field.map, field.mode)
                      : eng::FileUtils::getInstance()->getStringFromFile("levels/level" + std::to_string(field.level) +
                                                                         ".txt");
        ASSERT_NE(makeBoard(text), nullptr);
        if (field.tieOffset != 0.0f) {
            board->getBubble(4, 3)->setPositionX(field.tieOffset);
            board->getBubble(6, 3)->setPositionX(-field.tieOffset);
        }
        board->rootNode->setRotation(field.rootRotation);
        Board::ShotField many;
        board->prepareShotField(many, true);
        std::vector<eng::Vec2> targets = {host.cannonPos, host.cannonPos + eng::Vec2(0.0f, 100.0f)};
        for (float angle = -89.75f; angle < 90.0f; angle += 0.25f) {
            targets.push_back(host.cannonPos + Math::getVector(angle) * 300.0f);
        }
        Board::ShotTrace fromMany;
        Board::ShotTrace fresh;
        for (const eng::Vec2& target : targets) {
            board->traceShot(many, target, fromMany);
            board->traceShot(target, fresh);
            expectSameTrace(fromMany, fresh);
            if (HasFailure()) return;
        }
    }
}

TEST_F(BoardShotTest, AFieldTakenAgainAfterTheBoardChangesTracesAsAFreshField) {
    // One field kept across changes of the board, as the bot keeps its field from one decision
    // to the next: nothing it learnt of the old board (the free cells around the bubbles its
    // aims met, the fan, the buckets) may leak into the new one.
    ASSERT_NE(makeBoard(eng::FileUtils::getInstance()->getStringFromFile("levels/level856.txt")), nullptr);
    std::vector<eng::Vec2> targets;
    for (float angle = -80.0f; angle <= 80.0f; angle += 0.5f) {
        targets.push_back(host.cannonPos + Math::getVector(angle) * 300.0f);
    }
    const size_t straightUp = targets.size() / 2;
    Board::ShotField kept;
    board->prepareShotField(kept, true);
    std::vector<Board::ShotTrace> before(targets.size());
    for (size_t i = 0; i < targets.size(); ++i) board->traceShot(kept, targets[i], before[i]);
    // Fill the cell the straight-up shot lands in, and take away the bubble the widest aim meets.
    ASSERT_EQ(before[straightUp].outcome, Board::ShotOutcome::Lands);
    ASSERT_NE(before.back().hit, nullptr);
    BubbleSprite* filler = SpawnManager::getInstance()->spawnBubbleSprite(BubbleType::Simple, BubbleColor::Red, board);
    board->addBubble(filler, before[straightUp].x, before[straightUp].y);
    board->removeBubble(before.back().hit, true);

    board->prepareShotField(kept, true);
    Board::ShotTrace fromKept;
    Board::ShotTrace fresh;
    for (size_t i = 0; i < targets.size(); ++i) {
        SCOPED_TRACE("aim " + std::to_string(i));
        board->traceShot(kept, targets[i], fromKept);
        board->traceShot(targets[i], fresh);
        expectSameTrace(fromKept, fresh);
        if (HasFailure()) return;
    }
    // The changes are met: straight up now stops at the new bubble, the widest aim passes the
    // bubble taken away.
    board->traceShot(kept, targets[straightUp], fromKept);
    EXPECT_EQ(fromKept.hit, filler);
    board->traceShot(kept, targets.back(), fromKept);
    EXPECT_NE(fromKept.hit, before.back().hit);
}
