#include "sim/ShotBot.h"
#include <algorithm>
#include <cmath>
#include <map>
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
constexpr float LEAVES_VALUE = -100.0f;
constexpr float SWALLOWED_VALUE = -20.0f;
constexpr float NEW_LINE_PENALTY = 6.0f;
constexpr float CLOSENESS_VALUE = 1.5f;
constexpr int MIN_MATCH = 3;
// The touch is released this far along the aim, at most, and never further sideways.
constexpr float AIM_DISTANCE = 600.0f;
constexpr float AIM_HALF_WIDTH = 340.0f;
// A shaken aim stays this far inside the barrel's 80-degree reach.
constexpr float MAX_SHAKEN_ANGLE = 79.9f;
constexpr float PI = 3.14159265358979f;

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

bool isRescueTarget(BubbleType type) {
    return type == BubbleType::WhiteChick || type == BubbleType::Feather || type == BubbleType::WhiteBossSmall ||
           type == BubbleType::WhiteBossMedium || type == BubbleType::WhiteBossLarge;
}

}  // namespace

eng::Vec2 ShotBot::aimPoint(const eng::Vec2& cannon, float angle) {
    const eng::Vec2 direction = Math::getVector(angle);
    float distance = AIM_DISTANCE;
    if (std::fabs(direction.x) * distance > AIM_HALF_WIDTH) distance = AIM_HALF_WIDTH / std::fabs(direction.x);
    return cannon + direction * distance;
}

void ShotBot::snapshot(const Board& board) {
    _cells.clear();
    _grid.clear();
    _gridBase = 0;
    List<BubbleSprite*> bubbles;
    board.getAllBubbles(bubbles);
    std::map<const BubbleSprite*, int> indexOf;
    for (BubbleSprite* bubble : bubbles) {
        if (bubble->exploding) continue;
        Cell cell;
        cell.x = bubble->cell.x;
        cell.y = bubble->cell.y;
        cell.type = bubble->getType();
        cell.color = bubble->getColor();
        cell.overlay = bubble->overlay ? bubble->overlay->kind.type() : BubbleType::None;
        cell.owner = static_cast<int>(_cells.size());
        cell.target = isRescueTarget(cell.type) || (_mode == LevelMode::BeatWeasel && cell.type == BubbleType::Fox);
        indexOf[bubble] = cell.owner;
        place(cell.x, cell.y, cell.owner);
        _cells.push_back(cell);
    }
    for (BubbleSprite* bubble : bubbles) {
        auto* child = dynamic_cast<BubbleBossChild*>(bubble);
        if (!child || !indexOf.count(bubble)) continue;
        auto boss = indexOf.find(static_cast<const BubbleSprite*>(child->boss));
        _cells[indexOf[bubble]].owner = boss == indexOf.end() ? -1 : boss->second;
    }
}

int ShotBot::find(int x, int y) const {
    const int slot = key(x, y) - _gridBase;
    return slot < 0 || slot >= static_cast<int>(_grid.size()) ? -1 : _grid[slot];
}

void ShotBot::place(int x, int y, int index) {
    const int k = key(x, y);
    if (_grid.empty()) _gridBase = k;
    if (k < _gridBase) {
        _grid.insert(_grid.begin(), static_cast<size_t>(_gridBase - k), -1);
        _gridBase = k;
    }
    const int slot = k - _gridBase;
    if (slot >= static_cast<int>(_grid.size())) _grid.resize(static_cast<size_t>(slot) + 1, -1);
    _grid[slot] = index;
}

void ShotBot::neighbors(int x, int y, std::vector<int>& out) const {
    out.clear();
    for (int d = 0; d < Board::DIRECTION_COUNT; ++d) {
        int nx = 0;
        int ny = 0;
        Board::getNeighborPos(x, y, d, nx, ny);
        int index = find(nx, ny);
        if (index >= 0) out.push_back(index);
    }
}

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
    std::vector<int> around;
    std::vector<int> starts;
    const Cell& shot = _cells[shotIndex];
    if (isRainbowBall(shot.type)) {
        neighbors(shot.x, shot.y, starts);
    } else if (shot.color != BubbleColor::None) {
        starts.push_back(shotIndex);
    }
    for (int start : starts) {
        const Cell& first = _cells[start];
        if (first.color == BubbleColor::None || isBossType(first.type) || first.type == BubbleType::BossChild) continue;
        std::vector<char> seen(_cells.size(), 0);
        std::vector<int> group{start};
        seen[start] = 1;
        for (size_t i = 0; i < group.size(); ++i) {
            neighbors(_cells[group[i]].x, _cells[group[i]].y, around);
            for (int next : around) {
                if (seen[next] || _cells[next].color != first.color || isBossType(_cells[next].type)) continue;
                seen[next] = 1;
                group.push_back(next);
            }
        }
        // A rainbow ball takes every neighbour's group, however small.
        if (!isRainbowBall(shot.type) && static_cast<int>(group.size()) < MIN_MATCH) continue;
        for (int member : group) {
            // A slime or a cage takes the match instead of its bubble.
            if (_cells[member].overlay != BubbleType::MuddySlime && _cells[member].overlay != BubbleType::Straw) {
                gone[member] = 1;
            }
        }
    }
    if (isRainbowBall(shot.type)) gone[shotIndex] = 1;
}

void ShotBot::collectSetOff(int shotIndex, std::vector<char>& gone) {
    const Cell& shot = _cells[shotIndex];
    if (isRainbowBall(shot.type)) return;
    std::vector<int> around;
    std::vector<int> blast;
    neighbors(shot.x, shot.y, around);
    for (int index : around) {
        const Cell& cell = _cells[index];
        if (cell.overlay == BubbleType::Straw) continue;
        if (cell.type == BubbleType::Bomb || cell.type == BubbleType::BombSnail) {
            gone[index] = 1;
            neighbors(cell.x, cell.y, blast);
            for (int hit : blast) {
                if (_cells[hit].type != BubbleType::Fox && _cells[hit].type != BubbleType::SpiderWhite) gone[hit] = 1;
            }
        } else if (cell.type == BubbleType::Missile) {
            gone[index] = 1;
            for (size_t i = 0; i < _cells.size(); ++i) {
                if (_cells[i].y == cell.y && _cells[i].type != BubbleType::Fox && _cells[i].type != BubbleType::SpiderWhite) {
                    gone[i] = 1;
                }
            }
        } else if (goesOffWhenHit(cell.type)) {
            gone[index] = 1;
        }
    }
}

int ShotBot::collectFalls(const std::vector<char>& gone, std::vector<char>& falls) const {
    std::vector<char> held(_cells.size(), 0);
    std::vector<int> queue;
    for (size_t i = 0; i < _cells.size(); ++i) {
        if (!gone[i] && isAnchor(_cells[i])) {
            held[i] = 1;
            queue.push_back(static_cast<int>(i));
        }
    }
    std::vector<int> around;
    for (size_t i = 0; i < queue.size(); ++i) {
        neighbors(_cells[queue[i]].x, _cells[queue[i]].y, around);
        for (int next : around) {
            if (held[next] || gone[next]) continue;
            held[next] = 1;
            queue.push_back(next);
        }
    }
    int count = 0;
    for (size_t i = 0; i < _cells.size(); ++i) {
        falls[i] = !gone[i] && !held[i];
        count += falls[i];
    }
    return count;
}

float ShotBot::targetCloseness(int x, int y) const {
    float nearest = -1.0f;
    for (const Cell& cell : _cells) {
        if (!cell.target && cell.type != BubbleType::SpiderWhite) continue;
        float d = std::fabs(static_cast<float>(cell.x - x)) + std::fabs(static_cast<float>(cell.y - y));
        if (nearest < 0.0f || d < nearest) nearest = d;
    }
    return nearest < 0.0f ? 0.0f : std::max(0.0f, 12.0f - nearest);
}

float ShotBot::evaluateLanding(int x, int y) {
    Cell shot;
    shot.x = x;
    shot.y = y;
    shot.type = _shot.type();
    shot.color = _shot.color();
    shot.owner = static_cast<int>(_cells.size());
    _cells.push_back(shot);
    place(x, y, shot.owner);
    const int shotIndex = shot.owner;

    std::vector<char> gone(_cells.size(), 0);
    collectBurst(shotIndex, gone);
    collectSetOff(shotIndex, gone);
    // A boss leaves with all its cells.
    for (Cell& cell : _cells) {
        if (cell.owner >= 0 && gone[cell.owner]) gone[&cell - _cells.data()] = 1;
    }
    std::vector<char> falls(_cells.size(), 0);
    collectFalls(gone, falls);

    float value = 0.0f;
    int left = 0;
    std::vector<int> around;
    for (size_t i = 0; i < _cells.size(); ++i) {
        const Cell& cell = _cells[i];
        const bool leaves = gone[i] || (falls[i] && cell.type != BubbleType::Fox && cell.type != BubbleType::SpiderWhite);
        if (!leaves) {
            ++left;
            continue;
        }
        if (cell.type == BubbleType::BossChild) continue;
        value += gone[i] ? BURST_VALUE : FALL_VALUE;
        if (cell.target) value += TARGET_VALUE;
    }
    // The weasel is beaten by a shot of its own colour; a shot of another colour repaints it,
    // which sets it up when the next bubble has the shot's colour.
    neighbors(x, y, around);
    int weasel = -1;
    for (int index : around) {
        const int owner = _cells[index].owner;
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
    if (_mode == LevelMode::DefeatChomper && left <= 1) value += CHOMPER_CLEAR_VALUE;
    if (!gone[shotIndex]) {
        for (int index : around) {
            if (_cells[index].color == shot.color && shot.color != BubbleColor::None) value += SET_UP_VALUE;
        }
    }
    value += CLOSENESS_VALUE * targetCloseness(x, y);
    int deepest = 0;
    for (const Cell& cell : _cells) deepest = std::max(deepest, cell.y);
    if (!gone[shotIndex] && y >= deepest && y > 0) value -= NEW_LINE_PENALTY;

    place(x, y, -1);
    _cells.pop_back();
    return value;
}

void ShotBot::setAimNoise(float degrees, unsigned seed) {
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
    if (_aimNoise <= 0.0f) return angle;
    return std::clamp(angle + _aimNoise * normal(), -MAX_SHAKEN_ANGLE, MAX_SHAKEN_ANGLE);
}

float ShotBot::chooseAngle(Board& board, LevelMode mode, BubbleKind shot, BubbleKind next) {
    _mode = mode;
    _shot = shot;
    // A player plans the shot in hand only.
    _next = _aimNoise > 0.0f ? BubbleKind() : next;
    snapshot(board);
    std::map<int, float> valueByCell;
    float bestAngle = 0.0f;
    float bestValue = 0.0f;
    bool haveBest = false;
    Board::ShotField& field = _field;
    board.prepareShotField(field, true);
    Board::ShotTrace trace;
    const int steps = static_cast<int>(std::lround(MAX_ANGLE / ANGLE_STEP));
    for (int i = -steps; i <= steps; ++i) {
        const float angle = static_cast<float>(i) * ANGLE_STEP;
        board.traceShot(field, aimPoint(board.cannonPos, angle), trace);
        float value = LEAVES_VALUE;
        if (trace.outcome == Board::ShotOutcome::Swallowed) {
            value = SWALLOWED_VALUE;
        } else if (trace.outcome == Board::ShotOutcome::Lands && find(trace.x, trace.y) < 0) {
            auto known = valueByCell.find(key(trace.x, trace.y));
            if (known == valueByCell.end()) {
                known = valueByCell.emplace(key(trace.x, trace.y), evaluateLanding(trace.x, trace.y)).first;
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
    return shake(bestAngle);
}
