/*
 * Exercises what the board does outside an ordinary shot: thunder, start items, the missile, fruit
 * shots, bonus time after a win, and swaps of bubbles between cells. Each test first builds a
 * level from map text with boardWith, then acts on the fixture's board and reads the result from
 * the board, the level, the static GameState flags or the calls that the fake host recorded by
 * name. Time passes only through app->step, so durations are checked as frame counts at 60 frames
 * a second. The bonus-time tests call win before stepping, since it starts bonus time and
 * schedules the board's updates.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <set>
#include "board/Board.h"
#include "bubbles/BubbleFruit.h"
#include "bubbles/BubbleList.h"
#include "bubbles/BubbleSprite.h"
#include "bubbles/SpawnManager.h"
#include "core/PhysicsTag.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Layer.h"
#include "core/GameState.h"
#include "level/Level.h"
#include "support/BoardFixture.h"
#include "support/TestBubbles.h"

namespace {

constexpr float R = Board::RADIUS;
constexpr float H = Board::LINE_HEIGHT;

// "x_y_code/..." for every cell of lines first..last, all of one code.
std::string fullLines(int first, int last, int code = 11) {
    // Lines alternate between 11 cells (even) and 10 (odd), so fullLines(0, 1) gives 21 entries,
    // from "0_0_11" to "9_1_11".
    std::string map;
    for (int y = first; y <= last; ++y) {
        for (int x = 0; x < Board::getCellCount(y); ++x) {
            if (!map.empty()) map += "/";
            map += std::to_string(x) + "_" + std::to_string(y) + "_" + std::to_string(code);
        }
    }
    return map;
}

class BoardBonusTest : public BoardFixture {
protected:
    // Registers the test bubble classes before the level is built, because the codes in the map
    // are spawned through SpawnManager. The check is an EXPECT, as a fatal ASSERT cannot be used
    // in a function that returns a value; a failed load therefore returns null to the test.
    Board* boardWith(const std::string& map, int mode = 1, int moves = 20) {
        registerTestBubbles(*SpawnManager::getInstance());
        Board* made = makeBoard(levelJson(map, mode, "", moves));
        EXPECT_NE(made, nullptr);
        return made;
    }
    // Adds a bubble beside those of the map. Needs boardWith to have run, for both the registered
    // classes and the fixture's board.
    BubbleSprite* place(int x, int y, BubbleType type = BubbleType::Simple) {
        BubbleSprite* bubble = SpawnManager::getInstance()->spawnBubbleSprite(type, BubbleColor::Red, board);
        board->addBubble(bubble, x, y);
        return bubble;
    }
    // Wins the level and lets the turn machine start bonus time.
    void win() {
        // The target is counted first so that checkGameEnd finds the level won. A failed ASSERT
        // leaves only this helper, and the calling test goes on.
        level->addTarget();
        ASSERT_TRUE(board->checkGameEnd());
        ASSERT_TRUE(GameState::_isBonusTime);
        board->scheduleUpdate();
    }
    // Steps until bonus time ends; the fake layer's fruit shots spend their moves here.
    int runBonusTime(int maxFrames) {
        // Returns the number of fruits fired, which is also the number of moves taken off the
        // level. Stops at maxFrames if bonus time has not ended, so callers check _isBonusTime
        // themselves.
        int spent = 0;
        for (int i = 0; i < maxFrames && GameState::_isBonusTime; ++i) {
            app->step();
            // A loop, not a single test, so that several shots in one step each cost a move.
            while (host.countOf("shootFruit") > spent) {
                level->decRemainMove(1);
                ++spent;
            }
        }
        return spent;
    }
};

TEST_F(BoardBonusTest, ThunderBurstsOneInSevenOfTheLowestLines) {
    struct Case {
        int bubbles;
        int dropped;
    };
    // One in seven, rounded down: 20 / 7 = 2, 6 / 7 = 0 and 13 / 7 = 1.
    const Case cases[] = {{20, 2}, {6, 0}, {13, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bubbles);
        // The fixture is rebuilt so that bubbles and groups of the previous case are not counted
        // in this one.
        TearDown();
        SetUp();
        // Lines 0 and 1 are never struck and not counted.
        boardWith(fullLines(0, 1));
        for (int i = 0; i < c.bubbles; ++i) place(i % 10, 2 + i / 10);
        board->applyLevelItem_Thunder();
        EXPECT_FALSE(board->isScrolling);
        if (c.dropped == 0) {
            // With nothing to strike, no group is made at all, not an empty one.
            EXPECT_TRUE(board->groups.empty());
            continue;
        }
        ASSERT_EQ(board->groups.count, 1);
        const BubbleList* group = board->groups[0];
        EXPECT_EQ(group->reason, ExplosionReason::Drop);
        EXPECT_EQ(group->count(), c.dropped);
        EXPECT_EQ(group->score, 150);
        for (int i = 0; i < group->count(); ++i) {
            EXPECT_GE(group->bubbles[i]->cell.y, 2);
            EXPECT_EQ(group->delays[i], 0.0f);
        }
    }
}

TEST_F(BoardBonusTest, ThunderStrikesOnlyTheLowestTwelveLinesOfADeepBoard) {
    boardWith(fullLines(0, 19));
    board->applyLevelItem_Thunder();
    ASSERT_EQ(board->groups.count, 1);
    // Lines 8..19: 6 * 11 + 6 * 10 bubbles, one in seven.
    EXPECT_EQ(board->groups[0]->count(), 126 / 7);
    for (BubbleSprite* bubble : board->groups[0]->bubbles) EXPECT_GE(bubble->cell.y, 8);
}

TEST_F(BoardBonusTest, ThunderStrikesThreeCellsFromTheChomperButNotTwo) {
    // Lines 2..7 hold 63 bubbles, so thunder takes 63 / 7 = 9: exactly the nine bubbles three
    // cells from the chomper at (5, 3). Those farther are enemies (never struck), so no random
    // pick is left and the boundary shows whatever the draw: every bubble at distance 3 is
    // struck, none at 2 or less.
    const IntVec2 chomper(5, 3);
    auto distance = [&chomper](int x, int y) { return std::abs(x - chomper.x) + std::abs(y - chomper.y); };
    std::string map;
    for (int y = 2; y <= 7; ++y) {
        for (int x = 0; x < Board::getCellCount(y); ++x) {
            // The cells at distance 1 and 2 get the same ordinary code as those at 3, so only the
            // distance rule can spare them.
            const char* code = IntVec2(x, y) == chomper ? "80" : distance(x, y) <= 3 ? "11" : "90";
            map += (map.empty() ? "" : "/") + std::to_string(x) + "_" + std::to_string(y) + "_" + code;
        }
    }
    boardWith(map, 3);
    ASSERT_EQ(board->chomperCell, chomper);
    // The enemy flag belongs to TestBubble, so the cast relies on rocks being spawned from the
    // classes that boardWith registered.
    board->doBubbles([](BubbleSprite* bubble) { return bubble->getType() == BubbleType::Rock; },
                     [](BubbleSprite* bubble) { static_cast<TestBubble*>(bubble)->enemy = true; });
    board->applyLevelItem_Thunder();
    ASSERT_EQ(board->groups.count, 1);
    // A set, because the order in which thunder picks its bubbles does not matter here.
    std::set<std::pair<int, int>> struck;
    for (BubbleSprite* bubble : board->groups[0]->bubbles) struck.insert({bubble->cell.x, bubble->cell.y});
    const std::set<std::pair<int, int>> expected = {{3, 2}, {7, 2}, {2, 3}, {8, 3}, {3, 4},
                                                    {7, 4}, {4, 5}, {6, 5}, {5, 6}};
    EXPECT_EQ(struck, expected);
}

TEST_F(BoardBonusTest, StartItemsRecordThemselvesAndExtraMovesAddMoves) {
    boardWith("0_0_11");
    const int moves = level->remainMove;
    board->applyLevelItem(LevelItem::ExtraMoves, 4);
    EXPECT_FALSE(board->isScrolling);
    EXPECT_EQ(level->remainMove, moves + 4);
    board->applyLevelItem(LevelItem::LongAim, 3);
    EXPECT_EQ(level->remainMove, moves + 4);
    // Slot 0 counts ExtraMoves and slot 2 LongAim, one use each, whatever amount was passed with
    // the item.
    EXPECT_EQ(level->stats.itemUses[0], 1);
    EXPECT_EQ(level->stats.itemUses[2], 1);
    // The video item plays nothing, so it must not hold the turn.
    board->applyLevelItem(LevelItem::VideoItem, 3);
    EXPECT_FALSE(board->isScrolling);
    // Unlike the other two, the video item leaves its use count at zero.
    EXPECT_EQ(level->stats.itemUses[3], 0);
}

TEST_F(BoardBonusTest, MissileBurstsWhatItsLinePassesInOrderOfDistance) {
    boardWith("5_0_11/4_1_11/5_2_11/3_2_11/0_0_11");
    // Held here so that its removal can be seen.
    eng::RefPtr<eng::Node> missile(eng::Node::create());
    gameNode->addChild(missile.get());
    // Both are set to values the shot must change, so the checks below prove a reset and not a
    // starting value.
    board->turnTotal = 99;
    board->newTurnDone = true;
    board->shootBoosterMissile(missile.get(), 0.0f);
    EXPECT_TRUE(board->boosterShot);
    EXPECT_FALSE(board->newTurnDone);
    EXPECT_EQ(GameState::_state, GameState::RESOLVING);
    EXPECT_EQ(board->turnTotal, 0);
    ASSERT_EQ(board->groups.count, 1);
    const BubbleList* group = board->groups[0];
    EXPECT_EQ(group->reason, ExplosionReason::Missile);
    EXPECT_EQ(group->score, 10);
    // Straight up from (360, 160): cells (5, 2), (4, 1) and (5, 0) are within r + 37 of x = 360.
    const IntVec2 expected[] = {{5, 2}, {4, 1}, {5, 0}};
    ASSERT_EQ(group->count(), 3);
    const float reach = R + 37.0f;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(group->bubbles[i]->cell, expected[i]);
        const eng::Vec2 centre = board->getBubblePos(expected[i].x, expected[i].y, BubbleType::Simple);
        const float dx = centre.x - 360.0f;
        // The line enters the circle of radius reach half a chord before it is level with the
        // centre. For (4, 1), dx is -r, about -32.7, and reach about 69.7, so the half chord is
        // about 61.6. For the two cells at x = 360 it is the whole reach.
        const float entry = centre.y - 160.0f - std::sqrt(reach * reach - dx * dx);
        EXPECT_NEAR(group->delays[i], entry / 1280.0f, 1e-4);
    }
    EXPECT_LT(group->delays[0], group->delays[2]);
    EXPECT_EQ(board->flyingTargetCount, 1);
    // The missile covers the diagonal of a 720 x 1280 area at 1280 units a second: 1468.6 / 1280
    // is about 1.147 s, or 68 whole frames. The two extra frames make up for the rounding down and
    // let the removal happen.
    const float flight = eng::Vec2(720, 1280).length() / 1280.0f;
    app->step(static_cast<int>(flight * 60.0f) + 2);
    EXPECT_EQ(board->flyingTargetCount, 0);
    EXPECT_EQ(missile->getParent(), nullptr);
}

TEST_F(BoardBonusTest, FruitIsHandedToThePhysicsWorldAsAShotFruit) {
    boardWith("0_0_11");
    BubbleFruit* fruit = SpawnManager::getInstance()->spawnFruit(BubbleColor::Red, board);
    ASSERT_NE(fruit, nullptr);
    gameNode->addChild(fruit);
    fruit->setPosition(360, 160);
    board->shootFruit(fruit, 30.0f);
    ASSERT_EQ(host.bodies.size(), 1u);
    EXPECT_EQ(host.bodyTags[0], PhysicsTag::ShotFruit);
    EXPECT_EQ(host.callsOf("addBubbleOrFruit")[0].argument, "360.0,160.0,1.0000,6");
}

TEST_F(BoardBonusTest, BonusTimeWithMovesLeftFiresOneFruitPerMove) {
    boardWith("", 1, 7);
    win();
    EXPECT_EQ(host.countOf("tikoDoVictory"), 1);
    const int fired = runBonusTime(2000);
    EXPECT_FALSE(GameState::_isBonusTime);
    EXPECT_TRUE(GameState::_isEnded);
    EXPECT_EQ(fired, 7);
    EXPECT_EQ(host.countOf("removeCannonBalls"), 1);
    EXPECT_EQ(host.countOf("startBonusTime"), 1);
    ASSERT_EQ(host.callsOf("showLabelEffect").size(), 1u);
    EXPECT_EQ(host.callsOf("showLabelEffect")[0].argument, "bonestime");
    // Phase 5 is reached by way of the announcement and the fruits; with no moves left, bonus time
    // ends in phase 2.
    EXPECT_EQ(board->bonusPhase, 5);
}

TEST_F(BoardBonusTest, FruitsComeAtMostEvery20Milliseconds) {
    boardWith("", 1, 7);
    win();
    std::vector<unsigned> frames;
    int spent = 0;
    // Repeats the loop of runBonusTime because the frame of each shot is needed. Two shots in one
    // step would record the same frame, and their difference of 0 would fail below.
    for (int i = 0; i < 2000 && GameState::_isBonusTime; ++i) {
        app->step();
        while (host.countOf("shootFruit") > spent) {
            frames.push_back(app->frames());
            level->decRemainMove(1);
            ++spent;
        }
    }
    ASSERT_EQ(frames.size(), 7u);
    // 0.02 s is more than one 1/60 s frame: two frames at the least.
    for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_GE(frames[i] - frames[i - 1], 2u);
}

TEST_F(BoardBonusTest, BonusTimeWithNoMovesLeftSkipsTheFruits) {
    boardWith("", 1, 0);
    win();
    runBonusTime(2000);
    EXPECT_FALSE(GameState::_isBonusTime);
    EXPECT_EQ(host.countOf("showLabelEffect"), 0);
    EXPECT_EQ(host.countOf("startBonusTime"), 0);
    EXPECT_EQ(host.countOf("shootFruit"), 0);
    EXPECT_EQ(board->bonusPhase, 2);
}

TEST_F(BoardBonusTest, BonusTimeEndsAfterTenSettleTicksEvenWithBodiesFlying) {
    boardWith("", 1, 0);
    win();
    // This hold is never released, so the board cannot settle and only the limit on ticks can end
    // bonus time.
    board->holdTurn(TurnHolds::Kind::FallingBody);
    // 0.3 + 0.02 s to reach the announcement, then 0.8 s per settle tick.
    app->step(static_cast<int>((0.32f + 9 * 0.8f) * 60.0f));
    EXPECT_TRUE(GameState::_isBonusTime);
    runBonusTime(3 * 60);
    EXPECT_FALSE(GameState::_isBonusTime);
    EXPECT_EQ(board->bonusEndTicks, 11);
}

TEST_F(BoardBonusTest, BonusTimeDropsEveryBubbleLeft) {
    boardWith(fullLines(0, 2), 1, 0);
    win();
    runBonusTime(2000);
    EXPECT_FALSE(GameState::_isBonusTime);
    EXPECT_EQ(board->getBubbleCount(), 0);
    // lastCol is the index of the lowest line in use, so an empty board has -1, not 0.
    EXPECT_EQ(board->lastCol, -1);
}

TEST_F(BoardBonusTest, WonChomperRisesToTheTopAndLeavesBeforeTheDrop) {
    boardWith("5_0_80", 3, 0);
    BubbleSprite* chomper = board->getBubble(5, 0);
    ASSERT_NE(chomper, nullptr);
    const float startY = chomper->getPositionY();
    win();
    // Phase 0 runs at 0.3 s; the chomper then moves up by (2r - its y) in 0.3 s.
    float lastY = startY;
    // hasBubble is asked before each use of the pointer, since the chomper may be destroyed once
    // it leaves the board. lastY is read before the step, so it ends as the height one frame
    // before the removal.
    for (int i = 0; i < 80 && board->hasBubble(5, 0); ++i) {
        lastY = chomper->getPositionY();
        app->step();
    }
    EXPECT_FALSE(board->hasBubble(5, 0));
    EXPECT_TRUE(board->topCleared);
    // 18 frames until phase 0 and 18 for the rise make 36.
    EXPECT_GT(app->frames(), 35u);
    // The last frame seen on the board is at most one frame's travel short of 2r.
    EXPECT_NEAR(lastY, 2.0f * R, (2.0f * R - startY) / 18.0f + 0.01f);
    runBonusTime(600);
    EXPECT_FALSE(GameState::_isBonusTime);
    EXPECT_EQ(board->getBubbleCount(), 0);
}

TEST_F(BoardBonusTest, SwapBubbleBelowTheLastLineExtendsIt) {
    boardWith("0_0_11/1_0_12");
    BubbleSprite* bubble = board->getBubble(1, 0);
    board->swapBubble(bubble, 1, 1, true);
    EXPECT_EQ(board->lastCol, 1);
    EXPECT_EQ(board->getBubble(1, 1), bubble);
    EXPECT_EQ(board->getBubble(1, 0), nullptr);
    EXPECT_EQ(bubble->cell, IntVec2(1, 1));
    EXPECT_EQ(bubble->getPosition(), board->getBubblePosUnderRoot(1, 1, BubbleType::Simple));
    // Two lines down is not a cell of the grid: the bubble stays.
    board->swapBubble(bubble, 1, 3, true);
    EXPECT_EQ(board->getBubble(1, 1), bubble);
    EXPECT_EQ(bubble->cell, IntVec2(1, 1));
}

TEST_F(BoardBonusTest, SwapBubblesExchangesCellsAndPositions) {
    boardWith("0_0_11/4_2_12");
    BubbleSprite* a = board->getBubble(0, 0);
    BubbleSprite* b = board->getBubble(4, 2);
    board->swapBubble(a, 4, 2, true);
    EXPECT_EQ(board->getBubble(4, 2), a);
    EXPECT_EQ(board->getBubble(0, 0), b);
    EXPECT_EQ(a->getPosition(), board->getBubblePosUnderRoot(4, 2, BubbleType::Simple));
    EXPECT_EQ(b->getPosition(), board->getBubblePosUnderRoot(0, 0, BubbleType::Simple));
    // With false only the cells change hands: a is back in cell (0, 0) while its sprite stays
    // where cell (4, 2) is drawn.
    board->swapBubbles(a, b, false);
    EXPECT_EQ(board->getBubble(0, 0), a);
    EXPECT_EQ(a->getPosition(), board->getBubblePosUnderRoot(4, 2, BubbleType::Simple));
}

TEST_F(BoardBonusTest, RandomSwapsKeepSpritesOnTheirCells) {
    boardWith("0_0_11/1_0_12/2_0_13/3_0_11");
    List<BubbleSprite*> one;
    one.add(board->getBubble(3, 0));
    // Shows that a list of one draws no random number: after the same seed, the first rand() must
    // still be the first of the sequence. A draw inside the call would shift it.
    srand(5);
    const int expected = rand();
    srand(5);
    board->swapBubblesRandomly(one);
    EXPECT_EQ(rand(), expected);
    EXPECT_EQ(board->getBubble(3, 0), one[0]);

    List<BubbleSprite*> three;
    for (int x = 0; x < 3; ++x) three.add(board->getBubble(x, 0));
    board->swapBubblesRandomly(three);
    // The order is random, so only consistency is checked: each bubble's cell, grid entry and
    // position agree, and three distinct cells mean none was lost or used twice.
    std::set<int> cells;
    for (BubbleSprite* bubble : three) {
        cells.insert(bubble->cell.x);
        EXPECT_EQ(bubble->cell.y, 0);
        EXPECT_EQ(board->getBubble(bubble->cell.x, 0), bubble);
        EXPECT_EQ(bubble->getPosition(), board->getBubblePosUnderRoot(bubble->cell.x, 0, BubbleType::Simple));
    }
    EXPECT_EQ(cells, (std::set<int>{0, 1, 2}));
}

}  // namespace
