// The board's numbers at their edges: each case sits just inside and just outside the value the
// game's design gives, so a number nudged either way fails here. Expected values are written
// from the design (radius 360/11, lines r * sqrt 3 apart, the top at 1195), never read back
// from the board's own constants.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "board/Board.h"
#include "bubbles/BubbleFruit.h"
#include "bubbles/BubbleList.h"
#include "bubbles/BubbleSprite.h"
#include "bubbles/BubbleTornado.h"
#include "bubbles/SpawnManager.h"
#include "core/GameState.h"
#include "core/Line.h"
#include "core/Math.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/actions/Action.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Sprite.h"
#include "support/BoardFixture.h"
#include "support/TestBubbles.h"

namespace {

const float R = 360.0f / 11.0f;
const float H = R * std::sqrt(3.0f);
constexpr float TOP = 1195.0f;
constexpr float BUBBLE_SCALE = 0.8181818f;

// Board-layer y of the centres of line y, the board at rest.
float lineY(int y) { return TOP - (R + H * static_cast<float>(y)); }

// "x_y_11" for every cell of lines first..last, except the cells listed in `holes`.
std::string fullLines(int first, int last, const std::vector<IntVec2>& holes = {}) {
    std::string map;
    for (int y = first; y <= last; ++y) {
        for (int x = 0; x < 11 - (y % 2); ++x) {
            bool hole = false;
            for (const IntVec2& cell : holes) hole = hole || (cell.x == x && cell.y == y);
            if (hole) continue;
            if (!map.empty()) map += "/";
            map += std::to_string(x) + "_" + std::to_string(y) + "_11";
        }
    }
    return map;
}

class BoardBoundaryTest : public BoardFixture {
protected:
    Board* boardWith(const std::string& map, int mode = 1) {
        SpawnManager& spawns = *SpawnManager::getInstance();
        registerTestBubbles(spawns);
        spawns.registerBubbleClass(BubbleType::Tornado, &BubbleTornado::createInstance);
        Board* made = makeBoard(levelJson(map, mode));
        EXPECT_NE(made, nullptr);
        return made;
    }
    // The opening scroll of a level, run to its end; the height it left the board at.
    float openAndSettle() {
        board->startLevel();
        EXPECT_TRUE(app->stepUntil([this] { return !board->isScrolling; }, 600));
        return board->getPositionY();
    }
    // Frames stepped until the board's scroll ends (-1 when it runs past `limit`).
    int framesUntilScrollEnds(int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            app->step(1);
            if (!board->isScrolling) return frame;
        }
        return -1;
    }
};

TEST_F(BoardBoundaryTest, SwingModeCullsTheLowestLineOnlyWhenItComesCloserThan300AboveTheCannon) {
    // The chomper hangs at (5, 0) and a chain reaches down to line 6. The cannon is placed so
    // that line 6 sits `gap` units above it. A request below a tenth of a unit is no request.
    struct Case {
        float gap;
        bool culled;
    };
    const Case cases[] = {{299.0f, true}, {299.85f, true}, {299.95f, false}, {300.5f, false}, {301.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        TearDown();
        SetUp();
        host.cannonPos = eng::Vec2(360.0f, lineY(6) - c.gap);
        boardWith("5_0_80/5_1_11/5_2_11/5_3_11/5_4_11/5_5_11/5_6_11/4_6_11", 3);
        board->doScrolling();
        app->step(12);
        EXPECT_EQ(board->getPositionY(), 0.0f);
        EXPECT_EQ(board->hasBubble(5, 6), !c.culled);
        EXPECT_EQ(board->hasBubble(4, 6), !c.culled);
        EXPECT_TRUE(board->hasBubble(5, 5));
        EXPECT_EQ(board->busyCount, 0);
    }
}

TEST_F(BoardBoundaryTest, WallCullTakesWhatHasCrossedAWallLineOrTheTopLineByHalfAUnit) {
    // Cells (0, 2) and (10, 2) are centred on the wall lines x = r and x = 720 - r; the field
    // is nudged sideways by half a unit so one of them has just crossed, and a line-0 bubble
    // is lifted or lowered by half a unit about the top line (the centre line of line 0).
    struct Case {
        const char* name;
        bool leftSide;
        float shiftX;
        IntVec2 cell;
        float lift;
        bool culled;
    };
    const Case cases[] = {
        {"left, crossed", true, -0.5f, {0, 2}, 0.0f, true},
        {"left, on its line", true, 0.5f, {0, 2}, 0.0f, false},
        {"right, crossed", false, 0.5f, {10, 2}, 0.0f, true},
        {"right, on its line", false, -0.5f, {10, 2}, 0.0f, false},
        {"right side swing keeps the left", false, -0.5f, {0, 2}, 0.0f, false},
        {"above the top line", true, 0.0f, {3, 0}, 0.5f, true},
        {"below the top line", true, 0.0f, {3, 0}, -0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        boardWith("5_0_80/5_1_11/5_2_11/" + std::to_string(c.cell.x) + "_" + std::to_string(c.cell.y) + "_12", 3);
        BubbleSprite* bubble = board->getBubble(c.cell.x, c.cell.y);
        ASSERT_NE(bubble, nullptr);
        board->setPositionX(c.shiftX);
        bubble->setPositionY(bubble->getPositionY() + c.lift);
        board->removeHitWallBubbles(c.leftSide);
        app->step(12);
        EXPECT_EQ(board->hasBubble(c.cell.x, c.cell.y), !c.culled);
        EXPECT_TRUE(board->hasBubble(5, 0));
        EXPECT_TRUE(board->hasBubble(5, 2));
    }
}

TEST_F(BoardBoundaryTest, ACulledBubbleSwellsTo1Point8ItsScaleFor014SecondsThenGoes) {
    boardWith("5_0_80/5_1_11/5_2_11/0_2_12", 3);
    BubbleSprite* bubble = board->getBubble(0, 2);
    board->setPositionX(-5.0f);
    board->removeHitWallBubbles(true);
    // Four frames in, 0.0667 s of the 0.14 s swell have passed.
    app->step(4);
    EXPECT_NEAR(bubble->getScaleX(), BUBBLE_SCALE * (1.0f + 0.8f * (4.0f / 60.0f) / 0.14f), 0.01f);
    app->step(3);
    EXPECT_TRUE(board->hasBubble(0, 2));
    app->step(3);
    EXPECT_FALSE(board->hasBubble(0, 2));
}

TEST_F(BoardBoundaryTest, TurnScrollMovesForATenthOfAUnitEitherWayButNotForLess) {
    struct Case {
        float offset;  // how far below its target the board stands (negative: above)
        bool moves;
    };
    const Case cases[] = {{0.05f, false}, {-0.05f, false}, {0.15f, true}, {-0.15f, true}, {0.5f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        TearDown();
        SetUp();
        boardWith("0_0_11/3_12_12");
        const float target = openAndSettle();
        ASSERT_NEAR(target, 160.0f + 380.0f - lineY(12), 1e-2f);
        board->setPositionY(target - c.offset);
        board->doScrolling();
        EXPECT_EQ(board->isScrolling, c.moves);
        ASSERT_TRUE(app->stepUntil([this] { return !board->isScrolling; }, 60));
        EXPECT_NEAR(board->getPositionY(), c.moves ? target : target - c.offset, 1e-3f);
    }
}

TEST_F(BoardBoundaryTest, TurnScrollTakesOneSecondPer250Units) {
    // 500 units to climb: 2 s, 120 frames, whatever the bounce of its easing.
    boardWith("0_0_11/3_12_12");
    const float target = openAndSettle();
    board->setPositionY(target - 500.0f);
    board->doScrolling();
    ASSERT_TRUE(board->isScrolling);
    const int frames = framesUntilScrollEnds(200);
    EXPECT_GE(frames, 119);
    EXPECT_LE(frames, 121);
    EXPECT_NEAR(board->getPositionY(), target, 1e-2f);
}

TEST_F(BoardBoundaryTest, OpeningScrollRisesAtAnEven800UnitsASecond) {
    // The lowest line is 25: the board has about 795 units to climb, about a second's worth.
    boardWith("0_0_11/3_25_12");
    const float delta = 160.0f + 380.0f - lineY(25);
    board->startLevel();
    ASSERT_TRUE(board->isScrolling);
    app->step(10);
    const float early = board->getPositionY();
    app->step(30);
    // Half a second of a linear move.
    EXPECT_NEAR(board->getPositionY() - early, 400.0f, 0.5f);
    const int rest = framesUntilScrollEnds(200);
    const int total = 40 + rest;
    EXPECT_GE(total, static_cast<int>(delta / 800.0f * 60.0f) - 1);
    EXPECT_LE(total, static_cast<int>(delta / 800.0f * 60.0f) + 2);
    EXPECT_NEAR(board->getPositionY(), delta, 1e-2f);
}

TEST_F(BoardBoundaryTest, AContactAboveTheTopLineIsNoHitAndThePathEndsAtTheTop) {
    // One bubble at (5, 0), centred on the top line y = 1195 - r. Two rays climb at a slope of
    // 1/10 toward its left side: the higher one would touch it above the top line, so it ends
    // at the top instead (where it crosses the line, x = 300); the lower one touches it below.
    boardWith("5_0_11");
    const float topY = TOP - R;
    board->recalcWallLines();
    List<BubbleSprite*> bubbles;
    List<eng::Vec2> positions;
    board->getAllBubbles(bubbles);
    board->getBubbleWorldPositions(bubbles, positions);
    struct Case {
        const char* name;
        float startBelowTop;
        bool hit;
    };
    const Case cases[] = {{"touches above the top line", 6.0f, false}, {"touches below it", 12.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const eng::Vec2 start(240.0f, topY - c.startBelowTop);
        Line line(start, start + eng::Vec2(1.0f, 0.1f));
        List<eng::Vec2> path;
        path.add(start);
        eng::Vec2 hitPoint;
        bool reachedTop = false;
        BubbleSprite* hit = board->getHitBubble(bubbles, positions, line, path, hitPoint, reachedTop);
        if (c.hit) {
            EXPECT_EQ(hit, board->getBubble(5, 0));
            EXPECT_FALSE(reachedTop);
            EXPECT_LE(hitPoint.y, topY);
        } else {
            EXPECT_EQ(hit, nullptr);
            EXPECT_TRUE(reachedTop);
            EXPECT_NEAR(hitPoint.x, 300.0f, 0.05f);
            EXPECT_NEAR(hitPoint.y, topY, 0.05f);
        }
        EXPECT_EQ(path.count, 1);
    }
}

TEST_F(BoardBoundaryTest, AContactBeyondASideWallLineIsNoHitAndThePathBouncesFirst) {
    // A bubble on a wall line ((0, 2) at x = r, (10, 2) at x = 720 - r) and a steep ray that
    // crosses the wall line 42 units below its centre: going on, it would touch the bubble on
    // the far side of the line; it bounces there instead and touches it on the near side.
    struct Case {
        const char* name;
        int x;
        float wallX;
        float outward;  // -1 toward the left wall, +1 toward the right one
    };
    const Case cases[] = {{"left", 0, R, -1.0f}, {"right", 10, 720.0f - R, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        boardWith(std::to_string(c.x) + "_2_11");
        board->recalcWallLines();
        List<BubbleSprite*> bubbles;
        List<eng::Vec2> positions;
        board->getAllBubbles(bubbles);
        board->getBubbleWorldPositions(bubbles, positions);
        const eng::Vec2 crossing(c.wallX, lineY(2) - 42.0f);
        const eng::Vec2 direction(c.outward, 3.0f);
        const eng::Vec2 start = crossing - direction * 50.0f;
        Line line(start, start + direction);
        List<eng::Vec2> path;
        path.add(start);
        eng::Vec2 hitPoint;
        bool reachedTop = false;
        BubbleSprite* hit = board->getHitBubble(bubbles, positions, line, path, hitPoint, reachedTop);
        EXPECT_EQ(hit, board->getBubble(c.x, 2));
        ASSERT_EQ(path.count, 2);
        EXPECT_NEAR(path[1].x, crossing.x, 0.05f);
        EXPECT_NEAR(path[1].y, crossing.y, 0.05f);
        EXPECT_GE(hitPoint.x, R - 1e-3f);
        EXPECT_LE(hitPoint.x, 720.0f - R + 1e-3f);
    }
}

TEST_F(BoardBoundaryTest, RipplePushesForEightTenthsOfTheSettleAndWobblesBackInItsPhases) {
    // The neighbour straight ahead of the flight is pushed 0.36 of the centre distance 2r. With
    // a flight of 0.5 s and a settle of 1 s the phases end at 1.3 s (push), 1.9 s (back),
    // 2.2 s and 2.4 s (wobbles): frames 78, 114, 132 and 144.
    boardWith("5_0_12");
    BubbleSprite* ahead = board->getBubble(5, 0);
    const eng::Vec2 centre = board->rootNode->convertToWorldSpace(board->getBubblePosUnderRoot(5, 1, BubbleType::None));
    const eng::Vec2 aheadCentre = board->rootNode->convertToWorldSpace(board->getBubblePosUnderRoot(5, 0, BubbleType::None));
    List<BubbleSprite*> bubbles;
    List<Board::HitParam> params;
    board->getHitBubblesAndParams(Line(centre - (aheadCentre - centre) * 3.0f, centre), 5, 1, bubbles, params);
    ASSERT_EQ(bubbles.count, 1);
    BubbleSprite* shot = SpawnManager::getInstance()->spawnBubbleSprite(BubbleType::Simple, BubbleColor::Red, board);
    List<eng::Action*> actions;
    board->makeHitActions(shot, ahead, 0.5f, 1.0f, actions, bubbles, params);
    ASSERT_EQ(actions.count, 1);
    const eng::Vec2 home = ahead->getPosition();
    ahead->runAction(actions[0]);
    struct Sample {
        float shift;
        float scaleX;
        float scaleY;
    };
    std::vector<Sample> samples(1, Sample{0.0f, ahead->getScaleX(), ahead->getScaleY()});
    for (int frame = 1; frame <= 170; ++frame) {
        app->step(1);
        samples.push_back({(ahead->getPosition() - home).length(), ahead->getScaleX(), ahead->getScaleY()});
    }
    int peak = 0;
    for (int i = 1; i < static_cast<int>(samples.size()); ++i) {
        if (samples[i].shift > samples[peak].shift) peak = i;
    }
    EXPECT_NEAR(samples[peak].shift, 0.36f * 2.0f * R, 0.05f);
    EXPECT_GE(peak, 77);
    EXPECT_LE(peak, 79);
    EXPECT_NEAR(samples[peak].scaleX, 1.5f * BUBBLE_SCALE, 2e-3f);
    EXPECT_NEAR(samples[peak].scaleY, 0.88f * BUBBLE_SCALE, 2e-3f);
    // Nothing moves before the flight has reached the contact point.
    EXPECT_EQ(samples[29].shift, 0.0f);
    struct Phase {
        int frame;
        float shift;
        float scaleX;
        float scaleY;
    };
    const Phase phases[] = {
        {114, 0.0f, 0.97f, 1.03f},
        {132, 0.0f, 1.03f, 0.94f},
        {144, 0.0f, 0.99f, 1.01f},
    };
    for (const Phase& p : phases) {
        SCOPED_TRACE(p.frame);
        // One frame either side of the phase's end the scale is still or already close to its target.
        bool reached = false;
        for (int i = p.frame - 1; i <= p.frame + 1; ++i) {
            reached = reached || (std::fabs(samples[i].scaleX - p.scaleX * BUBBLE_SCALE) < 2e-3f &&
                                  std::fabs(samples[i].scaleY - p.scaleY * BUBBLE_SCALE) < 2e-3f);
        }
        EXPECT_TRUE(reached);
        EXPECT_NEAR(samples[p.frame + 1].shift, p.shift, 0.05f);
        // Three frames early it is still on its way there.
        EXPECT_GT(std::fabs(samples[p.frame - 3].scaleY - p.scaleY * BUBBLE_SCALE), 2e-3f);
    }
}

TEST_F(BoardBoundaryTest, SnailAndItsPartnerSwapCellsAfterHalfASecond) {
    boardWith("0_0_11/1_0_170");
    BubbleSprite* snail = board->getBubble(1, 0);
    BubbleSprite* plain = board->getBubble(0, 0);
    board->scheduleUpdate();
    board->onBeforeNewTurn();
    ASSERT_EQ(board->busyCount, 1);
    // Halfway through its move (15 frames) the snail is halfway between the two cell centres.
    app->step(15);
    EXPECT_NEAR(snail->getPositionX(), 2.0f * R - 360.0f, 2.5f);
    app->step(13);
    EXPECT_EQ(board->getBubble(1, 0), snail);
    EXPECT_EQ(board->busyCount, 1);
    app->step(4);
    EXPECT_EQ(board->getBubble(0, 0), snail);
    EXPECT_EQ(board->getBubble(1, 0), plain);
    EXPECT_EQ(board->busyCount, 0);
}

TEST_F(BoardBoundaryTest, ReadyTornadoReachesFiveLinesAndKeepsTwoCellsClearOfItself) {
    // A ready tornado at (5, 0) on lines 0..7, full but for one hole: the hole is its only
    // candidate. Holes within two cells of it, or more than five lines below, leave it in place.
    struct Case {
        IntVec2 hole;
        IntVec2 end;
    };
    const Case cases[] = {
        {{5, 2}, {5, 0}}, {{5, 3}, {5, 3}}, {{7, 0}, {5, 0}}, {{8, 0}, {8, 0}},
        {{5, 5}, {5, 5}}, {{5, 6}, {5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hole " << c.hole.x << "," << c.hole.y);
        TearDown();
        SetUp();
        std::string map = fullLines(0, 7, {{5, 0}, c.hole});
        boardWith(map + "/5_0_190");
        auto* tornado = dynamic_cast<BubbleTornado*>(board->getBubble(5, 0));
        ASSERT_NE(tornado, nullptr);
        ASSERT_EQ(board->lastCol, 7);
        tornado->stateCounter = 2;
        board->onBeforeNewTurn();
        ASSERT_TRUE(app->stepUntil([this] { return board->busyCount == 0; }, 120));
        EXPECT_EQ(tornado->cell, c.end);
        EXPECT_EQ(board->getBubble(c.end.x, c.end.y), tornado);
    }
}

TEST_F(BoardBoundaryTest, AShotFlies2400UnitsASecondAndSettles200) {
    boardWith("0_0_11");
    struct Case {
        std::vector<eng::Vec2> path;
        bool settles;
        float flight;
        float settle;
    };
    const Case cases[] = {
        {{{0, 0}, {0, 2400}}, true, 1.0f, 0.5f},
        {{{0, 0}, {300, 400}, {0, 800}}, true, 1000.0f / 2400.0f, 0.5f},
        {{{0, 0}, {0, 1200}}, false, 0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.size());
        List<eng::Vec2> path;
        for (const eng::Vec2& point : c.path) path.add(point);
        // The settle point lies 100 units on from the flight's end.
        const eng::Vec2 settlePoint = c.path.back() + eng::Vec2(100.0f, 0.0f);
        float flight = -1.0f;
        float settle = -1.0f;
        eng::Action* action = board->makeBulletAction(path, c.settles ? &settlePoint : nullptr, &flight, &settle, nullptr);
        ASSERT_NE(action, nullptr);
        EXPECT_NEAR(flight, c.flight, 1e-4f);
        if (c.settles) {
            EXPECT_NEAR(settle, c.settle, 1e-4f);
        }
        EXPECT_NEAR(static_cast<eng::FiniteTimeAction*>(action)->getDuration(), c.flight + c.settle, 1e-4f);
    }
}

TEST_F(BoardBoundaryTest, ALandedShotRecoilsOutBackAndRescalesThenHandsOverTheTurnAndDropsItsTrailLater) {
    // Stepped in milliseconds. Straight up into an empty top line: the shot flies 1195 - r - 160
    // units, needs no settle, and squashes in place (0.0408 s out to 1.2 x 0.9 of its scale,
    // 0.0306 s back to 0.97 x 1.03, 0.0204 s to its scale); the turn passes to the board at the
    // end of it and the trail goes 0.1 s after that.
    boardWith("0_0_11");
    eng::Director::getInstance()->setAnimationInterval(0.001f);
    BubbleSprite* shot = SpawnManager::getInstance()->spawnBubbleSprite(BubbleType::Simple, BubbleColor::Green, board);
    shot->setPosition(host.cannonPos);
    shot->setScale(BUBBLE_SCALE);
    gameNode->addChild(shot, 5);
    eng::Node* trail = eng::Node::create();
    shot->addTail(trail);
    GameState::_state = GameState::FLYING;
    const float arrival = (TOP - R - host.cannonPos.y) / 2400.0f;
    board->shootBubble(shot, host.cannonPos + eng::Vec2(0.0f, 100.0f));
    int peakAt = -1;
    int troughAt = -1;
    int resolvingAt = -1;
    int trailGoneAt = -1;
    float peak = 0.0f;
    float trough = 10.0f;
    for (int ms = 1; ms <= 800 && trailGoneAt < 0; ++ms) {
        app->step(1);
        const float scaleX = shot->getScaleX();
        if (scaleX > peak + 1e-6f) {
            peak = scaleX;
            peakAt = ms;
        }
        if (peakAt > 0 && scaleX < trough - 1e-6f) {
            trough = scaleX;
            troughAt = ms;
        }
        if (resolvingAt < 0 && GameState::_state == GameState::RESOLVING) resolvingAt = ms;
        if (trailGoneAt < 0 && shot->tail == nullptr) trailGoneAt = ms;
    }
    const float arrivalMs = arrival * 1000.0f;
    EXPECT_NEAR(peak, 1.2f * BUBBLE_SCALE, 2e-3f);
    EXPECT_NEAR(peakAt, arrivalMs + 40.8f, 3.0f);
    EXPECT_NEAR(trough, 0.97f * BUBBLE_SCALE, 2e-3f);
    EXPECT_NEAR(troughAt, arrivalMs + 40.8f + 30.6f, 3.0f);
    EXPECT_NEAR(resolvingAt, arrivalMs + 91.8f, 3.0f);
    EXPECT_NEAR(trailGoneAt, arrivalMs + 91.8f + 100.0f, 3.0f);
    EXPECT_NEAR(shot->getScaleX(), BUBBLE_SCALE, 1e-4f);
}

TEST_F(BoardBoundaryTest, AnAngryWeaselThrowsTwoThreeOrFourAndEachCountComesUp) {
    // Line 1 holds one bubble under a full line 0: nine free cells next to the field, more
    // than any throw needs.
    std::set<int> counts;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        TearDown();
        SetUp();
        std::srand(seed);
        boardWith(fullLines(0, 0) + "/0_1_11", 4);
        host.foxAngry = true;
        const int before = board->getBubbleCount();
        board->onBeforeNewTurn();
        ASSERT_TRUE(app->stepUntil([this] { return board->busyCount == 0; }, 120));
        const int thrown = board->getBubbleCount() - before;
        ASSERT_GE(thrown, 2);
        ASSERT_LE(thrown, 4);
        counts.insert(thrown);
    }
    EXPECT_EQ(counts, (std::set<int>{2, 3, 4}));
}

TEST_F(BoardBoundaryTest, AWeaselThrowFlies2560UnitsASecondAboveTheBubbles) {
    // One free cell next to the field, (1, 0); the weasel throws from 1280 units below it, so
    // the ball is half a second on its way, drawn at z-order 4 and two radii wide.
    boardWith("0_0_11", 4);
    const eng::Vec2 cell(3.0f * R, TOP - R);
    host.foxThrowPoint = cell - eng::Vec2(0.0f, 1280.0f);
    host.foxAngry = true;
    board->onBeforeNewTurn();
    eng::Sprite* ball = nullptr;
    for (eng::Node* child : board->getChildren()) {
        if (auto* sprite = dynamic_cast<eng::Sprite*>(child)) ball = sprite;
    }
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->getLocalZOrder(), 4);
    EXPECT_NEAR(ball->getScaleX() * ball->getContentSize().width, 2.0f * R, 1e-3f);
    app->step(15);
    EXPECT_NEAR(ball->getPositionY(), cell.y - 640.0f, 45.0f);
    app->step(13);
    EXPECT_FALSE(board->hasBubble(1, 0));
    app->step(4);
    EXPECT_TRUE(board->hasBubble(1, 0));
    EXPECT_EQ(board->busyCount, 0);
}

TEST_F(BoardBoundaryTest, ThunderSparesLinesZeroToTwoOnceTheLowestLineIs14) {
    // Below line 14 thunder strikes from line 2 down; from 14 on, the lowest twelve lines.
    // Both boards here have 126 bubbles in the struck lines: 18 go.
    struct Case {
        int last;
        int firstStruck;
    };
    const Case cases[] = {{13, 2}, {14, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        TearDown();
        SetUp();
        boardWith(fullLines(0, c.last));
        board->applyLevelItem_Thunder();
        ASSERT_EQ(board->groups.count, 1);
        EXPECT_EQ(board->groups[0]->count(), 18);
        for (BubbleSprite* bubble : board->groups[0]->bubbles) EXPECT_GE(bubble->cell.y, c.firstStruck);
    }
}

TEST_F(BoardBoundaryTest, BonusTimePhasesEachWaitTheirOwnInterval) {
    // Won on an empty board with moves left: the top is cleared after 0.3 s (the cannon's balls
    // go), the drop finds nothing 0.02 s later, the announcement comes 0.8 s after that and the
    // fruit cannon 1.0 s after it; fruits then come every 0.02 s (two frames). With no moves
    // left the settle ends bonus time 0.5 s on.
    boardWith("");
    level->addTarget();
    ASSERT_TRUE(board->checkGameEnd());
    board->scheduleUpdate();
    auto firstFrameOf = [this](const std::string& method, int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            app->step(1);
            if (host.countOf(method) > 0) return frame;
        }
        return -1;
    };
    const int cleared = firstFrameOf("removeCannonBalls", 60);
    const int announced = firstFrameOf("showLabelEffect", 120);
    const int prepared = firstFrameOf("startBonusTime", 120);
    const int fired = firstFrameOf("shootFruit", 10);
    EXPECT_NEAR(cleared, 18, 1);
    EXPECT_NEAR(announced, 2 + 48, 1);
    EXPECT_NEAR(prepared, 60, 1);
    EXPECT_NEAR(fired, 2, 1);
    level->remainMove = 0;
    int ended = -1;
    for (int frame = 1; frame <= 120 && ended < 0; ++frame) {
        app->step(1);
        if (!GameState::_isBonusTime) ended = frame;
    }
    EXPECT_NEAR(ended, 2 + 30, 2);
}

TEST_F(BoardBoundaryTest, AWonChomperRisesForThreeTenthsOfASecondAfterTheFirstPhase) {
    boardWith("5_0_80", 3);
    level->remainMove = 0;
    ASSERT_TRUE(board->checkGameEnd());
    ASSERT_TRUE(GameState::_isBonusTime);
    board->scheduleUpdate();
    int gone = -1;
    for (int frame = 1; frame <= 80 && gone < 0; ++frame) {
        app->step(1);
        if (!board->hasBubble(5, 0)) gone = frame;
    }
    // 0.3 s until phase 0 runs, then a 0.3 s rise: 36 frames.
    EXPECT_GE(gone, 35);
    EXPECT_LE(gone, 38);
}

TEST_F(BoardBoundaryTest, AShotFruitGetsAnImpulseOf150000AlongTheCannonsAngle) {
    boardWith("0_0_11");
    BubbleFruit* fruit = SpawnManager::getInstance()->spawnFruit(BubbleColor::Red, board);
    ASSERT_NE(fruit, nullptr);
    gameNode->addChild(fruit);
    fruit->setPosition(360, 300);
    eng::PhysicsBody* body = eng::PhysicsBody::createCircle(28.0f, eng::PhysicsMaterial(100.0f, 0.7f, 0.1f));
    fruit->setPhysicsBody(body);
    body->setMass(60.0f);
    body->setGravityEnable(false);
    board->shootFruit(fruit, 30.0f);
    ASSERT_EQ(fruit->getPhysicsBody(), body);
    // 150000 / 60 = 2500 units a second, 30 degrees right of straight up.
    EXPECT_NEAR(body->getVelocity().x, 2500.0f * 0.5f, 1.0f);
    EXPECT_NEAR(body->getVelocity().y, 2500.0f * std::sqrt(3.0f) / 2.0f, 1.0f);
}

TEST_F(BoardBoundaryTest, AShotSoundsAtTheEndOfItsFlightAndAgainWhenItLands) {
    auto backend = std::make_unique<eng::SilentAudioBackend>();
    eng::SilentAudioBackend* silent = backend.get();
    eng::AudioEngine::setBackend(std::move(backend));
    boardWith("0_0_11");
    BubbleSprite* shot = SpawnManager::getInstance()->spawnBubbleSprite(BubbleType::Simple, BubbleColor::Green, board);
    shot->setPosition(host.cannonPos);
    shot->setScale(BUBBLE_SCALE);
    gameNode->addChild(shot, 5);
    GameState::_state = GameState::FLYING;
    // Straight up: one segment to the top line, then the landing.
    board->shootBubble(shot, host.cannonPos + eng::Vec2(0.0f, 100.0f));
    ASSERT_TRUE(app->stepUntil([] { return GameState::_state == GameState::RESOLVING; }, 600));
    std::vector<std::string> played;
    for (const auto& entry : silent->voices()) played.push_back(entry.second.file);
    const std::vector<std::string> expected = {"sounds/bubble_collide_wall.ogg", "sounds/bubble_pang.ogg"};
    EXPECT_EQ(played, expected);
}

}  // namespace
