/*
 * Checks which bubbles a board gathers into explosion groups, and with what reason, score, colour
 * and delay, after a match, a drop, a blast or a special bubble. A test builds a field from a map
 * string of x_y_code entries and sets the board off with a fired shot or a direct call. It can
 * then read the groups before anything bursts, because they wait on the board until their delays
 * are counted down. Loops that need a fresh field per case take the old board out of the scene
 * before making the next one.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include "board/Board.h"
#include "bubbles/BubbleList.h"
#include "bubbles/BubbleRainbow.h"
#include "bubbles/BubbleSprite.h"
#include "bubbles/SpawnManager.h"
#include "core/Math.h"
#include "core/GameState.h"
#include "level/Level.h"
#include "support/BoardFixture.h"
#include "support/TestBubbles.h"

namespace {
using Cells = std::set<std::pair<int, int>>;
// An upper bound for waiting loops: 600 frames of 1/60 s are ten seconds of play, so a board that
// never settles fails a test instead of hanging it.
constexpr int MAX_FRAMES = 600;
constexpr float DT = 1.0f / 60.0f;

Cells cellsOf(const BubbleList& group) {
    Cells cells;
    for (BubbleSprite* bubble : group.bubbles) cells.insert({bubble->cell.x, bubble->cell.y});
    return cells;
}
}  // namespace

class BoardMatchTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        SpawnManager* spawner = SpawnManager::getInstance();
        registerTestBubbles(*spawner);
        // Plain stand-ins: these tests are about what the board does around them.
        for (BubbleType type : {BubbleType::Mud, BubbleType::Fox, BubbleType::Missile, BubbleType::Bomb,
                                BubbleType::BoosterRainbow}) {
            spawner->registerBubbleClass(type, &TestBubble::createInstance);
        }
    }

    // Tests ignore the returned pointer and work on the fixture's board, which makeBoard has set
    // by then. The null check is an EXPECT because gtest's ASSERT macros only compile in functions
    // that return void.
    Board* make(const std::string& map, int mode = 1) {
        Board* made = makeBoard(levelJson(map, mode));
        EXPECT_NE(made, nullptr);
        return made;
    }

    BubbleSprite* at(int x, int y) const { return board->getBubble(x, y); }

    // What the turn machine does each frame while groups count down.
    void runExplosions() {
        // The groups count down first and explodeBubbles then handles those that have finished, so
        // a group with zero delay can go in the very first frame. If the frame limit ends the
        // loop, the check after it reports the groups still waiting.
        for (int i = 0; i < MAX_FRAMES && board->groups.count > 0; ++i) {
            for (BubbleList* group : board->groups) group->update(DT);
            board->explodeBubbles();
            app->step();
        }
        EXPECT_EQ(board->groups.count, 0);
    }

    void fireAndLand(float angle) {
        BubbleSprite* shot = SpawnManager::getInstance()->spawnBubbleSprite(BubbleType::Simple, BubbleColor::Red, board);
        shot->setPosition(host.cannonPos);
        gameNode->addChild(shot, 5);
        // Must be set before the shot is fired: a test that fires twice still has RESOLVING from
        // its first shot, and the wait below would then end before the second one has landed.
        GameState::_state = GameState::FLYING;
        board->shootBubble(shot, host.cannonPos + Math::getVector(angle) * 100.0f);
        // A failed ASSERT leaves only this helper, not the test that called it. lastShot then
        // keeps its old value, so callers compare it with the landing cell before they use it.
        ASSERT_TRUE(app->stepUntil([] { return GameState::_state == GameState::RESOLVING; }, MAX_FRAMES));
        lastShot = shot;
    }

    int scoreLabelsOf(int score) const {
        int count = 0;
        for (const FakeBoardHost::Call& call : host.callsOf("showScoreLabel")) {
            // rfind with start position 0 is a "begins with" test. The comma belongs to the prefix
            // so that a score of 60 matches "60,..." but not "600,...".
            if (call.argument.rfind(std::to_string(score) + ",", 0) == 0) ++count;
        }
        return count;
    }

    BubbleSprite* lastShot = nullptr;
};

TEST_F(BoardMatchTest, AShotMakingThreeBurstsAndOneMakingTwoStays) {
    struct Case {
        const char* map;
        int groups;
        // Bubbles on the board at the end, the shot included. In the first case two reds and the
        // red shot all burst, which leaves 0; in the second the red pair and the green bubble
        // stay, which leaves 3.
        int left;
    };
    // Just left of straight up the red shot sticks in (4, 1), under (4, 0) and (5, 0).
    const Case cases[] = {{"4_0_11/5_0_11", 1, 0}, {"5_0_11/4_0_12", 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        make(c.map);
        fireAndLand(-1.0f);
        ASSERT_EQ(at(4, 1), lastShot);
        ASSERT_TRUE(lastShot->activated);
        board->getExplosionPossibilities();
        EXPECT_EQ(board->groups.count, c.groups);
        EXPECT_FALSE(lastShot->activated);  // tried once
        runExplosions();
        EXPECT_EQ(board->getBubbleCount(), c.left);
        board->removeFromParent();
    }
}

TEST_F(BoardMatchTest, TwelveInAChainScoreSixtyEachWithRingDelays) {
    make("0_0_11/1_0_11/2_0_11/3_0_11/4_0_11/5_0_11/6_0_11/7_0_11/8_0_11/9_0_11/10_0_11/0_1_11");
    // Marks the start of the search by hand, where a landed shot would have set the flag itself.
    // The rings are counted from this cell, so another start would change every expected delay
    // below.
    at(0, 0)->activated = true;
    board->getExplosionPossibilities();
    ASSERT_EQ(board->groups.count, 1);
    const BubbleList& group = *board->groups[0];
    ASSERT_EQ(group.count(), 12);
    EXPECT_EQ(group.reason, ExplosionReason::Match);
    EXPECT_EQ(group.color, BubbleColor::Red);
    EXPECT_EQ(group.score, 60);
    // The total is booked when the group is formed, before any bubble has burst: 12 bubbles at 60
    // each.
    EXPECT_EQ(board->turnTotal, 720);
    // One ring per step away from the start, depth first, capped at the fifth ring.
    const std::vector<std::pair<IntVec2, float>> expected = {
        {IntVec2(0, 0), 0.0f},  {IntVec2(1, 0), 0.12f}, {IntVec2(0, 1), 0.12f}, {IntVec2(2, 0), 0.24f},
        {IntVec2(3, 0), 0.36f}, {IntVec2(4, 0), 0.48f}, {IntVec2(5, 0), 0.6f},  {IntVec2(6, 0), 0.6f},
        {IntVec2(10, 0), 0.6f},
    };
    for (const auto& [cell, delay] : expected) {
        SCOPED_TRACE(std::to_string(cell.x) + "," + std::to_string(cell.y));
        // Bubbles are looked up by cell, so the test does not depend on their order in the group.
        // The index found serves for delays as well, since the two lists run in parallel.
        const int i = group.bubbles.find([cell](BubbleSprite* b) { return b->cell == cell; });
        ASSERT_GE(i, 0);
        EXPECT_NEAR(group.delays[i], delay, 1e-5f);
        // Turns the delay back into a ring number; adding 0.5 before the cast rounds to the
        // nearest ring. For 0.36 that gives 3.5 and so ring 3, for 0.6 it gives 5.5 and so ring 5.
        // Cell (10, 0) is ten steps away and still carries ring 5.
        EXPECT_EQ(group.bubbles[i]->order, std::min(static_cast<int>(delay / 0.12f + 0.5f), 5));
    }
    runExplosions();
    EXPECT_EQ(scoreLabelsOf(60), 12);
    EXPECT_EQ(board->getBubbleCount(), 0);
}

// The red pair alone is one short of the three a match needs, so the number of groups tells
// directly whether the bubble in (2, 0) was counted.
TEST_F(BoardMatchTest, ABossOfTheSameColourDoesNotJoinTheMatch) {
    // (2, 0) beside the red pair (3, 0), (4, 0): a red boss stays out, a red plain bubble joins.
    const std::pair<const char*, int> cases[] = {{"2_0_41/3_0_11/4_0_11", 0}, {"2_0_11/3_0_11/4_0_11", 1}};
    for (const auto& [map, groups] : cases) {
        SCOPED_TRACE(map);
        make(map);
        at(3, 0)->activated = true;
        board->getExplosionPossibilities();
        EXPECT_EQ(board->groups.count, groups);
        board->removeFromParent();
    }
}

TEST_F(BoardMatchTest, FiveConnectedMudBubblesBurstTogether) {
    make("0_0_150/1_0_150/2_0_150/3_0_150/9_0_150");
    // No bubble is activated here: mud is found by the search itself. Five mud bubbles are on the
    // field already, but the one in (9, 0) touches none of the others, and a run of four is not
    // enough.
    board->getExplosionPossibilities();
    EXPECT_EQ(board->groups.count, 0);

    board->addBubble(SpawnManager::getInstance()->spawnBubbleSprite(BubbleType::Mud, BubbleColor::None, board), 4, 0);
    board->getExplosionPossibilities();
    ASSERT_EQ(board->groups.count, 1);
    const BubbleList& group = *board->groups[0];
    EXPECT_EQ(cellsOf(group), (Cells{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}));
    // Unlike a colour match, the mud group has no rings: each bubble has delay 0 and order 0, so
    // all five go at the same moment.
    for (int i = 0; i < group.count(); ++i) {
        EXPECT_EQ(group.delays[i], 0.0f);
        EXPECT_EQ(group.bubbles[i]->order, 0);
    }
}

TEST_F(BoardMatchTest, WhatFallsDependsOnTheLevelMode) {
    // A red bubble hangs in line 0; a green pair floats in line 3 with the mode's anchor above
    // it in (5, 2) for the chomper and weasel levels.
    struct Case {
        int mode;
        const char* anchor;
        Cells dropped;
    };
    const Case cases[] = {
        {1, "", {{5, 3}, {6, 3}}},
        {2, "", {{5, 3}, {6, 3}}},
        {3, "/5_2_80", {{0, 0}}},
        {4, "/5_2_70", {{0, 0}}},
        {0, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        make(std::string("0_0_11/5_3_12/6_3_12") + c.anchor, c.mode);
        board->checkIsolation();
        Cells dropped;
        for (BubbleList* group : board->groups) {
            EXPECT_EQ(group->reason, ExplosionReason::Drop);
            // The score is per bubble and does not grow with the group: the single red bubble and
            // the green pair both give 150.
            EXPECT_EQ(group->score, 150);
            for (float delay : group->delays) EXPECT_FLOAT_EQ(delay, 0.12f);
            for (const auto& cell : cellsOf(*group)) dropped.insert(cell);
        }
        EXPECT_EQ(dropped, c.dropped);
        board->removeFromParent();
    }
}

TEST_F(BoardMatchTest, AFallingBossTakesItsCellsAlong) {
    // The boss in (5, 3) has its cells in (5, 4) and (6, 4); a green bubble hangs beside it.
    make("0_0_11/5_3_41/4_3_12");
    board->checkIsolation();
    ASSERT_EQ(board->groups.count, 1);
    EXPECT_EQ(cellsOf(*board->groups[0]), (Cells{{5, 3}, {4, 3}}));
}

TEST_F(BoardMatchTest, LooseCellsOfABossThatHangsElsewhereMakeNoGroupAndTheFieldSettles) {
    // The boss's own cell is taken over (as when another boss's cell is stored there): its two
    // cells in (5, 4) and (6, 4) hang from nothing, but they leave only with their boss.
    make("0_0_11/5_3_41");
    // Empties only the slot of the boss's own cell. The two other cells stay in the field, which
    // the next check confirms; without them the test would pass on a field with nothing loose in
    // it.
    board->setBubble(5, 3, nullptr);
    ASSERT_TRUE(at(5, 4) && at(5, 4)->isBossChild());
    board->checkIsolation();
    EXPECT_EQ(board->groups.count, 0);
    // Frame after frame nothing finishes, so the turn can end.
    EXPECT_FALSE(board->explodeBubbles());
    // The second call shows that the first has left no half-finished work behind that a later
    // frame would pick up.
    EXPECT_FALSE(board->explodeBubbles());
    EXPECT_EQ(board->groups.count, 0);
}

TEST_F(BoardMatchTest, AnIsolationCheckThatFoundNothingSeesEveryLaterChangeOfTheField) {
    // A green pair hangs from the red bubble in (5, 0); the first check finds nothing to drop.
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing;
        // they get the board as an argument since each case builds its own.
        void (*change)(Board&);
        Cells dropped;
    };
    const Case cases[] = {
        {"nothing changed", [](Board&) {}, {}},
        {"anchor removed", [](Board& b) { b.removeBubble(b.getBubble(5, 0), false); }, {{5, 1}, {5, 2}}},
        {"anchor moved away",
         [](Board& b) {
             BubbleSprite* anchor = b.getBubble(5, 0);
             b.setBubble(5, 0, nullptr);
             b.setBubble(9, 0, anchor);
         },
         {{5, 1}, {5, 2}}},
        {"pair cut in two", [](Board& b) { b.removeBubble(b.getBubble(5, 1), false); }, {{5, 2}}},
        // A chomper level hangs everything from the chomper, and there is none.
        {"level mode changed", [](Board& b) { b.level->mode = LevelMode::DefeatChomper; }, {{5, 0}, {5, 1}, {5, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make("5_0_11/5_1_12/5_2_12");
        board->checkIsolation();
        // The first check has to come up empty, otherwise the groups counted after the change
        // could stem from the untouched field. The second check must then not rely on that earlier
        // answer.
        ASSERT_EQ(board->groups.count, 0);
        c.change(*board);
        board->checkIsolation();
        Cells dropped;
        for (BubbleList* group : board->groups) {
            EXPECT_EQ(group->reason, ExplosionReason::Drop);
            for (const auto& cell : cellsOf(*group)) dropped.insert(cell);
        }
        EXPECT_EQ(dropped, c.dropped);
        board->removeFromParent();
    }
}

TEST_F(BoardMatchTest, AnIsolationCheckAfterAnotherSearchWritesItsRingNumbersAgain) {
    // The ring numbers pick a blasted bubble's pop sound, so the last search's must stand.
    make("5_0_11/5_1_12/5_2_12");
    board->checkIsolation();
    ASSERT_EQ(board->groups.count, 0);
    // The field is walked from its lowest line: (5, 1) is one ring from (5, 2), (5, 0) two.
    EXPECT_EQ(at(5, 1)->order, 1);
    EXPECT_EQ(at(5, 0)->order, 2);
    BubbleList other;
    other.add(at(5, 2), 0.0f);
    board->getNeighborBubblesRecursive(at(5, 2), other, {}, 3);
    // Proves that the other search really overwrote the ring number. Without this the last two
    // expectations could pass on values left from the first check. The field itself has not
    // changed since then, so a check that merely repeated its old answer would leave the 3 in
    // place.
    ASSERT_EQ(at(5, 1)->order, 3);
    board->checkIsolation();
    EXPECT_EQ(board->groups.count, 0);
    EXPECT_EQ(at(5, 1)->order, 1);
    EXPECT_EQ(at(5, 0)->order, 2);
}

TEST_F(BoardMatchTest, AMissileClearsItsLineAndDropsTheLinesBelowDownToAGap) {
    // Lines 0..9 hang on column 0; the missile and a weasel sit in line 3.
    std::string map = "1_3_130/2_3_70";
    // Adds ten red bubbles, (0, 0) to (0, 9), so each line from 0 to 9 has one bubble that can
    // show whether the line was blasted, dropped or left alone.
    for (int y = 0; y <= 9; ++y) map += "/0_" + std::to_string(y) + "_11";
    struct Case {
        const char* name;
        int gap;  // an emptied line, or -1
        Cells dropped;
    };
    const Case cases[] = {
        {"no gap", -1, {{0, 4}, {0, 5}, {0, 6}, {0, 7}, {0, 8}, {0, 9}}},
        {"gap at line 6", 6, {{0, 4}, {0, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make(map);
        if (c.gap >= 0) board->removeBubble(at(0, c.gap), false);
        BubbleSprite* missile = at(1, 3);
        board->explodeBubbleByFunction(missile, ExplosionReason::Match, 40, BubbleColor::None);
        EXPECT_EQ(at(1, 3), nullptr);
        // The order is fixed: the missile's own line comes first as a blast, the lines below
        // second as a drop. The drop's delay of 0.252 is longer than the blast's 0.12, so the
        // lines start to fall after the blast.
        ASSERT_EQ(board->groups.count, 2);
        EXPECT_EQ(board->groups[0]->reason, ExplosionReason::Blast);
        EXPECT_EQ(cellsOf(*board->groups[0]), (Cells{{0, 3}}));  // the weasel stays
        EXPECT_FLOAT_EQ(board->groups[0]->delays[0], 0.12f);
        EXPECT_EQ(board->groups[1]->reason, ExplosionReason::Drop);
        EXPECT_EQ(cellsOf(*board->groups[1]), c.dropped);
        for (float delay : board->groups[1]->delays) EXPECT_FLOAT_EQ(delay, 0.252f);
        board->removeFromParent();
    }
}

TEST_F(BoardMatchTest, ABombBlastsItsNeighboursButNotTheWeaselAndNotWhenFalling) {
    const std::pair<ExplosionReason, int> cases[] = {{ExplosionReason::Match, 1}, {ExplosionReason::Drop, 0}};
    for (const auto& [reason, groups] : cases) {
        SCOPED_TRACE(static_cast<int>(reason));
        make("5_0_11/6_0_70/4_1_12/5_1_140/6_1_13");
        board->explodeBubbleByFunction(at(5, 1), reason, 10, BubbleColor::None);
        // The bomb leaves its cell in both cases. The reason only decides whether it takes its
        // neighbours along, and with Drop there is no group, so groups[0] must not be read.
        EXPECT_EQ(at(5, 1), nullptr);
        ASSERT_EQ(board->groups.count, groups);
        if (groups) {
            EXPECT_EQ(board->groups[0]->reason, ExplosionReason::Blast);
            EXPECT_EQ(cellsOf(*board->groups[0]), (Cells{{5, 0}, {4, 1}, {6, 1}}));
            for (float delay : board->groups[0]->delays) EXPECT_FLOAT_EQ(delay, 0.12f);
        }
        board->removeFromParent();
    }
}

TEST_F(BoardMatchTest, ABombWithNothingAroundRegistersNoGroup) {
    // An empty group would count as finished at once and end the explosion pass early.
    make("5_0_11/8_3_140");
    board->explodeBubbleByFunction(at(8, 3), ExplosionReason::Match, 40, BubbleColor::None);
    EXPECT_EQ(at(8, 3), nullptr);
    EXPECT_EQ(board->groups.count, 0);
}

TEST_F(BoardMatchTest, ARainbowBallTakesEachNeighbourWithItsColourGroup) {
    // The ball in (5, 1): red (5, 0) hangs with red (4, 0); green (6, 1) is alone.
    make("4_0_11/5_0_11/6_1_12/5_1_250");
    board->explodeBubbleByFunction(at(5, 1), ExplosionReason::Match, 40, BubbleColor::None);
    ASSERT_EQ(board->groups.count, 2);
    EXPECT_EQ(board->groups[0]->reason, ExplosionReason::Rainbow);
    EXPECT_EQ(board->groups[0]->color, BubbleColor::Red);
    EXPECT_EQ(cellsOf(*board->groups[0]), (Cells{{5, 0}, {4, 0}}));
    EXPECT_EQ(board->groups[1]->color, BubbleColor::Green);
    EXPECT_EQ(cellsOf(*board->groups[1]), (Cells{{6, 1}}));
    // Two reds and one green at 60 each make 180. Neither group needs three bubbles here, and the
    // 40 passed in for the ball is not part of the total.
    EXPECT_EQ(board->turnTotal, 3 * 60);
    // An activated bubble is where a match search starts, so members of a rainbow group must not
    // carry the flag.
    EXPECT_FALSE(at(5, 0)->activated);
    EXPECT_FALSE(at(6, 1)->activated);
}

TEST_F(BoardMatchTest, RainbowAndMysteryBoxTurnIntoPlainBubbles) {
    make("5_0_100/7_0_180");
    auto* rainbow = dynamic_cast<BubbleRainbow*>(at(5, 0));
    ASSERT_NE(rainbow, nullptr);
    rainbow->takenColor = BubbleColor::Green;
    board->explodeBubbleByFunction(rainbow, ExplosionReason::Match, 40, BubbleColor::Green);
    board->explodeBubbleByFunction(at(7, 0), ExplosionReason::Match, 40, BubbleColor::None);
    // The cell is read again instead of using the old pointer, because what counts is the bubble
    // that now stands there.
    ASSERT_NE(at(5, 0), nullptr);
    EXPECT_EQ(at(5, 0)->getType(), BubbleType::Simple);
    EXPECT_EQ(at(5, 0)->getColor(), BubbleColor::Green);
    EXPECT_TRUE(at(5, 0)->activated);
    ASSERT_NE(at(7, 0), nullptr);
    EXPECT_EQ(at(7, 0)->getType(), BubbleType::Simple);
    EXPECT_TRUE(at(7, 0)->hasColor());  // drawn from the level's colours
    EXPECT_FALSE(at(7, 0)->activated);
    EXPECT_EQ(host.countOf("showScoreLabel"), 0);  // neither exploded
}

TEST_F(BoardMatchTest, PraiseThresholds) {
    struct Case {
        int total;
        bool booster;
        const char* label;
        int after;
    };
    const Case cases[] = {
        {999, false, "", 999},         {1000, false, "good", 0},     {1499, false, "good", 0},
        {1500, false, "amazing", 0},   {1999, false, "amazing", 0},  {2000, false, "", 0},
        {1500, true, "", 1500},
    };
    // One board serves all cases, and its single bubble neither bursts nor falls. The total
    // therefore changes only through the praise step, and each case has to set both inputs anew.
    make("0_0_11", 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        host.calls.clear();
        board->turnTotal = c.total;
        board->boosterShot = c.booster;
        board->getExplosionPossibilities();
        const auto labels = host.callsOf("showLabelEffect");
        if (*c.label) {
            ASSERT_EQ(labels.size(), 1u);
            EXPECT_EQ(labels[0].argument, c.label);
        } else {
            EXPECT_TRUE(labels.empty());
        }
        // A total that reaches 1000 goes back to 0, 2000 included. A total of 999 is kept, and
        // after a booster shot even 1500 is kept.
        EXPECT_EQ(board->turnTotal, c.after);
    }
}

TEST_F(BoardMatchTest, ComboFromTheSecondTurnFeverAtFiveSuperFeverAtTen) {
    std::string map = "0_0_11";
    // Eleven bubbles: one for each of the ten turns, and (10, 0) for the booster shot at the end.
    for (int x = 1; x <= 10; ++x) map += "/" + std::to_string(x) + "_0_11";
    make(map);
    host.calls.clear();  // filling the board resets the fever
    for (int turn = 1; turn <= 10; ++turn) {
        board->comboCounted = false;  // a new turn
        BubbleList group;
        group.add(at(turn - 1, 0), 0.0f);
        board->explodeBubbleList(group);
        // Exploding the same group again in one turn must not raise the combo. If it did, the list
        // of calls below would run ahead of the turns.
        board->explodeBubbleList(group);  // counted once per turn
    }
    std::vector<std::string> seen;
    for (const FakeBoardHost::Call& call : host.calls) {
        // Combo and fever calls go into one list, so their order is tested too: the combo of 5 is
        // shown before the fever starts. The first turn shows no combo.
        if (call.method == "showCombo" || call.method == "setFever") seen.push_back(call.method + call.argument);
    }
    const std::vector<std::string> expected = {"showCombo2", "showCombo3", "showCombo4", "showCombo5", "setFever1",
                                               "showCombo6", "showCombo7", "showCombo8", "showCombo9", "showCombo10",
                                               "setFever2"};
    EXPECT_EQ(seen, expected);

    // A booster shot's turn leaves the count alone.
    board->comboCounted = false;
    board->boosterShot = true;
    BubbleList group;
    group.add(at(10, 0), 0.0f);
    board->explodeBubbleList(group);
    // The new turn would have made it 11 without the booster flag.
    EXPECT_EQ(board->comboCount, 10);
}
