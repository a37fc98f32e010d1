/*
 * Checks with GoogleTest how a Board turns hex cells into positions, stores and removes bubbles,
 * finds neighbours, and keeps the bookkeeping around them, such as lastCol, pools, groups and
 * bosses. Each test first calls boardWith, which registers the test bubbles with the shared
 * SpawnManager and builds a board from a map string; the test then changes and reads that board
 * through the fixture's board pointer. A cell is (x, y), with x running across and y counting
 * lines downward from 0 at the top. Names with "Col" in them, such as lastCol and getBubblesAtCol,
 * refer to these horizontal lines.
 */
#include <gtest/gtest.h>
#include "board/Board.h"
#include <string>
#include "bubbles/BubbleBoss.h"
#include "bubbles/BubbleBossChild.h"
#include "bubbles/BubbleList.h"
#include "bubbles/BubbleSprite.h"
#include "bubbles/SpawnManager.h"
#include "engine/platform/HeadlessApp.h"
#include "level/Level.h"
#include "support/BoardFixture.h"
#include "support/TestBubbles.h"

namespace {

constexpr float R = Board::RADIUS;
constexpr float H = Board::LINE_HEIGHT;

class BoardGridTest : public BoardFixture {
protected:
    Board* boardWith(const std::string& map, int mode = 1, const std::string& overlap = "") {
        registerTestBubbles(*SpawnManager::getInstance());
        Board* made = makeBoard(levelJson(map, mode, overlap));
        EXPECT_NE(made, nullptr);
        return made;
    }
    // The sprite is created for this board but stands in no cell yet; the tests place it with
    // addBubble.
    BubbleSprite* spawn(BubbleType type = BubbleType::Simple, BubbleColor color = BubbleColor::Red) {
        return SpawnManager::getInstance()->spawnBubbleSprite(type, color, board);
    }
    // Keeps the order of the list, so comparing the result with a literal checks the order of the
    // bubbles as well as which ones were found.
    static std::vector<IntVec2> cellsOf(const List<BubbleSprite*>& bubbles) {
        std::vector<IntVec2> cells;
        for (BubbleSprite* bubble : bubbles) cells.push_back(bubble->cell);
        return cells;
    }
};

TEST_F(BoardGridTest, CellCentresFollowTheHexGrid) {
    boardWith("");
    struct Case {
        int x, y;
        BubbleType type;
        float cx, cy;
    };
    // An even line has its centres at (2x + 1) * R, an odd line at (2x + 2) * R, and each line
    // lies H below the one above. So (3, 2) gives 7R and two line heights. Some types hang lower
    // than their cell: WhiteBossSmall by H / 2, WhiteBossMedium and SpiderWhite by a full H,
    // whereas WhiteBossLarge stays on the cell centre.
    const Case cases[] = {
        {0, 0, BubbleType::Simple, R, 1195 - R},
        {10, 0, BubbleType::Simple, 21 * R, 1195 - R},
        {0, 1, BubbleType::Simple, 2 * R, 1195 - R - H},
        {9, 1, BubbleType::Simple, 20 * R, 1195 - R - H},
        {3, 2, BubbleType::Chameleon, 7 * R, 1195 - R - 2 * H},
        {2, 0, BubbleType::WhiteBossSmall, 5 * R, 1195 - R - H / 2},
        {2, 1, BubbleType::WhiteBossMedium, 6 * R, 1195 - R - H - H},
        {5, 4, BubbleType::SpiderWhite, 11 * R, 1195 - R - 4 * H - H},
        {5, 4, BubbleType::WhiteBossLarge, 11 * R, 1195 - R - 4 * H},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.x << "," << c.y << " type " << static_cast<int>(c.type));
        const eng::Vec2 centre = board->getBubblePos(c.x, c.y, c.type);
        EXPECT_NEAR(centre.x, c.cx, 1e-3);
        EXPECT_NEAR(centre.y, c.cy, 1e-3);
        // The root node sits at (360, 1195), so the position relative to it is the same centre
        // with that point subtracted.
        const eng::Vec2 underRoot = board->getBubblePosUnderRoot(c.x, c.y, c.type);
        EXPECT_NEAR(underRoot.x, c.cx - 360, 1e-3);
        EXPECT_NEAR(underRoot.y, c.cy - 1195, 1e-3);
    }
}

TEST_F(BoardGridTest, FillingPlacesSpritesUnderTheRootAndSetsUpTheBoard) {
    // Set before the board is built, because the hint length checked below is measured from the
    // cannon: (687.2727, 1220) is about 327.27 across and 1060 up from it, a length of about
    // 1109.37.
    host.cannonPos = eng::Vec2(360, 160);
    boardWith("0_0_11/3_2_12/5_1_80", 1);
    EXPECT_EQ(board->lastCol, 2);
    EXPECT_EQ(board->chomperCell, IntVec2(5, 1));
    EXPECT_NEAR(board->hintReflectLength, (eng::Vec2(687.2727f, 1220) - eng::Vec2(360, 160)).length(), 1e-3);
    EXPECT_GT(board->hintSideAngle, 0.0f);
    BubbleSprite* bubble = board->getBubble(3, 2);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->getParent(), board->rootNode);
    EXPECT_EQ(bubble->getColor(), BubbleColor::Green);
    EXPECT_FLOAT_EQ(bubble->getScale(), Board::BUBBLE_SCALE);
    EXPECT_EQ(bubble->getPosition(), board->getBubblePosUnderRoot(3, 2, BubbleType::Simple));
    EXPECT_EQ(board->rootNode->getPosition(), eng::Vec2(360, 1195));
    // Two separate shifts tell apart what the world position is made of: the board's own 100 in y,
    // and 3 in x on the sprite alone. The result must contain both, so it is read from the sprite
    // and not worked out from the cell.
    board->setPositionY(100);
    bubble->setPosition(bubble->getPosition() + eng::Vec2(3, 0));  // the sprite, not its cell
    List<BubbleSprite*> one;
    one.add(bubble);
    List<eng::Vec2> world;
    // A leftover entry that must be gone afterwards: a count of 1 shows that the call empties the
    // output list before filling it.
    world.add(eng::Vec2(-1, -1));
    board->getBubbleWorldPositions(one, world);
    ASSERT_EQ(world.count, 1);
    EXPECT_NEAR(world[0].x, 7 * R + 3, 1e-3);
    EXPECT_NEAR(world[0].y, 1195 - R - 2 * H + 100, 1e-3);
}

TEST_F(BoardGridTest, CellsOutsideTheGridAreRefusedOutsideSwingMode) {
    boardWith("0_0_11/0_2_11");
    BubbleSprite* red = board->getBubble(0, 0);
    EXPECT_EQ(board->lastCol, 2);
    EXPECT_FALSE(board->setBubble(0, 3, red));  // below lastCol
    EXPECT_EQ(board->getBubble(0, 3), nullptr);
    EXPECT_FALSE(board->setBubble(10, 1, red));  // odd lines have no x = 10
    EXPECT_FALSE(board->setBubble(11, 0, red));
    EXPECT_FALSE(board->setBubble(-1, 0, red));
    EXPECT_EQ(board->getBubble(0, -1), nullptr);
    EXPECT_EQ(board->getBubble(11, 0), nullptr);
    // The refused calls must also leave the bubble's own cell untouched, or it would point at a
    // place where it is not stored.
    EXPECT_EQ(red->cell, IntVec2(0, 0));

    BubbleSprite* deep = spawn();
    board->addBubble(deep, 4, 7);
    EXPECT_EQ(board->lastCol, 7);
    EXPECT_EQ(board->getBubble(4, 7), deep);
    EXPECT_EQ(deep->cell, IntVec2(4, 7));
}

TEST_F(BoardGridTest, SwingModeKeepsBubblesBeyondTheSides) {
    boardWith("5_0_80/4_1_11", 3);
    ASSERT_TRUE(board->isSwingMode);
    BubbleSprite* left = spawn();
    BubbleSprite* right = spawn();
    // An odd line spans x 0 to 9 and an even one 0 to 10, so (-1, 1) and (11, 0) both lie just
    // beyond the sides.
    board->addBubble(left, -1, 1);
    board->addBubble(right, 11, 0);
    EXPECT_EQ(board->getBubble(11, 0), right);
    EXPECT_EQ(board->getBubble(-1, 1), left);
    EXPECT_EQ(right->cell, IntVec2(11, 0));
    EXPECT_EQ(board->getBubble(12, 0), nullptr);

    List<BubbleSprite*> all;
    board->getAllBubbles(all);
    // Bubbles inside the grid come first, bottom line first, and those beyond the sides follow
    // after them. The same holds for a single line below.
    EXPECT_EQ(cellsOf(all), (std::vector<IntVec2>{{4, 1}, {5, 0}, {-1, 1}, {11, 0}}));
    List<BubbleSprite*> line;
    EXPECT_EQ(board->getBubblesAtCol(1, line), 2);
    EXPECT_EQ(cellsOf(line), (std::vector<IntVec2>{{4, 1}, {-1, 1}}));

    EXPECT_TRUE(board->setBubble(-1, 1, nullptr));
    EXPECT_EQ(board->getBubble(-1, 1), nullptr);
    EXPECT_EQ(board->getBubble(11, 0), right);
    // The outside bubble alone keeps its line as the lowest one.
    board->removeBubble(board->getBubble(4, 1), false);
    board->addBubble(spawn(), 10, 1);  // x = 10 lies outside an odd line
    // The columns now hold no bubble at all. What remains is outside, at (11, 0) and (10, 1), so
    // lastCol has to take the outside bubbles into account to stay at 1.
    board->removeBubble(board->getBubble(5, 0), false);
    EXPECT_EQ(board->lastCol, 1);
}

TEST_F(BoardGridTest, ACellBeyondTheSidesHoldsOneBubbleAndOneEntry) {
    boardWith("5_0_80/4_1_11", 3);
    BubbleSprite* first = spawn();
    BubbleSprite* second = spawn();
    board->addBubble(first, -1, 1);
    // A second bubble stored in the same outside cell takes its place, as in a column.
    board->addBubble(second, -1, 1);
    EXPECT_EQ(board->outsideBubbles.count, 1);
    EXPECT_EQ(board->getBubble(-1, 1), second);
    // Storing a bubble again (moved to another outside cell) keeps one entry for it.
    EXPECT_TRUE(board->setBubble(11, 0, second));
    EXPECT_EQ(board->outsideBubbles.count, 1);
    EXPECT_EQ(board->getBubble(11, 0), second);
    EXPECT_EQ(board->getBubble(-1, 1), nullptr);
    EXPECT_TRUE(board->setBubble(11, 0, nullptr));
    EXPECT_EQ(board->outsideBubbles.count, 0);
    // Just the two bubbles from the map are left, so neither the replaced bubble nor the moved one
    // is still counted.
    EXPECT_EQ(board->getBubbleCount(), 2);
}

// Every boss on the board stands on its own cell with all its cells, and every boss cell
// belongs to a boss on the board: what the turn and bonus time wait for can always leave.
void expectWholeBoss(const Board& board, BubbleSprite* bubble) {
    if (bubble->isBossChild()) {
        BubbleBoss* boss = static_cast<BubbleBossChild*>(bubble)->boss;
        // A fatal assertion leaves this helper alone and not the calling test; it also keeps the
        // next line from reading the cell of a null boss.
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(board.getBubble(boss->cell.x, boss->cell.y), boss)
            << "a boss cell without its boss at " << bubble->cell.x << "_" << bubble->cell.y;
    }
    if (!bubble->isBoss()) return;
    for (BubbleBossChild* child : static_cast<BubbleBoss*>(bubble)->children) {
        EXPECT_EQ(board.getBubble(child->cell.x, child->cell.y), child);
    }
}

// Walks the columns directly, so bubbles beyond the sides are not looked at. Empty cells are null
// entries in a column, hence the check before each call.
void expectWholeBosses(const Board& board) {
    for (const List<BubbleSprite*>& column : board.columns) {
        for (BubbleSprite* bubble : column) {
            if (bubble) expectWholeBoss(board, bubble);
        }
    }
}

TEST_F(BoardGridTest, AMapCellOverABossCellTakesTheWholeBossOffAndABossTakesOffWhatItCovers) {
    boardWith("2_1_50");
    BubbleSprite* boss = board->getBubble(2, 1);
    ASSERT_TRUE(boss && boss->isBoss());
    ASSERT_GT(static_cast<BubbleBoss*>(boss)->children.count, 0);
    // The cell is copied by value because the boards built next replace this one. This first board
    // serves only to learn where a child of the boss stands, so the later maps can aim at that
    // cell.
    const IntVec2 childCell = static_cast<BubbleBoss*>(boss)->children[0]->cell;
    const std::string child = std::to_string(childCell.x) + "_" + std::to_string(childCell.y);

    boardWith("2_1_50/" + child + "_11");  // a plain bubble later, on a cell of the boss
    // One bubble in total means that hitting a single child cell removed the boss and all its
    // other children too.
    EXPECT_EQ(board->getBubbleCount(), 1);
    ASSERT_NE(board->getBubble(childCell.x, childCell.y), nullptr);
    EXPECT_EQ(board->getBubble(childCell.x, childCell.y)->getType(), BubbleType::Simple);
    expectWholeBosses(*board);

    // Map entries are applied in order and the later one wins, so swapping the two entries
    // reverses the outcome.
    boardWith(child + "_11/2_1_50");  // the boss later, over the plain bubble
    ASSERT_NE(board->getBubble(2, 1), nullptr);
    EXPECT_TRUE(board->getBubble(2, 1)->isBoss());
    EXPECT_TRUE(board->getBubble(childCell.x, childCell.y)->isBossChild());
    expectWholeBosses(*board);

    boardWith("2_1_50/" + child + "_60");  // a second boss on a cell of the first
    EXPECT_TRUE(board->getBubble(childCell.x, childCell.y)->isBoss());
    // The first boss must be gone from its cell, but the second may reach over it with a child.
    // Either an empty cell or a boss child is therefore accepted.
    EXPECT_EQ(board->getBubble(2, 1) == nullptr || board->getBubble(2, 1)->isBossChild(), true);
    expectWholeBosses(*board);
}

TEST_F(BoardGridTest, RemovingTheLowestBubblesMovesLastColUp) {
    boardWith("2_0_11/4_4_12");
    ASSERT_EQ(board->lastCol, 4);
    SpawnManager* spawner = SpawnManager::getInstance();
    BubbleSprite* low = board->getBubble(4, 4);
    board->removeBubble(low, false);
    EXPECT_EQ(board->lastCol, 0);
    EXPECT_TRUE(low->returned);
    // With false as second argument the bubble goes back to the pool; with true, as below, it
    // leaves the board but the pool count stays at 1. The counts are absolute, so the pool for
    // this type must be empty when the test starts.
    EXPECT_EQ(spawner->getPooledCount(static_cast<int>(BubbleType::Simple)), 1);
    board->removeBubble(board->getBubble(2, 0), true);
    EXPECT_EQ(board->lastCol, -1);
    EXPECT_EQ(spawner->getPooledCount(static_cast<int>(BubbleType::Simple)), 1);  // kept alive
    List<BubbleSprite*> all;
    board->getAllBubbles(all);
    EXPECT_EQ(all.count, 0);
}

TEST_F(BoardGridTest, RemovingABubbleWhoseCellWasRetakenKeepsTheNewOccupant) {
    boardWith("2_0_11/3_0_12");
    BubbleSprite* old = board->getBubble(2, 0);
    BubbleSprite* taker = board->getBubble(3, 0);
    // The taker moves into (2, 0) as a swap does, leaving the old bubble's cell stale.
    board->setBubble(3, 0, nullptr);
    board->setBubble(2, 0, taker);
    ASSERT_EQ(old->cell, IntVec2(2, 0));
    board->removeBubble(old, false);
    EXPECT_TRUE(old->returned);
    // Removal may clear the cell only if it still holds the bubble being removed. Going by the
    // stale cell alone would wipe out the taker and drop lastCol to -1.
    EXPECT_EQ(board->getBubble(2, 0), taker);
    EXPECT_EQ(board->lastCol, 0);
}

TEST_F(BoardGridTest, RemovedBubbleLeavesItsGroups) {
    boardWith("0_0_11/1_0_11/2_0_11");
    BubbleList* group = new BubbleList(3);
    List<BubbleSprite*> line;
    board->getBubblesAtCol(0, line);
    group->add(line, 0.12f);
    board->groups.add(group);
    board->removeBubble(line[1], false);
    EXPECT_EQ(group->count(), 2);
    EXPECT_FALSE(group->contains(line[1]));
    // The delays run parallel to the bubbles, so both must shrink together or later bubbles would
    // get the wrong delay.
    EXPECT_EQ(group->delays.count, 2);
}

TEST_F(BoardGridTest, NeighboursComeInDirectionOrder) {
    // Full rings around (4, 2) on an even line and (4, 3) on an odd line.
    boardWith("3_1_11/4_1_11/3_2_11/5_2_11/3_3_11/4_3_11/4_2_12/5_3_11/4_4_11/5_4_11");
    List<BubbleSprite*> even;
    board->getNeighborBubbles(4, 2, even);
    // The order is upper left, upper right, left, right, lower left, lower right. From an even
    // line the neighbours above and below have x - 1 and x; from an odd line, as checked next,
    // they have x and x + 1.
    EXPECT_EQ(cellsOf(even), (std::vector<IntVec2>{{3, 1}, {4, 1}, {3, 2}, {5, 2}, {3, 3}, {4, 3}}));
    List<BubbleSprite*> odd;
    board->getNeighborBubbles(board->getBubble(4, 3), odd);
    EXPECT_EQ(cellsOf(odd), (std::vector<IntVec2>{{4, 2}, {5, 2}, {3, 3}, {5, 3}, {4, 4}, {5, 4}}));
    List<BubbleSprite*> green;
    board->getNeighborBubbles(4, 3, green, [](BubbleSprite* b) { return b->getColor() == BubbleColor::Green; });
    EXPECT_EQ(cellsOf(green), (std::vector<IntVec2>{{4, 2}}));
    EXPECT_TRUE(board->hasNeighborBubble(4, 2));
    EXPECT_FALSE(board->hasNeighborBubble(9, 0));
}

TEST_F(BoardGridTest, EvenLineEdgeCellHasOnlyThreeNeighbours) {
    boardWith("0_1_11/1_2_11/0_3_11/0_2_12");
    List<BubbleSprite*> out;
    board->getNeighborBubbles(0, 2, out);
    // For x = 0 on an even line the upper left, left and lower left neighbours would have x = -1,
    // so half of the ring falls away.
    EXPECT_EQ(cellsOf(out), (std::vector<IntVec2>{{0, 1}, {1, 2}, {0, 3}}));
}

TEST_F(BoardGridTest, RingAroundAGroupListsEachOutsideNeighbourOnce) {
    boardWith("0_0_11/1_0_11/2_0_12/0_1_12/1_1_12");
    List<BubbleSprite*> group;
    group.add(board->getBubble(0, 0));
    group.add(board->getBubble(1, 0));
    List<BubbleSprite*> ring;
    board->getNeighborBubbles(group, ring);
    // (0, 0) contributes (0, 1), then (1, 0) adds (2, 0) and (1, 1). The cell (0, 1) touches both
    // members but is listed once, and the members themselves are left out.
    EXPECT_EQ(cellsOf(ring), (std::vector<IntVec2>{{0, 1}, {2, 0}, {1, 1}}));
}

TEST_F(BoardGridTest, IterationRunsBottomLineFirstThenLeftToRight) {
    boardWith("5_0_11/1_0_12/3_1_13/0_2_11/9_2_12");
    List<BubbleSprite*> all;
    board->getAllBubbles(all);
    EXPECT_EQ(cellsOf(all), (std::vector<IntVec2>{{0, 2}, {9, 2}, {3, 1}, {1, 0}, {5, 0}}));
    List<BubbleSprite*> red;
    EXPECT_EQ(board->getBubbles(red, [](BubbleSprite* b) { return b->getColor() == BubbleColor::Red; }), 2);
    EXPECT_EQ(cellsOf(red), (std::vector<IntVec2>{{0, 2}, {5, 0}}));
    std::vector<IntVec2> visited;
    // An empty filter lets every bubble through, so the visit must match getAllBubbles in content
    // and order.
    board->doBubbles({}, [&](BubbleSprite* b) { visited.push_back(b->cell); });
    EXPECT_EQ(visited, cellsOf(all));
    // Raise the board so that lines 0 and 1 are off screen: ceil((y - 25 - 2r) / h) = 2.
    board->setPositionY(25 + 2 * R + H + 1);
    List<BubbleSprite*> visible;
    board->getVisibleBubbles(visible);
    EXPECT_EQ(cellsOf(visible), (std::vector<IntVec2>{{0, 2}, {9, 2}}));
}

TEST_F(BoardGridTest, ZOrdersLiftTornadosChomperAndSnails) {
    // The last argument is the overlay map: it puts an overlay on the plain bubble at (4, 0),
    // which raises that bubble to 1, while the plain bubble at (0, 0) without one stays at 0.
    boardWith("0_0_11/1_0_190/2_0_80/3_0_170/4_0_12", 1, "4_0_210/9_9_200");
    EXPECT_EQ(board->getBubble(0, 0)->getLocalZOrder(), 0);
    EXPECT_EQ(board->getBubble(1, 0)->getLocalZOrder(), 2);
    EXPECT_EQ(board->getBubble(2, 0)->getLocalZOrder(), 3);
    EXPECT_EQ(board->getBubble(3, 0)->getLocalZOrder(), 1);
    ASSERT_NE(board->getBubble(4, 0)->overlay, nullptr);  // the overlay on an empty cell is ignored
    EXPECT_EQ(board->getBubble(4, 0)->getLocalZOrder(), 1);
}

TEST_F(BoardGridTest, MapCellsOutsideTheGridAreSkipped) {
    boardWith("10_1_11/-1_0_11/2_0_11");
    EXPECT_EQ(board->getBubbleCount(), 1);
    // Counting the children of the root as well shows that no sprite was left attached for a
    // skipped entry.
    EXPECT_EQ(board->rootNode->getChildrenCount(), 1u);
}

TEST_F(BoardGridTest, BossChildrenFillTheirOffsetCellsAndLeaveWithTheBoss) {
    boardWith("4_2_40/4_5_40");
    SpawnManager* spawner = SpawnManager::getInstance();
    BubbleSprite* evenBoss = board->getBubble(4, 2);
    ASSERT_NE(evenBoss, nullptr);
    ASSERT_TRUE(evenBoss->isBoss());
    // On an even line the small boss has its children at offsets (-1, 1) and (0, 1), so a boss at
    // (4, 2) fills (3, 3) and (4, 3). The offsets depend on the parity of the line because odd
    // lines are shifted right by R.
    EXPECT_TRUE(board->getBubble(3, 3)->isBossChild());
    EXPECT_TRUE(board->getBubble(4, 3)->isBossChild());
    // The boss on the odd line 5 takes the odd offsets (0, 1) and (1, 1).
    EXPECT_TRUE(board->getBubble(4, 6)->isBossChild());
    EXPECT_TRUE(board->getBubble(5, 6)->isBossChild());
    board->removeBubble(evenBoss, false);
    EXPECT_EQ(board->getBubble(3, 3), nullptr);
    EXPECT_EQ(board->getBubble(4, 3), nullptr);
    EXPECT_EQ(spawner->getPooledCount(static_cast<int>(BubbleType::BossChild)), 2);
    EXPECT_EQ(spawner->getPooledCount(static_cast<int>(BubbleType::WhiteBossSmall)), 1);
    // A new boss reuses both the boss and its children.
    BubbleSprite* again = spawner->spawnBubbleSprite(BubbleType::WhiteBossSmall, BubbleColor::None, board);
    EXPECT_EQ(again, evenBoss);
    // The pool of children is empty before the boss is placed: spawning already takes them out,
    // and addBubble then gives them cells, here with the even offsets from (6, 0).
    EXPECT_EQ(spawner->getPooledCount(static_cast<int>(BubbleType::BossChild)), 0);
    board->addBubble(again, 6, 0);
    EXPECT_TRUE(board->getBubble(5, 1)->isBossChild());
    EXPECT_TRUE(board->getBubble(6, 1)->isBossChild());
}

}  // namespace
