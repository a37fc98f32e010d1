// The board's numbers at their edges: each case sits just inside and just outside the value the
// game's design gives, so a number nudged either way fails here. Expected values are written
// from the design (radius 360/11, lines r * sqrt 3 apart, the top at 1195), never read back
// from the board's own constants.
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <string>
#include <vector>
#include "board/Board.h"
#include "bubbles/BubbleSprite.h"
#include "bubbles/BubbleTornado.h"
#include "bubbles/SpawnManager.h"
#include "core/GameState.h"
#include "core/Line.h"
#include "core/Math.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/platform/HeadlessApp.h"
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
