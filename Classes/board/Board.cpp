/*
 * Keeps the bubble field as a staggered hex grid, with column lists for cells inside the lines and
 * a separate list for bubbles beyond the sides in swing mode. Filling runs from the level map
 * through spawning and clearing to addBubble, which places the sprite and records its cell with
 * setBubble; removeBubble undoes both. lastCol bounds the lookups and walks here, so it is raised
 * before a store on a deeper line and lowered again once the lowest line empties. Neighbour
 * queries and collections read the grid through getBubble or visitBubbles, which hide where a
 * bubble is stored.
 */
#include "board/Board.h"
#include <algorithm>
#include <cmath>
#include "board/BoardHost.h"
#include "bubbles/BubbleBoss.h"
#include "bubbles/BubbleBossChild.h"
#include "bubbles/BubbleList.h"
#include "bubbles/BubbleOverlap.h"
#include "bubbles/BubbleSprite.h"
#include "bubbles/SpawnManager.h"
#include "core/Math.h"
#include "engine/base/Log.h"
#include "level/Level.h"
#include "ui/ScaledLayer.h"

namespace {
// Neighbour offsets (dx, dy) by direction 0..5, for even and odd lines.
constexpr int NEIGHBOR_EVEN[Board::DIRECTION_COUNT][2] = {{-1, -1}, {0, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}};
// Odd lines sit one radius to the right, so their diagonal neighbours have x and x + 1 where even
// lines have x - 1 and x. Directions d and 5 - d are opposites across the two tables: (3, 2) in
// direction 0 gives (2, 1), and (2, 1) in direction 5 gives (3, 2).
constexpr int NEIGHBOR_ODD[Board::DIRECTION_COUNT][2] = {{0, -1}, {1, -1}, {-1, 0}, {1, 0}, {0, 1}, {1, 1}};
// The level map may reach this many lines below its deepest row before the board grows.
constexpr int INITIAL_EXTRA_LINES = 4;

bool isOdd(int y) { return (y & 1) != 0; }

// The type decides first; a snail overlay raises a bubble to 1 only when its own type has no order
// of its own.
int zOrderOf(const BubbleSprite* bubble) {
    switch (bubble->getType()) {
        case BubbleType::Tornado: return 2;
        case BubbleType::SpiderWhite: return 3;
        case BubbleType::BombSnail: return 1;
        default: break;
    }
    return bubble->overlay && bubble->overlay->getType() == BubbleType::Snail ? 1 : 0;
}
}  // namespace

// --- construction -----------------------------------------------------------------------------

Board* Board::create(BoardHost* host) {
    Board* board = new Board();
    // Set before init(), which builds the physics walls and needs the host for them.
    board->gameLayer = host;
    if (!board->init()) {
        delete board;
        return nullptr;
    }
    board->autorelease();
    return board;
}

Board::~Board() {
    // Only the group objects are deleted; the bubbles they list belong to the scene graph or the
    // pools.
    groups.removeAll([](BubbleList* group) { delete group; });
}

bool Board::init() {
    if (!eng::Layer::init()) return false;
    spawnManager = SpawnManager::getInstance();
    rootNode = eng::Node::create();
    rootNode->setPosition(rootPos);
    addChild(rootNode);
    eng::Node* empty = eng::Node::create();
    empty->setPosition(eng::Vec2::ZERO);
    addChild(empty);
    createPhysicsWalls();
    return true;
}

bool Board::initWithLevel(Level* newLevel, BoardHost* host) {
    if (!newLevel || !host) {
        eng::log("Board: initWithLevel needs a level and a gameplay layer");
        return false;
    }
    level = newLevel;
    gameLayer = host;
    // Must be known before any cell is filled: canHoldCell, setBubble and getBubble accept an x
    // outside the line only in swing mode.
    isSwingMode = level->mode == LevelMode::DefeatChomper;
    cannonPos = host->getCannonPos();
    const eng::Vec2 hintCorner(rightLimitX, hintTopY);
    hintReflectLength = (hintCorner - cannonPos).length();
    hintSideAngle = Math::getRotation(cannonPos, hintCorner);
    lastCol = 0;
    // Gives the columns spare null lines so the map can be stored. With maxRow 10, lastCol becomes
    // 14 here and recalcLastCol brings it back to the lowest occupied line after filling.
    if (level->maxRow + INITIAL_EXTRA_LINES > 0) extendColumns(level->maxRow + INITIAL_EXTRA_LINES);
    createBubbles();
    recalcLastCol();
    // Room for a search over the whole field at once, so that the first isolation check of
    // the level does not grow its buffers step by step in the middle of a turn.
    const int room = std::max(getBubbleCount(), 1);
    _searchBubbles.setSize(room);
    _searchGroup.bubbles.setSize(room);
    _searchGroup.delays.setSize(room);
    // Comes after filling because addBubble gives each bubble z-order 0.
    resetBubbleZOrders();
    resetForNewTurn();
    bonusEndTicks = 0;
    return true;
}

bool Board::canHoldCell(int x, int y) const { return y >= 0 && (isSwingMode || isInsideLine(x, y)); }

void Board::createBubbles() {
    for (const BubbleDesc& desc : level->bubbles) {
        // A cell the grid cannot hold would leave a sprite on screen that no rule reaches.
        if (!canHoldCell(desc.col, desc.row)) {
            eng::log("Board: map cell %d_%d lies outside the board", desc.col, desc.row);
            continue;
        }
        const BubbleType type = static_cast<BubbleType>(desc.type);
        BubbleSprite* bubble = spawnManager->spawnBubbleSprite(type, static_cast<BubbleColor>(desc.color), this);
        if (!bubble) continue;
        // Clearing has to precede addBubble: setBubble overwrites a slot without removing the
        // sprite that was in it.
        clearCellsFor(bubble, desc.col, desc.row);
        addBubble(bubble, desc.col, desc.row);
        if (type == BubbleType::SpiderWhite) chomperCell = IntVec2(desc.col, desc.row);
    }
    // A second pass, since an overlap needs its bubble already on the grid. An entry whose cell is
    // empty is dropped.
    for (const BubbleDesc& desc : level->overlapBubbles) {
        BubbleSprite* bubble = getBubble(desc.col, desc.row);
        if (!bubble) continue;
        BubbleOverlap* overlap =
            spawnManager->spawnBubbleOverlap(BubbleKind(static_cast<BubbleType>(desc.type), BubbleColor::None), bubble);
        if (overlap) bubble->setOverlap(overlap);
    }
}

// The later of two map cells at one place wins, as the loader keeps it. A boss covers more
// than its own cell: a bubble placed over any cell of a boss takes the whole boss off, and a
// boss placed over other bubbles takes them off, so no boss is left without its own cell and
// no cell of a boss is left without its boss (the turn and bonus time would wait on it).
void Board::clearCellsFor(BubbleSprite* bubble, int x, int y) {
    clearCellFor(x, y, x, y);
    if (!bubble->isBoss()) return;
    const BubbleBoss* boss = static_cast<const BubbleBoss*>(bubble);
    // The offsets are asked for by line, because the same shape needs different x steps on even
    // and odd lines.
    const List<IntVec2> offsets = boss->getChildOffsets(y);
    for (int i = 0; i < boss->getChildBubbleCount() && i < offsets.count; ++i) {
        clearCellFor(x + offsets[i].x, y + offsets[i].y, x, y);
    }
}

void Board::clearCellFor(int x, int y, int mapX, int mapY) {
    BubbleSprite* occupant = getBubble(x, y);
    if (!occupant) return;
    if (occupant->isBossChild()) {
        BubbleBoss* boss = static_cast<BubbleBossChild*>(occupant)->boss;
        // Taking off the boss also takes off its children, so one covered child cell clears the
        // whole boss. A child without a boss is removed alone.
        if (boss) occupant = boss;
    }
    eng::log("Board: map cell %d_%d covers cell %d_%d of the bubble at %d_%d placed before it, which is left out",
             mapX, mapY, x, y, occupant->cell.x, occupant->cell.y);
    removeBubble(occupant, false);
}

void Board::resetBubbleZOrders() {
    visitBubbles([](BubbleSprite* bubble) { bubble->setLocalZOrder(zOrderOf(bubble)); });
}

void Board::startLevel() {
    startItemIndex = 0;
    doInitialScrolling({});
}

// --- coordinates ------------------------------------------------------------------------------

eng::Vec2 Board::getBubblePos(int x, int y, BubbleType type) const {
    // Centres lie two radii apart: x = 0 gives 32.7 and x = 10 gives 687.3 on an even line, while
    // x = 9 on an odd line gives 621.8 plus the shift of one radius, 654.5.
    float px = radius * static_cast<float>(2 * x + 1);
    if (isOdd(y)) px += radius;
    // The sprites of the large bubbles are centred below their anchor cell.
    float below = 0.0f;
    if (type == BubbleType::WhiteBossSmall) below = lineHeight / 2.0f;
    else if (type == BubbleType::WhiteBossMedium || type == BubbleType::SpiderWhite) below = lineHeight;
    return eng::Vec2(px, TOP_HEIGHT - (radius + lineHeight * static_cast<float>(y) + below));
}

eng::Vec2 Board::getBubblePosUnderRoot(int x, int y, BubbleType type) const {
    // Sprites are children of rootNode, so its position is taken off: cell (0, 0) becomes about
    // (-327.3, -32.7).
    return getBubblePos(x, y, type) - rootPos;
}

void Board::getBubbleWorldPositions(const List<BubbleSprite*>& bubbles, List<eng::Vec2>& out) const {
    out.clear();
    // Fetched once for the whole list, since all the sprites share this parent. The results keep
    // the order of the input, so index i of both lists is the same bubble.
    const eng::AffineTransform toWorld = rootNode->getNodeToWorldTransform();
    for (BubbleSprite* bubble : bubbles) out.add(toWorld.apply(bubble->getPosition()));
}

int Board::getTopVisibleLine() const {
    const float line = std::ceil((getPositionY() - SCREEN_TOP_MARGIN - 2.0f * radius) / lineHeight);
    return line > 0.0f ? static_cast<int>(line) : 0;
}

// --- cells ------------------------------------------------------------------------------------

void Board::extendColumns(int y) {
    lastCol = y;
    // Only missing slots are added. Lines given up by recalcLastCol stay in the columns as nulls,
    // so raising lastCol again reuses them.
    for (List<BubbleSprite*>& column : columns) {
        while (column.count <= y) column.add(nullptr);
    }
}

int Board::findOutsideBubble(int x, int y) const {
    return outsideBubbles.find([x, y](BubbleSprite* bubble) { return bubble->cell.x == x && bubble->cell.y == y; });
}

bool Board::setBubble(int x, int y, BubbleSprite* bubble) {
    // The grid does not grow here; a caller storing below lastCol must extend the columns first,
    // as addBubble does.
    if (y < 0 || y > lastCol) return false;
    // Counted before x is checked, so a refused store also counts. That can only make a remembered
    // result look outdated, not current.
    ++_gridRevision;
    if (!isInsideLine(x, y)) {
        if (!isSwingMode) return false;
        if (bubble) {
            // One entry per cell and per bubble, as in the columns: a bubble stored over another
            // takes its place, and a bubble moved to this cell brings its entry along. A second
            // entry at one cell could never be removed.
            outsideBubbles.removeAt(findOutsideBubble(x, y));
            // A bubble already listed keeps its entry, and the new cell written below moves it.
            // The search goes by pointer because its cell still names the old place.
            if (outsideBubbles.find([bubble](BubbleSprite* entry) { return entry == bubble; }) < 0) {
                outsideBubbles.add(bubble);
            }
            bubble->cell = IntVec2(x, y);
        } else {
            outsideBubbles.removeAt(findOutsideBubble(x, y));
        }
        return true;
    }
    // The cell the bubble came from is not cleared here, so a mover has to empty that one itself
    // or the bubble is found in two places.
    columns[x][y] = bubble;
    if (bubble) bubble->cell = IntVec2(x, y);
    return true;
}

BubbleSprite* Board::getBubble(int x, int y) const {
    // Out-of-range cells simply read as empty, which lets the neighbour walks step over the edges
    // without checks of their own.
    if (y < 0 || y > lastCol) return nullptr;
    if (isInsideLine(x, y)) return columns[x][y];
    if (!isSwingMode) return nullptr;
    const int index = findOutsideBubble(x, y);
    return index >= 0 ? outsideBubbles[index] : nullptr;
}

void Board::addBubble(BubbleSprite* bubble, int x, int y) {
    if (!bubble) return;
    // Done before setBubble, which refuses lines below lastCol. A higher line leaves lastCol
    // alone.
    if (y > lastCol) extendColumns(y);
    // Detached without cleanup: a landing shot is still running the action that places it.
    bubble->removeFromParentAndCleanup(false);
    bubble->setPosition(getBubblePosUnderRoot(x, y, bubble->getType()));
    bubble->setScale(bubbleScale);
    bubble->setLocalZOrder(0);
    rootNode->addChild(bubble, 0);
    // Runs after setScale, so that the fit adjustment starts from the board's bubble scale.
    if (bubble->getType() != BubbleType::Waterwheel) pro::ScaledLayer::adjustNodeScale(bubble, pro::ScaledLayer::Fit);
    setBubble(x, y, bubble);
    if (!bubble->isBoss()) return;
    BubbleBoss* boss = static_cast<BubbleBoss*>(bubble);
    const List<IntVec2> offsets = boss->getChildOffsets(y);
    // Bounded by all three counts, as the offsets and the child list are indexed together. Each
    // child goes through addBubble itself and so gets its own cell and can deepen the board.
    for (int i = 0; i < boss->getChildBubbleCount() && i < offsets.count && i < boss->children.count; ++i) {
        addBubble(boss->children[i], x + offsets[i].x, y + offsets[i].y);
    }
}

void Board::removeBubble(BubbleSprite* bubble, bool keepAlive) {
    if (!bubble) return;
    // Copied first, because the bubble may be back in its pool by the time the line is compared
    // with lastCol at the end.
    const IntVec2 cell = bubble->cell;
    // Only the bubble's own cell is cleared: a stale cell must not wipe out a neighbour.
    if (getBubble(cell.x, cell.y) == bubble) setBubble(cell.x, cell.y, nullptr);
    if (bubble->isBoss()) {
        BubbleBoss* boss = static_cast<BubbleBoss*>(bubble);
        for (BubbleBossChild* child : boss->children) removeBubble(child, false);
        if (!keepAlive) boss->children.clear();
    }
    // Done before onDestroy, so that no registered group still lists a bubble that has gone back
    // to its pool.
    for (BubbleList* group : groups) group->remove(bubble);
    if (!keepAlive) bubble->onDestroy();
    // Only losing a bubble from the lowest line can raise the bottom of the board.
    if (cell.y == lastCol) recalcLastCol();
}

bool Board::lineHasBubble(int y) const {
    // Indexes the columns directly, so y must lie within 0..lastCol.
    for (int x = 0; x < getCellCount(y); ++x) {
        if (columns[x][y]) return true;
    }
    return false;
}

void Board::recalcLastCol() {
    for (int y = lastCol; y >= 0; --y) {
        if (lineHasBubble(y)) return;
        // A bubble beyond the sides also keeps its line; otherwise getBubble would stop finding
        // it.
        if (isSwingMode && outsideBubbles.find([y](BubbleSprite* b) { return b->cell.y == y; }) >= 0) return;
        lastCol = y - 1;
    }
}

// --- neighbours -------------------------------------------------------------------------------

void Board::getNeighborPos(int x, int y, int d, int& nx, int& ny) {
    // The parity of the starting line picks the table, not that of the neighbour's line.
    const int(&offset)[2] = isOdd(y) ? NEIGHBOR_ODD[d] : NEIGHBOR_EVEN[d];
    nx = x + offset[0];
    ny = y + offset[1];
}

void Board::getNeighborPos(BubbleSprite* bubble, int d, int& x, int& y) const {
    getNeighborPos(bubble->cell.x, bubble->cell.y, d, x, y);
}

bool Board::hasNeighborBubble(int x, int y) const {
    for (int d = 0; d < DIRECTION_COUNT; ++d) {
        int nx = 0;
        int ny = 0;
        getNeighborPos(x, y, d, nx, ny);
        if (hasBubble(nx, ny)) return true;
    }
    return false;
}

void Board::getNeighborBubbles(BubbleSprite* bubble, List<BubbleSprite*>& out, const BubbleFilter& filter) const {
    getNeighborBubbles(bubble->cell.x, bubble->cell.y, out, filter);
}

void Board::getNeighborBubbles(int x, int y, List<BubbleSprite*>& out, const BubbleFilter& filter) const {
    for (int d = 0; d < DIRECTION_COUNT; ++d) {
        int nx = 0;
        int ny = 0;
        getNeighborPos(x, y, d, nx, ny);
        BubbleSprite* neighbor = getBubble(nx, ny);
        if (neighbor && (!filter || filter(neighbor))) out.add(neighbor);
    }
}

// Fills a fixed array of six, so no list has to grow. Entries from the returned count on are left
// unset and must not be read.
int Board::collectNeighbors(int x, int y, BubbleSprite* (&out)[DIRECTION_COUNT]) const {
    int count = 0;
    for (int d = 0; d < DIRECTION_COUNT; ++d) {
        int nx = 0;
        int ny = 0;
        getNeighborPos(x, y, d, nx, ny);
        if (BubbleSprite* neighbor = getBubble(nx, ny)) out[count++] = neighbor;
    }
    return count;
}

void Board::getNeighborBubbles(const List<BubbleSprite*>& group, List<BubbleSprite*>& out,
                               const BubbleFilter& filter) const {
    auto isIn = [](const List<BubbleSprite*>& list, BubbleSprite* bubble) {
        return list.find([bubble](BubbleSprite* item) { return item == bubble; }) >= 0;
    };
    for (BubbleSprite* member : group) {
        for (int d = 0; d < DIRECTION_COUNT; ++d) {
            int nx = 0;
            int ny = 0;
            getNeighborPos(member, d, nx, ny);
            BubbleSprite* neighbor = getBubble(nx, ny);
            // Checking `out` as well keeps a bubble that touches several members to one entry, and
            // also skips whatever the caller had in the list. Both tests are linear scans, so the
            // cost grows with group size.
            if (!neighbor || isIn(group, neighbor) || isIn(out, neighbor)) continue;
            // A rejected bubble is not remembered, so the filter may be asked about it again from
            // another member and should give the same answer.
            if (!filter || filter(neighbor)) out.add(neighbor);
        }
    }
}

// --- collections ------------------------------------------------------------------------------

int Board::getBubbleCount() const {
    int count = 0;
    visitBubbles([&count](BubbleSprite*) { ++count; });
    return count;
}

void Board::getAllBubbles(List<BubbleSprite*>& out) const {
    out.clear();
    // Counted in a walk of its own first, so that the list gets its room in one step.
    out.setSize(getBubbleCount());
    visitBubbles([&out](BubbleSprite* bubble) { out.add(bubble); });
}

int Board::getBubbles(List<BubbleSprite*>& out, const BubbleFilter& filter) const {
    int found = 0;
    visitBubbles([&](BubbleSprite* bubble) {
        // Called without a test for an empty function, unlike in the neighbour queries, so a
        // filter is required. It runs in the middle of the walk and must not add or remove
        // bubbles. Matches are appended to what `out` already holds.
        if (!filter(bubble)) return;
        out.add(bubble);
        ++found;
    });
    return found;
}

int Board::getBubbles2(List<BubbleSprite*>& out, const TypeFilter& typeFilter) const {
    return getBubbles(out, [&typeFilter](BubbleSprite* bubble) { return typeFilter(bubble->getType()); });
}

int Board::getBubblesAtCol(int y, List<BubbleSprite*>& out, const BubbleFilter& filter) const {
    int found = 0;
    auto take = [&](BubbleSprite* bubble) {
        if (!bubble || (filter && !filter(bubble))) return;
        out.add(bubble);
        ++found;
    };
    // A line outside the grid yields nothing from the columns instead of indexing past them.
    if (y >= 0 && y <= lastCol) {
        for (int x = 0; x < getCellCount(y); ++x) take(columns[x][y]);
    }
    if (isSwingMode) {
        for (BubbleSprite* bubble : outsideBubbles) {
            if (bubble->cell.y == y) take(bubble);
        }
    }
    return found;
}

void Board::getVisibleBubbles(List<BubbleSprite*>& out) const {
    // The swinging field is not cut at the top of the screen: every bubble counts, those beyond
    // the sides included.
    if (isSwingMode) {
        getAllBubbles(out);
        return;
    }
    out.clear();
    const int top = getTopVisibleLine();
    // Starts at the bottom to keep the common iteration order; when the first visible line lies
    // below lastCol the result is empty.
    for (int y = lastCol; y >= top; --y) {
        for (int x = 0; x < getCellCount(y); ++x) {
            if (BubbleSprite* bubble = columns[x][y]) out.add(bubble);
        }
    }
}

void Board::doBubbles(const BubbleFilter& filter, const BubbleAction& action) const {
    // The bubbles are taken first, so an action that moves or removes bubbles cannot upset
    // the walk.
    List<BubbleSprite*> chosen(std::max(getBubbleCount(), 1));
    // getBubbles needs a real filter, so an empty one is wrapped here to accept every bubble.
    getBubbles(chosen, [&filter](BubbleSprite* bubble) { return !filter || filter(bubble); });
    // A chosen bubble gets its call even when an earlier action has taken it off the grid, so
    // actions that remove others must allow for that.
    for (BubbleSprite* bubble : chosen) action(bubble);
}
