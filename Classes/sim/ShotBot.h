#pragma once
#include <cstdint>
#include <random>
#include <utility>
#include <vector>
#include "board/Board.h"
#include "core/BubbleKind.h"
#include "core/List.h"
#include "core/LevelMode.h"
#include "engine/base/Vec2.h"

class BubbleSprite;

// A player for the simulator. It tries a fan of aims on the board's own path tracer
// (Board::traceShot, which changes nothing) and scores what each landing would do under the
// board's landing rules: the same-colour group that would burst, the specials the landing
// would set off, the bubbles that would lose their anchor and fall, and above all the level's
// targets that would be freed. It never animates anything and never calls rand(), so a run
// stays the same for the same seed.
//
// With an aim noise it plays like a person: it looks only at the bubble in the cannon (not at
// the one waiting behind it) and its hand shakes: every aim it settles on is moved by a
// normally distributed error of the given spread, drawn from its own generator seeded by the
// run's seed, so the game's rand() stream is left exactly as the exact bot leaves it.
class ShotBot {
public:
    // Aims tried, in degrees: -MAX_ANGLE .. MAX_ANGLE in steps of ANGLE_STEP.
    static constexpr float MAX_ANGLE = 79.5f;
    static constexpr float ANGLE_STEP = 0.5f;

    // The world point a touch is released at to fire at `angle` (degrees, 0 up, clockwise
    // positive) from `cannon`: far enough up the aim line to be a valid aim (more than 25
    // units above the cannon) and inside the 720-unit-wide screen.
    static eng::Vec2 aimPoint(const eng::Vec2& cannon, float angle);

    // The best aim for the bubble `shot` on `board` in a level of `mode`; `next` is the bubble
    // waiting behind it (used to set up the weasel's colour).
    float chooseAngle(Board& board, LevelMode mode, BubbleKind shot, BubbleKind next);

    // A standard deviation of `degrees` for the aiming error (0: the exact bot), its draws
    // seeded from `seed`.
    void setAimNoise(float degrees, unsigned seed);
    float aimNoise() const { return _aimNoise; }

private:
    struct Cell {
        int x = 0;
        int y = 0;
        BubbleType type = BubbleType::None;
        BubbleColor color = BubbleColor::None;
        BubbleType overlay = BubbleType::None;
        // For a boss child, the index of its boss (or -1); for others their own index.
        int owner = -1;
        bool target = false;
    };

    void snapshot(const Board& board);
    // Builds the table of cells in one go.
    void fileCells();
    int find(int x, int y) const;
    // Files `index` under (x, y), widening the table when the key falls outside it.
    void place(int x, int y, int index);
    // The cell index (or -1) in each direction of (x, y) into out[0..5].
    void findNeighbors(int x, int y, int* out) const;
    // The key steps to the neighbours of a cell in an even and an odd line, from the board's
    // own neighbour rule.
    void takeNeighborSteps();
    // The aim points of every aim from `cannon`, kept while the cannon stays where it is.
    const std::vector<eng::Vec2>& aimPoints(const eng::Vec2& cannon);
    // Links the shot (the last cell) and the cells around it both ways in _adjacent, and
    // takes the links out again.
    void addShotNeighbors(int shotIndex);
    void removeShotNeighbors(int shotIndex);
    // Calls fn with each neighbour of cell `index`, in direction order.
    template <typename Fn>
    void forEachNeighbor(int index, Fn&& fn) const {
        const int* row = &_adjacent[static_cast<size_t>(index) * Board::DIRECTION_COUNT];
        for (int d = 0; d < Board::DIRECTION_COUNT; ++d) {
            if (row[d] >= 0) fn(row[d]);
        }
    }
    // What landing the shot at (x, y) is worth; the shot counts as cell index `cells.size()-1`.
    float evaluateLanding(int x, int y);
    void collectBurst(int shotIndex, std::vector<char>& gone);
    void collectSetOff(int shotIndex, std::vector<char>& gone);
    // The cells that would fall, the shot (the last cell) among them; returns how many.
    int collectFalls(const std::vector<char>& gone, std::vector<char>& falls);
    // The same by a search from every anchor.
    int collectAllFalls(const std::vector<char>& gone, std::vector<char>& falls);
    // The same by a search of the groups around the gone cells only, while the field at rest
    // hangs whole.
    int collectFallsAround(const std::vector<char>& gone, std::vector<char>& falls);
    bool isAnchor(const Cell& cell) const;
    float targetCloseness(int x, int y) const;
    // The chosen aim moved by the hand's error, kept inside the barrel's reach.
    float shake(float angle);
    // One draw of a standard normal variable.
    float normal();

    // What the aims are traced through; kept, so its buffers serve every decision.
    Board::ShotField _field;
    std::vector<Cell> _cells;
    // Cell index (or -1) by key(x, y) - _gridBase, rebuilt per decision. A flat table: the
    // neighbour lookups of every candidate landing are most of the bot's own time.
    std::vector<int> _grid;
    int _gridBase = 0;
    // The neighbours of cell i, in direction order, at _adjacent[6 i .. 6 i + 5] (-1: none):
    // looked up once per decision instead of once per visit of every landing scored.
    std::vector<int> _adjacent;
    // Entries of _adjacent that point at the shot while its landing is scored.
    std::vector<int> _linked;
    // The sprite of each cell while the snapshot is taken.
    std::vector<const BubbleSprite*> _sprites;
    // Kept between landings and decisions, so that scoring one allocates nothing once warm.
    List<BubbleSprite*> _bubbles;
    std::vector<char> _gone;
    std::vector<char> _falls;
    std::vector<char> _held;
    std::vector<char> _seen;
    std::vector<int> _group;
    std::vector<int> _queue;
    // Nothing would fall from the field as it stands (before any shot).
    bool _restHangsWhole = false;
    // Per cell, whether it holds the field up (isAnchor), taken once per decision (the shot's
    // own when its landing is scored).
    std::vector<char> _anchor;
    // The cells that stand for another (boss children), and the targets (and the chomper) a
    // landing is measured against, taken once per decision.
    std::vector<int> _ownedCells;
    std::vector<int> _closenessCells;
    // The deepest line of the field as it stands.
    int _deepest = 0;
    // _neighborStep[y & 1][d]: key(neighbour d of (x, y)) - key(x, y).
    int _neighborStep[2][Board::DIRECTION_COUNT] = {};
    std::vector<eng::Vec2> _aims;
    eng::Vec2 _aimsCannon;
    // The value of each landing cell scored in this decision, by its key.
    std::vector<std::pair<int, float>> _valueByCell;
    LevelMode _mode = LevelMode::None;
    BubbleKind _shot;
    BubbleKind _next;
    float _aimNoise = 0.0f;
    // The hand's own generator: a standard engine, so a seed gives the same aims everywhere.
    std::mt19937 _hand;
};
