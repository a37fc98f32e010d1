/*
 * Drives a Board through turns in a headless app and checks what has to finish, and in which
 * order, before the player may shoot again. The usual path is boardWith to build a level from a
 * map string, landShot to put the run in RESOLVING, then app->step until the state becomes WAITING
 * or WON. Tests of the between-turn moves call onBeforeNewTurn directly and step until busyCount
 * is back at zero. Run state, clock, game data and settings outlive a single board, so tests set
 * the state they need before stepping and TearDown drops the rest.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <utility>
#include <vector>
#include "board/Board.h"
#include "bubbles/BubbleChameleon.h"
#include "bubbles/BubbleList.h"
#include "bubbles/BubbleSprite.h"
#include "bubbles/BubbleTornado.h"
#include "bubbles/BubbleWaterwheel.h"
#include "bubbles/SpawnManager.h"
#include "core/GameClock.h"
#include "data/GameData.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/storage/SettingsStore.h"
#include "core/GameState.h"
#include "level/Level.h"
#include "support/BoardFixture.h"
#include "support/LogCapture.h"
#include "support/TestBubbles.h"

namespace {

// 2024-01-01 was a Monday; noon UTC.
constexpr GameClock::Seconds MONDAY_NOON = 1704067200 + 12 * 3600;
// Exactly two days later, so still noon UTC; the win streak test uses it as a day on which a
// streak of 5 earns no extra moves.
constexpr GameClock::Seconds WEDNESDAY_NOON = MONDAY_NOON + 2 * GameClock::SECONDS_PER_DAY;

class BoardTurnTest : public BoardFixture {
protected:
    // The clock and these singletons are process-wide: without this, a faked day or a stored
    // wincount would carry over into the next test. Tests with a case table also call TearDown and
    // SetUp by hand, so that each case starts from a fresh fixture; the first such call discards
    // the one gtest has just set up.
    void TearDown() override {
        GameData::destroyInstance();
        eng::SettingsStore::destroyInstance();
        GameClock::clearFake();
        GameClock::setTimeZone("");
        BoardFixture::TearDown();
    }
    Board* boardWith(const std::string& map, int mode = 1, int moves = 20, int targets = 1) {
        SpawnManager& spawns = *SpawnManager::getInstance();
        // Registration comes before makeBoard, so that map codes such as 190 become their own
        // classes; the tornado tests dynamic_cast to BubbleTornado and rely on it.
        registerTestBubbles(spawns);
        spawns.registerBubbleClass(BubbleType::Chameleon, &BubbleChameleon::createInstance);
        spawns.registerBubbleClass(BubbleType::Tornado, &BubbleTornado::createInstance);
        spawns.registerBubbleClass(BubbleType::Waterwheel, &BubbleWaterwheel::createInstance);
        Board* made = makeBoard(levelJson(map, mode, "", moves, targets));
        EXPECT_NE(made, nullptr);
        // EXPECT_NE records a failure but does not stop the function, so a null board still
        // reaches this point and must not be dereferenced. Scheduling the update is what lets
        // app->step drive the board.
        if (made) made->scheduleUpdate();
        return made;
    }
    // A shot has landed and nothing is left to resolve.
    void landShot() {
        // Setting RESOLVING also makes endTurn meaningful, since a WAITING left over from the
        // previous turn would satisfy it at once. Clearing newTurnDone asks for the between-turn
        // moves to run before the turn ends. Needs a board, so boardWith goes first.
        GameState::_state = GameState::RESOLVING;
        board->newTurnDone = false;
    }
    // Gives false when the state has not become WAITING within maxFrames, so a turn that hangs
    // shows up as a failed expectation instead of an endless loop.
    bool endTurn(int maxFrames = 200) {
        return app->stepUntil([] { return GameState::_state == GameState::WAITING; }, maxFrames);
    }
};

TEST_F(BoardTurnTest, TurnWaitsForEveryAnimationCounter) {
    // Static because the lambdas below are stored as plain function pointers and so cannot capture
    // a local; the token has to pass from hold to release.
    static TurnHolds::Token held = 0;
    struct Case {
        const char* name;
        void (*hold)(Board*);
        void (*release)(Board*);
    };
    const Case cases[] = {
        {"busyCount", [](Board* b) { held = b->holdTurn(TurnHolds::Kind::Busy); }, [](Board* b) { b->releaseTurn(held); }},
        {"flyingTargetCount", [](Board* b) { held = b->holdTurn(TurnHolds::Kind::FlyingTarget); },
         [](Board* b) { b->releaseTurn(held); }},
        {"isScrolling", [](Board* b) { b->isScrolling = true; }, [](Board* b) { b->isScrolling = false; }},
        {"paused", [](Board*) { GameState::_isPaused = true; }, [](Board*) { GameState::_isPaused = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Only calls made from here on count towards the checkFriendBubble total, which must be
        // exactly one for this case's single turn.
        host.calls.clear();
        boardWith("0_0_11/1_0_12");
        landShot();
        c.hold(board);
        // Thirty frames are far more than the two a free turn needs below, so a state that is
        // still RESOLVING shows that the hold is what keeps it there.
        app->step(30);
        EXPECT_EQ(GameState::_state, GameState::RESOLVING);
        // The hold blocks the between-turn moves as well, not just the final change to WAITING.
        EXPECT_FALSE(board->newTurnDone);
        c.release(board);
        // One frame for the between-turn moves, one to end the turn.
        app->step(2);
        EXPECT_EQ(GameState::_state, GameState::WAITING);
        EXPECT_EQ(host.countOf("checkFriendBubble"), 1);
    }
}

TEST_F(BoardTurnTest, TurnWaitsForRegisteredGroups) {
    boardWith("0_0_11/1_0_12");
    auto* group = new BubbleList();
    group->reason = ExplosionReason::Drop;
    group->add(board->getBubble(1, 0), 0.5f);
    board->groups.add(group);
    landShot();
    // The stall test counts 60 frames to a second, so 20 frames are about 0.33 s, less than the
    // 0.5 given with the bubble: the group is still registered and no turn hold is needed to keep
    // the state in RESOLVING.
    app->step(20);
    EXPECT_EQ(GameState::_state, GameState::RESOLVING);
    EXPECT_TRUE(endTurn());
    EXPECT_TRUE(board->groups.empty());
}

TEST_F(BoardTurnTest, StartItemsApplyOnePerFrameInOrder) {
    boardWith("0_0_11/1_0_12");
    // The flags are set in the order 0, 2, 1 on purpose: the loop below expects 0, 1, 2, so the
    // order comes from the index and not from when an item was chosen.
    level->startItems[0] = true;
    level->startItems[2] = true;
    level->startItems[1] = true;
    const int moves = level->remainMove;
    GameState::_state = GameState::STARTING;
    const int order[] = {0, 1, 2};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        app->step();
        for (int item = 0; item < 3; ++item) {
            // After the second frame (i = 1), items 0 and 1 have one use each and their flags are
            // cleared, while item 2 is unused and still flagged. A use count of 2 would mean that
            // an item was applied again on a later frame.
            EXPECT_EQ(level->stats.itemUses[item], item <= order[i] ? 1 : 0);
            EXPECT_EQ(level->startItems[item], item > order[i]);
        }
        // Holds even after the third item: the start phase needs further frames to reach WAITING.
        EXPECT_EQ(GameState::_state, GameState::STARTING);
    }
    app->step(2);
    EXPECT_EQ(GameState::_state, GameState::WAITING);
    // The three items together add three moves to the level's own.
    EXPECT_EQ(level->remainMove, moves + 3);
}

TEST_F(BoardTurnTest, WinStreakRewardFollowsTheClampedStreak) {
    struct Case {
        int streak;
        GameClock::Seconds now;
        bool challenge;
        int stored;
        int extra;
    };
    // On Monday the reward is the clamped streak plus two: 1 gives 3 moves, 2 gives 4, and 5 is
    // cut to 3 and gives 5. Zero gives nothing, and -2 is raised to 0. On Wednesday and in a
    // challenge the streak is still clamped and kept, but no moves are added.
    const Case cases[] = {
        {0, MONDAY_NOON, false, 0, 0},     {1, MONDAY_NOON, false, 1, 3}, {2, MONDAY_NOON, false, 2, 4},
        {5, MONDAY_NOON, false, 3, 5},     {5, WEDNESDAY_NOON, false, 3, 0},
        {2, MONDAY_NOON, true, 2, 0},      {-2, MONDAY_NOON, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.streak << (c.challenge ? " challenge" : ""));
        TearDown();
        SetUp();
        // The weekday depends on the time zone, so it is pinned; the machine's own zone could
        // otherwise move the faked time to another day.
        GameClock::setTimeZone("UTC");
        GameClock::setFake(c.now);
        eng::SettingsStore::getInstance()->setIntegerForKey("toplevel", 20);
        // Written before the board exists and before GameData is asked for the streak, so the
        // value is in place for whichever reads it first.
        eng::SettingsStore::getInstance()->setIntegerForKey("wincount", c.streak);
        boardWith("0_0_11");
        level->isChallenge = c.challenge;
        const int moves = level->remainMove;
        GameState::_state = GameState::STARTING;
        app->step(5);
        EXPECT_EQ(GameState::_state, GameState::WAITING);
        EXPECT_EQ(GameData::getInstance()->getCurWinStreak(), c.stored);
        EXPECT_EQ(level->remainMove, moves + c.extra);
    }
}

TEST_F(BoardTurnTest, WinIsSeenBeforeTheBetweenTurnMoves) {
    boardWith("0_0_11/1_0_20/3_0_11");
    BubbleSprite* chameleon = board->getBubble(1, 0);
    const BubbleColor colour = chameleon->getColor();
    // The level was built with one target, so this meets the goal before the turn has been
    // resolved.
    level->addTarget();
    landShot();
    app->step();
    EXPECT_EQ(GameState::_state, GameState::WON);
    EXPECT_TRUE(GameState::_isEnded);
    EXPECT_TRUE(GameState::_isBonusTime);
    // The win was found on the first frame and the between-turn step was skipped. The chameleon
    // proves it: it would have changed colour in that step.
    EXPECT_FALSE(board->newTurnDone);
    EXPECT_EQ(host.countOf("tikoDoVictory"), 1);
    // The same 60 frames that the chameleon test allows for a colour change, so a late change
    // would be seen here too.
    app->step(60);
    EXPECT_EQ(chameleon->getColor(), colour);
}

TEST_F(BoardTurnTest, TargetsMetBeforeTheFirstShotWinInTheStartingState) {
    // Zero targets are met from the outset, so the level is won without landShot or a RESOLVING
    // state.
    boardWith("0_0_11", 1, 20, 0);
    GameState::_state = GameState::STARTING;
    app->step();
    EXPECT_EQ(GameState::_state, GameState::WON);
}

TEST_F(BoardTurnTest, ChomperLeftAloneCountsAsDefeated) {
    struct Case {
        const char* name;
        bool outsideBubble;
        bool won;
    };
    const Case cases[] = {{"chomper alone", false, true}, {"an outside bubble hangs on", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The run state is class-wide and outlives one board: a win would leave it ended.
        GameState::reset();
        boardWith("0_0_80", 3);
        if (c.outsideBubble) {
            // Left of the chomper, beyond the line: held by it, so it does not fall.
            board->addBubble(SpawnManager::getInstance()->spawnBubbleSprite(BubbleType::Simple, BubbleColor::Red, board),
                             -1, 0);
        }
        landShot();
        // Waits for the state to leave RESOLVING rather than for WAITING, because the winning case
        // never gets there and ends in WON.
        EXPECT_TRUE(app->stepUntil([] { return GameState::_state != GameState::RESOLVING; }, 200));
        EXPECT_EQ(level->doneTarget, c.won ? 1 : 0);
        EXPECT_EQ(GameState::_state, c.won ? GameState::WON : GameState::WAITING);
    }
}

TEST_F(BoardTurnTest, NoMovesLeftFailsTheLevel) {
    boardWith("0_0_11", 1, 0);
    landShot();
    app->step();
    // With no moves left the board reports the failure to its host and leaves its own state alone:
    // the run stays in RESOLVING and is not marked as ended.
    EXPECT_EQ(host.countOf("onGameFailed"), 1);
    EXPECT_EQ(GameState::_state, GameState::RESOLVING);
    EXPECT_FALSE(GameState::_isEnded);
}

TEST_F(BoardTurnTest, FiveMovesLeftWarnsEachTimeButOffersTheHeroOnce) {
    // landShot does not spend a move, so both turns of the loop end with exactly five left. That
    // is how the warning can be due twice while the hero is offered once.
    boardWith("0_0_11", 1, 5);
    for (int turn = 0; turn < 2; ++turn) {
        landShot();
        ASSERT_TRUE(endTurn());
    }
    EXPECT_EQ(host.countOf("doWorriedSpine"), 2);
    // An ASSERT, because the next line indexes the list and must not run on an empty one.
    ASSERT_EQ(host.callsOf("showLabelEffect").size(), 2u);
    EXPECT_EQ(host.callsOf("showLabelEffect")[0].argument, "bubblesleft");
    EXPECT_EQ(host.countOf("showHeroPig"), 1);
    // A booster turn does not warn.
    landShot();
    board->boosterShot = true;
    ASSERT_TRUE(endTurn());
    EXPECT_EQ(host.countOf("doWorriedSpine"), 2);
    // Down to four: the warning belongs to five moves left, not to five or fewer.
    level->decRemainMove(1);
    landShot();
    ASSERT_TRUE(endTurn());
    EXPECT_EQ(host.countOf("doWorriedSpine"), 2);
}

TEST_F(BoardTurnTest, TurnWithoutExplosionEndsComboAndFeverButBoosterShotsKeepThem) {
    struct Case {
        bool counted;
        bool booster;
        int combo;
        bool feverEnded;
    };
    // The combo of 4 is lost, and fever ended, only when the shot neither counted towards the
    // combo nor was a booster; either one is enough to keep both.
    const Case cases[] = {{false, false, 0, true}, {true, false, 4, false}, {false, true, 4, false},
                          {true, true, 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.counted << c.booster);
        TearDown();
        SetUp();
        boardWith("0_0_11");
        // Cleared after the board is built, so that setFever calls made during construction are
        // not counted.
        host.calls.clear();
        board->comboCount = 4;
        board->comboCounted = c.counted;
        board->boosterShot = c.booster;
        board->resetForNewTurn();
        EXPECT_EQ(board->comboCount, c.combo);
        EXPECT_EQ(host.countOf("setFever"), c.feverEnded ? 1 : 0);
        EXPECT_FALSE(board->boosterShot);
        // An ordinary turn uses up the flag, but a booster turn leaves it as it was, so a combo
        // counted earlier still holds at the next reset.
        EXPECT_EQ(board->comboCounted, c.counted && c.booster);
    }
}

TEST_F(BoardTurnTest, ColourCensusCountsTheNineLowestLines) {
    // Red in line 0 (ten lines up from the lowest), green in line 1, blue and purple in line 9.
    boardWith("0_0_11/0_1_12/4_9_14/5_9_15/6_9_14");
    board->updateBubbleColors();
    const int expected[BUBBLE_COLOR_COUNT] = {0, 0, 1, 0, 2, 1};
    for (int color = 0; color < BUBBLE_COLOR_COUNT; ++color) {
        EXPECT_EQ(level->colorCounts[color], expected[color]) << "colour " << color;
    }
}

TEST_F(BoardTurnTest, ChameleonsChangeColourBetweenTurns) {
    boardWith("0_0_11/1_0_21/2_0_23");
    BubbleSprite* first = board->getBubble(1, 0);
    BubbleSprite* second = board->getBubble(2, 0);
    // One chameleon is activated and the other is not: both must change colour, and the step must
    // clear the flag.
    first->activated = true;
    board->onBeforeNewTurn();
    EXPECT_FALSE(first->activated);
    app->step(60);
    // Only a difference from the old colour is checked, red for code 21 and yellow for code 23, as
    // the test does not fix which colour comes next.
    EXPECT_NE(first->getColor(), BubbleColor::Red);
    EXPECT_NE(second->getColor(), BubbleColor::Yellow);
}

TEST_F(BoardTurnTest, TornadoMovesFirstAndItsCargoStopsTheWaterwheel) {
    // Tornado at (5, 4) with a neighbour at (6, 4); the waterwheel at (7, 4) has (6, 4) in its ring.
    boardWith("0_0_11/5_1_11/5_2_11/5_3_11/5_4_190/6_4_12/7_4_120");
    auto* tornado = dynamic_cast<BubbleTornado*>(board->getBubble(5, 4));
    ASSERT_NE(tornado, nullptr);
    // A count of 2 makes the tornado ready to move in the coming between-turn step.
    tornado->stateCounter = 2;
    BubbleSprite* cargo = board->getBubble(6, 4);
    board->onBeforeNewTurn();
    // Only the tornado's run holds the turn: the wheel did not start.
    EXPECT_EQ(board->busyCount, 1);
    // This mark is what stops the wheel: the tornado acts first and claims (6, 4), so the wheel
    // finds a ring bubble that has already been moved this turn. resetForNewTurn lifts the mark
    // again.
    EXPECT_TRUE(cargo->actedThisTurn);
    EXPECT_TRUE(app->stepUntil([this] { return board->busyCount == 0; }, 120));
    // Grid and bubble must agree after the move: the cell the tornado believes it is in has to
    // hold that same tornado.
    EXPECT_EQ(board->getBubble(tornado->cell.x, tornado->cell.y), tornado);
    EXPECT_NE(tornado->cell, IntVec2(5, 4));
    board->resetForNewTurn();
    EXPECT_FALSE(cargo->actedThisTurn);
}

TEST_F(BoardTurnTest, ASecondReadyTornadoLandsThreeCellsFromTheFirstsTargetButNotTwo) {
    // Line 0 is full, so the candidates lie in line 1. The left tornado (1, 1) has one free cell
    // beyond its own reach of two; the right one (8, 1) may only take (3, 1), which the left
    // one cannot (too near itself). Whether it may depends only on the left one's target.
    struct Case {
        const char* name;
        const char* line1;
        IntVec2 leftTarget;
        IntVec2 rightEnd;
    };
    // In the first case the free cells are 0, 3 and 6: the left tornado takes 6, and 3 is three
    // away from it, so the right one lands there. In the second they are 0, 3 and 5: the left one
    // takes 5, and 3 is only two away, so the right one stays at 8.
    const Case cases[] = {
        {"three apart", "1_1_190/2_1_12/4_1_13/5_1_13/7_1_14/8_1_190/9_1_15", {6, 1}, {3, 1}},
        {"two apart: stays", "1_1_190/2_1_12/4_1_13/6_1_13/7_1_14/8_1_190/9_1_15", {5, 1}, {8, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        boardWith(std::string("0_0_11/1_0_11/2_0_11/3_0_11/4_0_11/5_0_11/6_0_11/7_0_11/8_0_11/9_0_11/10_0_11/") +
                  c.line1);
        auto* left = dynamic_cast<BubbleTornado*>(board->getBubble(1, 1));
        auto* right = dynamic_cast<BubbleTornado*>(board->getBubble(8, 1));
        ASSERT_TRUE(left && right);
        left->stateCounter = 2;
        right->stateCounter = 2;
        board->onBeforeNewTurn();
        ASSERT_TRUE(app->stepUntil([this] { return board->busyCount == 0; }, 120));
        EXPECT_EQ(left->cell, c.leftTarget);
        EXPECT_EQ(right->cell, c.rightEnd);
    }
}

TEST_F(BoardTurnTest, ReadyTornadoWithNothingToCarryStaysReadyUntilItHasCargo) {
    boardWith("0_0_11/5_1_11/5_2_11/5_3_11/5_4_190");
    auto* tornado = dynamic_cast<BubbleTornado*>(board->getBubble(5, 4));
    ASSERT_NE(tornado, nullptr);
    tornado->stateCounter = 2;
    // Its only neighbour has already been moved this turn: the tornado becomes ready with
    // nothing to carry and stays where it is.
    board->getBubble(5, 3)->actedThisTurn = true;
    board->onBeforeNewTurn();
    EXPECT_EQ(board->busyCount, 0);
    EXPECT_EQ(tornado->cell, IntVec2(5, 4));
    for (int turn = 0; turn < 3; ++turn) {
        SCOPED_TRACE(turn);
        // Clears actedThisTurn on (5, 3), which makes it possible cargo again. It has to come
        // before onBeforeNewTurn, or the tornado would find nothing to carry once more.
        board->resetForNewTurn();
        board->onBeforeNewTurn();
        ASSERT_TRUE(app->stepUntil([this] { return board->busyCount == 0; }, 120));
    }
    // The first turn with cargo it acted, and rests again afterwards.
    EXPECT_NE(tornado->cell, IntVec2(5, 4));
    EXPECT_EQ(board->getBubble(tornado->cell.x, tornado->cell.y), tornado);
}

TEST_F(BoardTurnTest, TornadoOrWaterwheelCulledMidMoveGivesTheTurnBack) {
    // Chomper levels cull whatever crosses a wall at the swing's extremes, movers included.
    struct Case {
        const char* name;
        const char* map;
        IntVec2 mover;
        IntVec2 cargo;
    };
    const Case cases[] = {
        {"tornado", "0_0_11/5_1_11/5_2_11/5_3_11/5_4_190/6_4_12", {5, 4}, {6, 4}},
        {"waterwheel", "0_0_11/5_1_11/5_2_11/5_3_11/5_4_120/6_4_12", {5, 4}, {6, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        boardWith(c.map, 3);
        BubbleSprite* mover = board->getBubble(c.mover.x, c.mover.y);
        ASSERT_NE(mover, nullptr);
        // The cast gives null for the waterwheel, which needs no counter and moves in this step
        // anyway.
        if (auto* tornado = dynamic_cast<BubbleTornado*>(mover)) tornado->stateCounter = 2;
        BubbleSprite* cargo = board->getBubble(c.cargo.x, c.cargo.y);
        ASSERT_NE(cargo, nullptr);
        board->onBeforeNewTurn();
        // Makes sure the move has really started; otherwise the removal below would not interrupt
        // anything.
        ASSERT_EQ(board->busyCount, 1);
        app->step(3);
        // Three frames in, the mover still holds the turn and its cargo is hidden. The removal
        // must lead to both being undone, although the mover itself has left the grid.
        board->removeBubble(mover, false);
        ASSERT_TRUE(app->stepUntil([this] { return board->busyCount == 0; }, 120));
        // What it was carrying is shown again in its own cell.
        EXPECT_TRUE(board->isInItsCell(cargo));
        EXPECT_TRUE(cargo->isVisible());
        EXPECT_EQ(cargo->getPosition(), board->getBubblePosUnderRoot(c.cargo.x, c.cargo.y, cargo->getType()));
        landShot();
        // Set after landShot, which clears it: the between-turn moves then count as done, and the
        // turn can end without starting new ones.
        board->newTurnDone = true;
        EXPECT_TRUE(endTurn());
    }
}

TEST_F(BoardTurnTest, ARingBubbleCulledDuringTheWheelsTurnStaysOffTheGrid) {
    // As on level 260: the wall cull takes one bubble of a turning ring. Put back in a cell when
    // the wheel's turn ends, the pooled bubble burst again on every frame and held the turn.
    boardWith("0_0_11/5_1_11/5_2_11/5_3_11/5_4_120/6_4_12", 3);
    BubbleSprite* culled = board->getBubble(6, 4);
    const int before = board->getBubbleCount();
    board->onBeforeNewTurn();
    ASSERT_EQ(board->busyCount, 1);
    app->step(3);
    board->removeBubble(culled, false);
    ASSERT_TRUE(app->stepUntil([this] { return board->busyCount == 0; }, 120));
    List<BubbleSprite*> all;
    board->getAllBubbles(all);
    // Exactly one fewer: the culled bubble is gone, and the rest of the ring was put back without
    // loss or duplicates.
    EXPECT_EQ(all.count, before - 1);
    for (BubbleSprite* bubble : all) {
        // Only the pointer is compared; the culled bubble is back in the pool and is not read.
        EXPECT_NE(bubble, culled);
        EXPECT_TRUE(board->isInItsCell(bubble)) << bubble->cell.x << "," << bubble->cell.y;
    }
    landShot();
    board->newTurnDone = true;
    EXPECT_TRUE(endTurn());
}

TEST_F(BoardTurnTest, ATurnHeldForThirtySecondsIsLoggedOnceAsStalled) {
    boardWith("0_0_11/1_0_12");
    Board::runSeed = 3;
    LogCapture log;
    landShot();
    // The token is dropped, so this hold is never released and the turn cannot end.
    board->holdTurn();
    // 30 s at 60 frames each are 1800 frames. This stops at 1798, and the four frames that follow
    // carry the count past the limit.
    app->step(30 * 60 - 2);
    EXPECT_FALSE(board->stalled);
    app->step(4);
    EXPECT_TRUE(board->stalled);
    // State 4 is RESOLVING as a number, and busy 1 is the single hold taken above.
    EXPECT_EQ(log.count("Board: turn stalled for 30 s: state 4, busy 1"), 1);
    EXPECT_EQ(log.count("seed 3"), 1);
    app->step(60);
    EXPECT_EQ(log.count("stalled"), 1);
    // runSeed is static and would otherwise still be 3 for later tests.
    Board::runSeed = 0;
}

TEST_F(BoardTurnTest, SnailSwapsWithAMovableNeighbour) {
    boardWith("0_0_11/1_0_170");
    BubbleSprite* snail = board->getBubble(1, 0);
    BubbleSprite* plain = board->getBubble(0, 0);
    board->onBeforeNewTurn();
    EXPECT_EQ(board->busyCount, 1);
    // The swap is finished within 32 frames; the hold is gone by then and the two bubbles have
    // traded cells.
    app->step(32);
    EXPECT_EQ(board->busyCount, 0);
    EXPECT_EQ(board->getBubble(0, 0), snail);
    EXPECT_EQ(board->getBubble(1, 0), plain);
    EXPECT_EQ(snail->getPosition(), board->getBubblePosUnderRoot(0, 0, BubbleType::BombSnail));
}

TEST_F(BoardTurnTest, SnailMoveCutShortByARemovalEndsWithoutASwap) {
    // A chomper level culls at its swing extremes, whatever is moving: the move still ends,
    // and the survivor stays in its own cell rather than taking the removed bubble's.
    struct Case {
        const char* name;
        bool removeSnail;
    };
    const Case cases[] = {{"snail removed", true}, {"partner removed", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        boardWith("0_0_11/1_0_170", 3);
        BubbleSprite* snail = board->getBubble(1, 0);
        BubbleSprite* plain = board->getBubble(0, 0);
        board->onBeforeNewTurn();
        ASSERT_EQ(board->busyCount, 1);
        // Ten frames in, the swap is under way but not complete.
        app->step(10);
        BubbleSprite* removed = c.removeSnail ? snail : plain;
        BubbleSprite* survivor = c.removeSnail ? plain : snail;
        // Copied before the removal, so that the checks compare with the cell the survivor had at
        // the start and not with whatever it holds afterwards.
        const IntVec2 home = survivor->cell;
        board->removeBubble(removed, false);
        EXPECT_TRUE(app->stepUntil([this] { return board->busyCount == 0; }, 120));
        EXPECT_EQ(board->getBubble(home.x, home.y), survivor);
        EXPECT_EQ(board->getBubbleCount(), 1);
        EXPECT_EQ(survivor->getPosition(), board->getBubblePosUnderRoot(home.x, home.y, survivor->getType()));
    }
}

TEST_F(BoardTurnTest, AngryWeaselThrowsTwoToFourBubblesNextToTheField) {
    boardWith("0_0_11/1_0_11/2_0_11/1_1_11", 4);
    host.foxAngry = true;
    const int before = board->getBubbleCount();
    board->onBeforeNewTurn();
    // Thrown bubbles join the grid when they land, so they can be counted only once the throws
    // have given the turn back.
    ASSERT_TRUE(app->stepUntil([this] { return board->busyCount == 0; }, 120));
    const int thrown = board->getBubbleCount() - before;
    EXPECT_GE(thrown, 2);
    EXPECT_LE(thrown, 4);
    EXPECT_EQ(host.countOf("foxDoLaugh"), 1);
    host.foxAngry = false;
    board->onBeforeNewTurn();
    EXPECT_EQ(board->getBubbleCount(), before + thrown);
}

TEST_F(BoardTurnTest, WeaselThrowKeepsABubbleThatTookItsCellDuringTheFlight) {
    boardWith("0_0_11/1_0_11/2_0_11/1_1_11", 4);
    host.foxAngry = true;
    board->onBeforeNewTurn();
    ASSERT_GT(board->busyCount, 0);
    // Every cell the throws may aim at is taken before they land, as a tornado landing does.
    std::vector<std::pair<IntVec2, BubbleSprite*>> placed;
    for (int y = 0; y <= 1; ++y) {
        for (int x = 0; x < Board::getCellCount(y); ++x) {
            // The four bubbles from the map stay as they are and are not recorded; only the newly
            // placed ones are checked.
            if (board->hasBubble(x, y)) continue;
            BubbleSprite* bubble = SpawnManager::getInstance()->spawnBubbleSprite(BubbleType::Simple,
                                                                                  BubbleColor::Blue, board);
            board->addBubble(bubble, x, y);
            placed.emplace_back(IntVec2(x, y), bubble);
        }
    }
    const int count = board->getBubbleCount();
    ASSERT_TRUE(app->stepUntil([this] { return board->busyCount == 0; }, 120));
    for (const auto& [cell, bubble] : placed) {
        EXPECT_EQ(board->getBubble(cell.x, cell.y), bubble) << cell.x << "," << cell.y;
    }
    // An unchanged total means that the thrown bubbles were not put into some other cell either,
    // and the check above shows that they did not replace a bubble already there.
    EXPECT_EQ(board->getBubbleCount(), count);
}

}  // namespace
