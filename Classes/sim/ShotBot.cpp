/*
 * Scores the landings a fan of aims can reach and returns the angle of the best one, optionally
 * shaken by a random error. Each decision copies the board into flat arrays that share one cell
 * index, so types, colours, links, anchors and the gone and falls flags of a bubble are found
 * under the same number. A candidate shot is appended as the last cell, linked in, run through
 * burst, set-off and fall steps in that order, scored, and taken out again. The helpers depend on
 * this state: the snapshot must come before any landing is scored, and each landing must leave the
 * arrays as it found them.
 */
#include "sim/ShotBot.h"
#include <algorithm>
#include <cmath>
#include "board/Board.h"
#include "bubbles/BubbleBoss.h"
#include "bubbles/BubbleBossChild.h"
#include "bubbles/BubbleOverlap.h"
#include "bubbles/BubbleSprite.h"
#include "core/Math.h"

namespace {

// What the bot's score weighs; only their order matters much: freeing a target beats
// everything, falls beat bursts, and a shot that leaves the field is a wasted move.
constexpr float TARGET_VALUE = 1000.0f;
constexpr float BURST_VALUE = 10.0f;
constexpr float FALL_VALUE = 15.0f;
constexpr float SET_UP_VALUE = 4.0f;
constexpr float WEASEL_SET_UP_VALUE = 300.0f;
constexpr float CHOMPER_CLEAR_VALUE = 2000.0f;
// Also the starting score of every aim, so it stands as well for a trace that ends on a cell
// already filled in the snapshot.
constexpr float LEAVES_VALUE = -100.0f;
constexpr float SWALLOWED_VALUE = -20.0f;
constexpr float NEW_LINE_PENALTY = 6.0f;
// Multiplied by a closeness of at most 12, so nearness adds at most 18 points: enough to decide
// between quiet landings, far too little to outweigh a freed target.
constexpr float CLOSENESS_VALUE = 1.5f;
constexpr int MIN_MATCH = 3;
// The touch is released this far along the aim, at most, and never further sideways.
constexpr float AIM_DISTANCE = 600.0f;
constexpr float AIM_HALF_WIDTH = 340.0f;
// A shaken aim stays this far inside the barrel's 80-degree reach.
constexpr float MAX_SHAKEN_ANGLE = 79.9f;
constexpr float PI = 3.14159265358979f;

// The offset keeps columns -128 to 127 inside one line's 256 keys, so no two cells share a key:
// (3, 2) gives 643 and (-1, 2) gives 639. The key is linear in x and y, which lets a neighbour be
// reached by adding a fixed step.
int key(int x, int y) { return y * 256 + (x + 128); }

bool isRainbowBall(BubbleType type) {
    return type == BubbleType::BoosterRainbow || type == BubbleType::FriendRainbow;
}

// The specials a landing next to them sets off (the common activating hit).
bool goesOffWhenHit(BubbleType type) {
    switch (type) {
    case BubbleType::Missile:
    case BubbleType::Bomb:
    case BubbleType::Bonus:
    case BubbleType::BombSnail:
    case BubbleType::MysteryBox:
    case BubbleType::Tornado: return true;
    default: return false;
    }
}

bool isBossType(BubbleType type) {
    return type == BubbleType::WhiteBossSmall || type == BubbleType::WhiteBossMedium ||
           type == BubbleType::WhiteBossLarge || type == BubbleType::Fox;
}

// The fox is left out here because it counts as a target in one mode only; snapshot() adds that
// case.
bool isRescueTarget(BubbleType type) {
    return type == BubbleType::WhiteChick || type == BubbleType::Feather || type == BubbleType::WhiteBossSmall ||
           type == BubbleType::WhiteBossMedium || type == BubbleType::WhiteBossLarge;
}

}  // namespace

eng::Vec2 ShotBot::aimPoint(const eng::Vec2& cannon, float angle) {
    const eng::Vec2 direction = Math::getVector(angle);
    float distance = AIM_DISTANCE;
    // Shortens the whole vector instead of cutting x, so the angle is kept. The limit applies
    // beyond about 34.5 degrees, where 600 units would reach more than 340 sideways; at 79.5
    // degrees about 346 units remain, which is still some 63 units up.
    if (std::fabs(direction.x) * distance > AIM_HALF_WIDTH) distance = AIM_HALF_WIDTH / std::fabs(direction.x);
    return cannon + direction * distance;
}

void ShotBot::snapshot(const Board& board) {
    _cells.clear();
    _sprites.clear();
    board.getAllBubbles(_bubbles);
    for (BubbleSprite* bubble : _bubbles) {
        // A bubble already exploding holds nothing and matches nothing, so it gets no cell. From
        // here on, indices count kept bubbles and not entries of _bubbles.
        if (bubble->exploding) continue;
        Cell cell;
        cell.x = bubble->cell.x;
        cell.y = bubble->cell.y;
        cell.type = bubble->getType();
        cell.color = bubble->getColor();
        cell.overlay = bubble->overlay ? bubble->overlay->kind.type() : BubbleType::None;
        // The size before the push is the index this cell is about to get, so a plain cell owns
        // itself.
        cell.owner = static_cast<int>(_cells.size());
        cell.target = isRescueTarget(cell.type) || (_mode == LevelMode::BeatWeasel && cell.type == BubbleType::Fox);
        _cells.push_back(cell);
        _sprites.push_back(bubble);
    }
    _ownedCells.clear();
    _closenessCells.clear();
    _anchor.clear();
    _deepest = 0;
    // A second pass, because a boss may come later in the list than its children and its index is
    // known only once all cells are filed.
    for (size_t i = 0; i < _sprites.size(); ++i) {
        Cell& cell = _cells[i];
        _anchor.push_back(isAnchor(cell));
        _deepest = std::max(_deepest, cell.y);
        if (cell.target || cell.type == BubbleType::SpiderWhite) _closenessCells.push_back(static_cast<int>(i));
        if (!_sprites[i]->isBossChild()) continue;
        _ownedCells.push_back(static_cast<int>(i));
        auto* child = dynamic_cast<const BubbleBossChild*>(_sprites[i]);
        if (!child) continue;
        auto boss = std::find(_sprites.begin(), _sprites.end(), static_cast<const BubbleSprite*>(child->boss));
        // A boss that has no cell leaves the child with owner -1, which evaluateLanding() tests
        // before it uses the owner as an index.
        cell.owner = boss == _sprites.end() ? -1 : static_cast<int>(boss - _sprites.begin());
    }
    // The order matters from here: the links need both the filled table and the neighbour steps,
    // and the fall search below needs the links and the anchors.
    fileCells();
    takeNeighborSteps();
    _adjacent.assign(_cells.size() * Board::DIRECTION_COUNT, -1);
    for (size_t i = 0; i < _cells.size(); ++i) findNeighbors(_cells[i].x, _cells[i].y, &_adjacent[i * Board::DIRECTION_COUNT]);
    _gone.assign(_cells.size(), 0);
    _falls.assign(_cells.size(), 0);
    // With nothing gone, any fall found here means the field already has loose cells.
    // collectFalls() may take its shortcuts only when there are none.
    _restHangsWhole = collectAllFalls(_gone, _falls) == 0;
}

void ShotBot::fileCells() {
    _grid.clear();
    _gridBase = 0;
    if (_cells.empty()) return;
    int low = key(_cells[0].x, _cells[0].y);
    int high = low;
    for (const Cell& cell : _cells) {
        low = std::min(low, key(cell.x, cell.y));
        high = std::max(high, key(cell.x, cell.y));
    }
    // Sized once; a later cell in the same place wins, as in place().
    _gridBase = low;
    // Covers just the span from the lowest to the highest key, holes included, so a lookup is one
    // subtraction and one bounds check.
    _grid.assign(static_cast<size_t>(high - low) + 1, -1);
    for (size_t i = 0; i < _cells.size(); ++i) _grid[key(_cells[i].x, _cells[i].y) - low] = static_cast<int>(i);
}

int ShotBot::find(int x, int y) const {
    const int slot = key(x, y) - _gridBase;
    return slot < 0 || slot >= static_cast<int>(_grid.size()) ? -1 : _grid[slot];
}

// Also used to clear a cell, by filing -1. The table only widens during a decision; fileCells()
// sizes it afresh for the next one.
void ShotBot::place(int x, int y, int index) {
    const int k = key(x, y);
    if (_grid.empty()) _gridBase = k;
    if (k < _gridBase) {
        // Growing at the front shifts every slot, so the base has to move by the same amount. The
        // links in _adjacent are cell indices, not slots, and stay valid.
        _grid.insert(_grid.begin(), static_cast<size_t>(_gridBase - k), -1);
        _gridBase = k;
    }
    const int slot = k - _gridBase;
    if (slot >= static_cast<int>(_grid.size())) _grid.resize(static_cast<size_t>(slot) + 1, -1);
    _grid[slot] = index;
}

void ShotBot::takeNeighborSteps() {
    // The board's neighbours of a cell differ only between even and odd lines.
    for (int parity = 0; parity < 2; ++parity) {
        for (int d = 0; d < Board::DIRECTION_COUNT; ++d) {
            int nx = 0;
            int ny = 0;
            Board::getNeighborPos(0, parity, d, nx, ny);
            // Measured at column 0 but good for any column, since moving sideways changes both
            // keys equally.
            _neighborStep[parity][d] = key(nx, ny) - key(0, parity);
        }
    }
}

void ShotBot::findNeighbors(int x, int y, int* out) const {
    // key(neighbour) = key(x, y) + its step: find() of every neighbour without the board's call.
    const int slot = key(x, y) - _gridBase;
    const int size = static_cast<int>(_grid.size());
    const int* step = _neighborStep[y & 1];
    for (int d = 0; d < Board::DIRECTION_COUNT; ++d) {
        const int neighbor = slot + step[d];
        out[d] = neighbor < 0 || neighbor >= size ? -1 : _grid[neighbor];
    }
}

void ShotBot::addShotNeighbors(int shotIndex) {
    const Cell& shot = _cells[shotIndex];
    // Grow the array before taking pointers into it: resizing may move the storage and would leave
    // the row pointers dangling.
    _adjacent.resize(_cells.size() * Board::DIRECTION_COUNT, -1);
    int* own = &_adjacent[static_cast<size_t>(shotIndex) * Board::DIRECTION_COUNT];
    findNeighbors(shot.x, shot.y, own);
    _linked.clear();
    for (int d = 0; d < Board::DIRECTION_COUNT; ++d) {
        if (own[d] < 0) continue;
        int* theirs = &_adjacent[static_cast<size_t>(own[d]) * Board::DIRECTION_COUNT];
        const Cell& neighbor = _cells[own[d]];
        // The way back is found by comparing key steps, so no rule about which direction is
        // opposite to which is needed here.
        const int toShot = key(shot.x, shot.y) - key(neighbor.x, neighbor.y);
        for (int back = 0; back < Board::DIRECTION_COUNT; ++back) {
            if (_neighborStep[neighbor.y & 1][back] != toShot) continue;
            theirs[back] = shotIndex;
            // Records the flat position for the undo: direction 2 of neighbour 4 is entry 4 * 6 +
            // 2 = 26.
            _linked.push_back(own[d] * Board::DIRECTION_COUNT + back);
        }
    }
}

void ShotBot::removeShotNeighbors(int shotIndex) {
    // Writing -1 restores the old links because chooseAngle() scores only empty cells, so these
    // entries pointed at nothing before the shot came.
    for (int entry : _linked) _adjacent[entry] = -1;
    _adjacent.resize(static_cast<size_t>(shotIndex) * Board::DIRECTION_COUNT);
}

// In the modes not named here every cell holds itself, so nothing ever falls and only bursts and
// set-offs remove bubbles.
bool ShotBot::isAnchor(const Cell& cell) const {
    switch (_mode) {
    case LevelMode::RescueBirds:
    case LevelMode::RescueTopBirds: return cell.y == 0;
    case LevelMode::DefeatChomper: return cell.type == BubbleType::SpiderWhite;
    case LevelMode::BeatWeasel: return cell.type == BubbleType::Fox;
    default: return true;
    }
}

void ShotBot::collectBurst(int shotIndex, std::vector<char>& gone) {
    const Cell& shot = _cells[shotIndex];
    int starts[Board::DIRECTION_COUNT];
    int startCount = 0;
    if (isRainbowBall(shot.type)) {
        // At most one start per direction, so the fixed array cannot overflow.
        forEachNeighbor(shotIndex, [&](int index) { starts[startCount++] = index; });
    } else if (shot.color != BubbleColor::None) {
        starts[startCount++] = shotIndex;
    }
    for (int s = 0; s < startCount; ++s) {
        const int start = starts[s];
        const Cell& first = _cells[start];
        if (first.color == BubbleColor::None || isBossType(first.type) || first.type == BubbleType::BossChild) continue;
        // Cleared for each start, so two neighbours in the same group walk it twice; marking a
        // cell gone a second time changes nothing.
        _seen.assign(_cells.size(), 0);
        _group.clear();
        _group.push_back(start);
        _seen[start] = 1;
        // An index and not an iterator, because the group grows while it is walked and doubles as
        // the work queue. A boss cell of the same colour neither joins the group nor passes the
        // match on.
        for (size_t i = 0; i < _group.size(); ++i) {
            forEachNeighbor(_group[i], [&](int next) {
                if (_seen[next] || _cells[next].color != first.color || isBossType(_cells[next].type)) return;
                _seen[next] = 1;
                _group.push_back(next);
            });
        }
        // A rainbow ball takes every neighbour's group, however small.
        if (!isRainbowBall(shot.type) && static_cast<int>(_group.size()) < MIN_MATCH) continue;
        for (int member : _group) {
            // A slime or a cage takes the match instead of its bubble.
            if (_cells[member].overlay != BubbleType::MuddySlime && _cells[member].overlay != BubbleType::Straw) {
                gone[member] = 1;
            }
        }
    }
    // The rainbow ball is used up even when it touched nothing that could burst.
    if (isRainbowBall(shot.type)) gone[shotIndex] = 1;
}

void ShotBot::collectSetOff(int shotIndex, std::vector<char>& gone) {
    const Cell& shot = _cells[shotIndex];
    if (isRainbowBall(shot.type)) return;
    forEachNeighbor(shotIndex, [&](int index) {
        const Cell& cell = _cells[index];
        // A cage shields its bubble, so a special inside it does not go off.
        if (cell.overlay == BubbleType::Straw) return;
        if (cell.type == BubbleType::Bomb || cell.type == BubbleType::BombSnail) {
            gone[index] = 1;
            // Takes one ring around the bomb, and the shot with it, since the shot is linked as a
            // neighbour. Another special caught in the ring is only removed: its own effect is not
            // followed, so a chain reaction is scored too low.
            forEachNeighbor(index, [&](int hit) {
                if (_cells[hit].type != BubbleType::Fox && _cells[hit].type != BubbleType::SpiderWhite) gone[hit] = 1;
            });
        } else if (cell.type == BubbleType::Missile) {
            gone[index] = 1;
            for (size_t i = 0; i < _cells.size(); ++i) {
                // The whole line of the missile goes, wherever the cells stand in it, including
                // the shot when it landed on that same line.
                if (_cells[i].y == cell.y && _cells[i].type != BubbleType::Fox && _cells[i].type != BubbleType::SpiderWhite) {
                    gone[i] = 1;
                }
            }
        } else if (goesOffWhenHit(cell.type)) {
            gone[index] = 1;
        }
    });
}

int ShotBot::collectFalls(const std::vector<char>& gone, std::vector<char>& falls) {
    // The field at rest hangs whole, and a landing that takes nothing away can only add: all
    // stays, and the shot stays when it is an anchor or touches anything.
    const int shotIndex = static_cast<int>(_cells.size()) - 1;
    if (_restHangsWhole && std::find_if(gone.begin(), gone.end(), [](char g) { return g != 0; }) == gone.end()) {
        bool touches = false;
        forEachNeighbor(shotIndex, [&touches](int) { touches = true; });
        std::fill(falls.begin(), falls.end(), 0);
        falls[shotIndex] = !(touches || _anchor[shotIndex]);
        return falls[shotIndex];
    }
    return _restHangsWhole ? collectFallsAround(gone, falls) : collectAllFalls(gone, falls);
}

int ShotBot::collectFallsAround(const std::vector<char>& gone, std::vector<char>& falls) {
    // Every cell of the field at rest hangs from an anchor; one that falls now hung only through
    // gone cells, so its group touches a gone cell (or is the shot's own). Only those groups
    // are searched, each until it meets an anchor or a cell already known to hang: the same
    // cells fall as in a search from every anchor.
    enum : char { UNKNOWN = 0, GONE = 1, HANGS, SEEN, FALLS };
    // Copying works because a set flag in gone is 1, the value of GONE; the two must stay equal.
    _held.assign(gone.begin(), gone.end());
    std::fill(falls.begin(), falls.end(), 0);
    int count = 0;
    auto searchFrom = [&](int seed) {
        if (_held[seed] != UNKNOWN) return;
        _group.clear();
        _queue.clear();
        _held[seed] = SEEN;
        _group.push_back(seed);
        _queue.push_back(seed);
        bool hangs = _anchor[seed] != 0;
        while (!hangs && !_queue.empty()) {
            const int cell = _queue.back();
            _queue.pop_back();
            const int* row = &_adjacent[static_cast<size_t>(cell) * Board::DIRECTION_COUNT];
            // Depth first, the upward directions (the lowest) taken first: the top line holds most fields.
            for (int d = Board::DIRECTION_COUNT - 1; d >= 0 && !hangs; --d) {
                const int next = row[d];
                if (next < 0 || _held[next] == GONE || _held[next] == SEEN) continue;
                // One link to something that hangs settles the whole group, so the search stops
                // early and may leave cells of it unvisited. Those stay UNKNOWN and are searched
                // later if a gone cell touches them.
                if (_held[next] == HANGS || _anchor[next]) {
                    hangs = true;
                    continue;
                }
                _held[next] = SEEN;
                _group.push_back(next);
                _queue.push_back(next);
            }
        }
        // Every member is linked to the seed, so one verdict fits all. A falling group was
        // searched to its end, so it is complete and is counted once.
        for (int member : _group) {
            _held[member] = hangs ? HANGS : FALLS;
            falls[member] = !hangs;
        }
        if (!hangs) count += static_cast<int>(_group.size());
    };
    const int cellCount = static_cast<int>(_cells.size());
    for (int i = 0; i < cellCount; ++i) {
        if (gone[i]) forEachNeighbor(i, searchFrom);
    }
    // The shot may touch no gone cell at all, so it needs a search of its own; if it is gone
    // itself, the call returns at once.
    searchFrom(cellCount - 1);
    return count;
}

int ShotBot::collectAllFalls(const std::vector<char>& gone, std::vector<char>& falls) {
    // Held and gone cells are both done with, so one table tells both: it starts as `gone`.
    _held.assign(gone.begin(), gone.end());
    _queue.clear();
    for (size_t i = 0; i < _cells.size(); ++i) {
        if (!gone[i] && _anchor[i]) {
            _held[i] = 1;
            _queue.push_back(static_cast<int>(i));
        }
    }
    // Spreads outward from all anchors together; whatever is not reached has nothing to hang from.
    for (size_t i = 0; i < _queue.size(); ++i) {
        forEachNeighbor(_queue[i], [&](int next) {
            if (_held[next]) return;
            _held[next] = 1;
            _queue.push_back(next);
        });
    }
    int count = 0;
    for (size_t i = 0; i < _cells.size(); ++i) {
        falls[i] = !_held[i];
        count += falls[i];
    }
    return count;
}

float ShotBot::targetCloseness(int x, int y) const {
    float nearest = -1.0f;
    for (int index : _closenessCells) {
        const Cell& cell = _cells[index];
        // Counts columns plus lines, ignoring the shift of odd lines. A target 3 columns and 2
        // lines away is at 5, giving 12 - 5 = 7; from 12 on the result is 0.
        float d = std::fabs(static_cast<float>(cell.x - x)) + std::fabs(static_cast<float>(cell.y - y));
        if (nearest < 0.0f || d < nearest) nearest = d;
    }
    return nearest < 0.0f ? 0.0f : std::max(0.0f, 12.0f - nearest);
}

// Works on the shared arrays in place instead of copying them, so everything added at the top must
// be taken out at the bottom. The cell at (x, y) must be empty on entry.
float ShotBot::evaluateLanding(int x, int y) {
    Cell shot;
    shot.x = x;
    shot.y = y;
    shot.type = _shot.type();
    shot.color = _shot.color();
    shot.owner = static_cast<int>(_cells.size());
    _cells.push_back(shot);
    // Kept in step with _cells, since the fall search reads the shot's own anchor flag by index.
    _anchor.push_back(isAnchor(shot));
    place(x, y, shot.owner);
    const int shotIndex = shot.owner;
    addShotNeighbors(shotIndex);

    std::vector<char>& gone = _gone;
    gone.assign(_cells.size(), 0);
    collectBurst(shotIndex, gone);
    collectSetOff(shotIndex, gone);
    // A boss leaves with all its cells (every other cell stands for itself).
    for (int index : _ownedCells) {
        const int owner = _cells[index].owner;
        // Done before the falls are searched, so that bubbles hanging from a boss's outer cells
        // lose their hold with it.
        if (owner >= 0 && gone[owner]) gone[index] = 1;
    }
    std::vector<char>& falls = _falls;
    falls.assign(_cells.size(), 0);
    collectFalls(gone, falls);

    float value = 0.0f;
    int left = 0;
    for (size_t i = 0; i < _cells.size(); ++i) {
        const Cell& cell = _cells[i];
        // The fox and the white spider do not drop out by losing their hold; they can leave only
        // by being marked gone.
        const bool leaves = gone[i] || (falls[i] && cell.type != BubbleType::Fox && cell.type != BubbleType::SpiderWhite);
        if (!leaves) {
            ++left;
            continue;
        }
        // A child leaves without points and without counting as left, so a boss is worth the same
        // however many cells it covers.
        if (cell.type == BubbleType::BossChild) continue;
        // Gone cells are never marked as falling, so each is paid once, the shot included: a match
        // of three that drops two more gives 3 * 10 + 2 * 15 = 60.
        value += gone[i] ? BURST_VALUE : FALL_VALUE;
        if (cell.target) value += TARGET_VALUE;
    }
    // The weasel is beaten by a shot of its own colour; a shot of another colour repaints it,
    // which sets it up when the next bubble has the shot's colour.
    int around[Board::DIRECTION_COUNT];
    int aroundCount = 0;
    forEachNeighbor(shotIndex, [&](int index) { around[aroundCount++] = index; });
    int weasel = -1;
    for (int i = 0; i < aroundCount; ++i) {
        // Going through the owner lets a touch on any of the weasel's child cells count as a touch
        // on the weasel.
        const int owner = _cells[around[i]].owner;
        if (owner >= 0 && _cells[owner].type == BubbleType::Fox) {
            weasel = owner;
            break;
        }
    }
    if (weasel >= 0 && shot.color != BubbleColor::None) {
        if (_cells[weasel].color == shot.color) {
            value += TARGET_VALUE;
        } else if (_next.color() == shot.color) {
            value += WEASEL_SET_UP_VALUE;
        }
    }
    // One cell may remain because the white spider normally stays behind as the anchor of this
    // mode.
    if (_mode == LevelMode::DefeatChomper && left <= 1) value += CHOMPER_CLEAR_VALUE;
    if (!gone[shotIndex]) {
        for (int i = 0; i < aroundCount; ++i) {
            // A shot that stays is paid for each touching bubble of its colour, as the start of a
            // later match.
            if (_cells[around[i]].color == shot.color && shot.color != BubbleColor::None) value += SET_UP_VALUE;
        }
    }
    value += CLOSENESS_VALUE * targetCloseness(x, y);
    const int deepest = std::max(_deepest, y);
    if (!gone[shotIndex] && y >= deepest && y > 0) value -= NEW_LINE_PENALTY;

    // The undo needs the shot's index and place, so the links and the table entry go before the
    // cell is popped. The next landing then gets the same index.
    removeShotNeighbors(shotIndex);
    place(x, y, -1);
    _cells.pop_back();
    _anchor.pop_back();
    return value;
}

void ShotBot::setAimNoise(float degrees, unsigned seed) {
    // A negative spread becomes 0, which means no shaking and full knowledge of the next bubble.
    _aimNoise = std::max(0.0f, degrees);
    _hand.seed(seed);
}

float ShotBot::normal() {
    // Box-Muller on the engine's raw output: std::normal_distribution may differ between
    // standard libraries, the engine's sequence does not.
    const float u1 = (static_cast<float>(_hand()) + 1.0f) / 4294967296.0f;
    const float u2 = static_cast<float>(_hand()) / 4294967296.0f;
    return std::sqrt(-2.0f * std::log(u1)) * std::cos(2.0f * PI * u2);
}

float ShotBot::shake(float angle) {
    // Returns before drawing, so the exact bot leaves the generator untouched.
    if (_aimNoise <= 0.0f) return angle;
    // With a spread of 2 and a draw of 1.5, an aim of 78 degrees would become 81 and is held at
    // 79.9.
    return std::clamp(angle + _aimNoise * normal(), -MAX_SHAKEN_ANGLE, MAX_SHAKEN_ANGLE);
}

const std::vector<eng::Vec2>& ShotBot::aimPoints(const eng::Vec2& cannon) {
    if (!_aims.empty() && cannon == _aimsCannon) return _aims;
    _aims.clear();
    _aimsCannon = cannon;
    const int steps = static_cast<int>(std::lround(MAX_ANGLE / ANGLE_STEP));
    // Gives 2 * 159 + 1 = 319 points from left to right. chooseAngle() must loop over the same
    // steps, because it finds a point by its position.
    for (int i = -steps; i <= steps; ++i) _aims.push_back(aimPoint(cannon, static_cast<float>(i) * ANGLE_STEP));
    return _aims;
}

float ShotBot::chooseAngle(Board& board, LevelMode mode, BubbleKind shot, BubbleKind next) {
    _mode = mode;
    _shot = shot;
    // A player plans the shot in hand only.
    _next = _aimNoise > 0.0f ? BubbleKind() : next;
    snapshot(board);
    // A landing cell is scored once, however many aims reach it; few cells are reached.
    _valueByCell.clear();
    float bestAngle = 0.0f;
    float bestValue = 0.0f;
    bool haveBest = false;
    Board::ShotField& field = _field;
    // Prepared once and shared by all traces of this decision; scoring a landing changes only the
    // bot's own arrays, so the field stays valid throughout.
    board.prepareShotField(field, true);
    Board::ShotTrace trace;
    const int steps = static_cast<int>(std::lround(MAX_ANGLE / ANGLE_STEP));
    const std::vector<eng::Vec2>& aims = aimPoints(board.cannonPos);
    for (int i = -steps; i <= steps; ++i) {
        const float angle = static_cast<float>(i) * ANGLE_STEP;
        // Shifts the signed step to a list position: -159 becomes 0 and straight up becomes 159.
        board.traceShot(field, aims[static_cast<size_t>(i + steps)], trace);
        float value = LEAVES_VALUE;
        if (trace.outcome == Board::ShotOutcome::Swallowed) {
            value = SWALLOWED_VALUE;
        } else if (trace.outcome == Board::ShotOutcome::Lands && find(trace.x, trace.y) < 0) {
            const int cell = key(trace.x, trace.y);
            auto known = std::find_if(_valueByCell.begin(), _valueByCell.end(),
                                      [cell](const std::pair<int, float>& entry) { return entry.first == cell; });
            if (known == _valueByCell.end()) {
                _valueByCell.emplace_back(cell, evaluateLanding(trace.x, trace.y));
                // Adding an entry may move the list's storage, so the iterator is taken again.
                known = _valueByCell.end() - 1;
            }
            value = known->second;
        }
        // Ties go to the aim nearest straight up: it bounces least.
        if (!haveBest || value > bestValue ||
            (value == bestValue && std::fabs(angle) < std::fabs(bestAngle))) {
            bestAngle = angle;
            bestValue = value;
            haveBest = true;
        }
    }
    // Shaken only after the choice, so the error moves the shot but not the judgement; the fired
    // angle may therefore lie between the steps tried.
    return shake(bestAngle);
}
