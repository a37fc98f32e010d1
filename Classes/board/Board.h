#pragma once
// Board is the one class of the game split over several source files, one per area of its
// rules, because its parts are large and are written and tested separately:
//   Board.cpp        grid: cells, coordinates, neighbours, iteration, filling, z-orders
//   BoardShot.cpp    shot path, landing cell, flight and ripple, aiming preview
//   BoardMatch.cpp   matching, explosions, isolation (falling)
//   BoardTurn.cpp    per-frame update, between-turn moves, end test, new-turn reset, census
//   BoardBonus.cpp   start items, thunder, missile, fruits, bonus time, swaps
//   BoardScroll.cpp  physics walls, scrolling, swing and its wall cull
// Each area declares its own helpers in its section below.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "core/BubbleColor.h"
#include "core/BubbleKind.h"
#include "core/BubbleType.h"
#include "core/ExplosionReason.h"
#include "core/IntVec2.h"
#include "core/LevelItem.h"
#include "core/LevelMode.h"
#include "core/Line.h"
#include "core/List.h"
#include "engine/actions/ActionFunction.h"
#include "engine/base/AffineTransform.h"
#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"
#include "board/TurnHolds.h"
#include "bubbles/BubbleList.h"

namespace eng {
class Action;
class FiniteTimeAction;
}
class BoardHost;
class BubbleFruit;
class BubbleList;
class BubbleSprite;
class Level;
class SpawnManager;

// The bubble field of one level. A cell is (x, y): y is the line counted downward from the top
// line 0, x the place in the line (0..10 on even lines, 0..9 on odd lines, which are shifted
// right by one radius). In operation names `Col` means such a line. The board owns only its
// lists: bubbles belong to the scene graph (under rootNode) while shown and to the
// SpawnManager pools while waiting. Main thread only.
//
// The fields are public: the gameplay layer, the bubbles and the board's own areas read and
// write the geometry and flags directly. What the turn waits for is the exception: it is owned
// by turnHolds, and busyCount, flyingTargetCount and fallingBodyCount only read it.
class Board : public eng::Layer {
public:
    using BubbleFilter = std::function<bool(BubbleSprite*)>;
    using TypeFilter = std::function<bool(BubbleType)>;
    using BubbleAction = std::function<void(BubbleSprite*)>;

    static constexpr int COLUMN_COUNT = 11;
    static constexpr int DIRECTION_COUNT = 6;
    static constexpr float RADIUS = 32.727272f;      // 360 / 11: 11 bubbles fill 720 units
    static constexpr float LINE_HEIGHT = 56.6853f;   // RADIUS * sqrt(3)
    static constexpr float BUBBLE_SCALE = 0.8181818f;
    static constexpr float TOP_HEIGHT = 1195.0f;     // design y the lines are measured from
    static constexpr float ROOT_X = 360.0f;
    static constexpr float LEFT_LIMIT_X = 32.727272f;   // centre of cell 0
    static constexpr float RIGHT_LIMIT_X = 687.2727f;   // centre of cell 10
    static constexpr float HINT_TOP_Y = 1220.0f;
    static constexpr float HIT_PADDING = 7.8545f;       // 0.24 * RADIUS
    // Line y lies this many units under the board layer's top before it is on screen.
    static constexpr float SCREEN_TOP_MARGIN = 25.0f;

    // One ripple entry of a landing shot: angle (degrees) and length of the push for an ordinary
    // bubble; the accumulated push vector (x, y) for a boss.
    struct HitParam {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
    };

    // --- fields, in declaration order ---------------------------------------------------------
    // Parent of every bubble sprite of the board, at rootPos.
    eng::Node* rootNode = nullptr;
    float radius = RADIUS;
    float lineHeight = LINE_HEIGHT;
    float bubbleScale = BUBBLE_SCALE;
    // Not owned.
    SpawnManager* spawnManager = nullptr;
    Level* level = nullptr;
    BoardHost* gameLayer = nullptr;
    // Chomper levels (LevelMode::DefeatChomper): the field swings and bubbles may stick
    // beyond the side cells.
    bool isSwingMode = false;
    // Cell of the chomper met while filling the board; (-1, -1) when there is none.
    IntVec2 chomperCell = IntVec2::MINUS_ONE;
    // Column x holds, at index y, the bubble of cell (x, y) or null; each is long enough to
    // be indexed 0..lastCol.
    List<BubbleSprite*> columns[COLUMN_COUNT];
    // Swing mode: bubbles whose x lies outside their line; each carries its own cell.
    List<BubbleSprite*> outsideBubbles;
    // Lowest line that holds a bubble; -1 when the board is empty.
    int32_t lastCol = -1;
    eng::Vec2 rootPos = eng::Vec2(ROOT_X, TOP_HEIGHT);
    // World position of the cannon, copied from the gameplay layer.
    eng::Vec2 cannonPos;
    // World position and size of the gameplay layer's target counter; target deaths fly to it.
    eng::Rect targetAnchorRect;
    // The one owner of the turn's waits: every mover takes a hold here and gives it back
    // (holdTurn / releaseTurn / releaseTurnAfter); the counts below are read-only views of it.
    TurnHolds turnHolds;
    // Shot, ripple, cull and between-turn moves still running; the turn waits until it is 0.
    const TurnHolds::Count& busyCount = turnHolds.count(TurnHolds::Kind::Busy);
    // Death flights of targets and some special bubbles; the turn waits while above 0.
    const TurnHolds::Count& flyingTargetCount = turnHolds.count(TurnHolds::Kind::FlyingTarget);
    // Dropped bubbles and fruits still flying as physics bodies; bonus time waits for them.
    const TurnHolds::Count& fallingBodyCount = turnHolds.count(TurnHolds::Kind::FallingBody);
    // Game time since the turn last came back to the player (shot fired or resolving); at
    // STALL_SECONDS the board logs its state once and sets `stalled`.
    float turnTime = 0.0f;
    bool stalled = false;
    // The seed the run was started with, for the stall line; set by whoever seeds a driven run
    // (the simulator, the game driver). 0 when unknown.
    static inline uint32_t runSeed = 0;
    // The input log of the running level attempt, named in the stall line so the stall can be
    // replayed; set by whoever records or replays the attempt. Empty when there is none.
    static inline std::string replayLog;
    bool isScrolling = false;
    // Registered exploding groups, owned by the board.
    List<BubbleList*> groups;
    // Turn flags and counters (matching, turn resolution, bonus time).
    bool newTurnDone = false;
    int32_t comboCount = 0;
    bool comboCounted = false;
    int32_t turnTotal = 0;
    // Set by a rainbow-ball booster shot and the missile booster: the turn leaves combo,
    // fever and praise alone.
    bool boosterShot = false;
    int32_t startItemIndex = 0;
    int32_t bonusPhase = 0;
    float bonusTimer = 0.0f;
    bool topCleared = false;
    int32_t bonusEndTicks = 0;
    // The hero is offered once per level.
    bool heroAvailable = true;
    float hintReflectLength = 0.0f;
    float hintSideAngle = 0.0f;
    float leftLimitX = LEFT_LIMIT_X;
    float rightLimitX = RIGHT_LIMIT_X;
    float hintTopY = HINT_TOP_Y;
    float hitPadding = HIT_PADDING;
    // Left, right, top, bottom; recomputed at every shot.
    Line wallLines[4];
    // Empty node under the physics parent that every scroll moves with the board.
    eng::Node* scrollMarkerNode = nullptr;
    // Told of every group right after it is registered and scored; the simulator's trace
    // listens here. Empty by default.
    std::function<void(const BubbleList&)> onGroupRegistered;

    // ==========================================================================================
    // Grid (Board.cpp)
    // ==========================================================================================
    // The host is needed from init() on: the physics walls go under its physics parent.
    static Board* create(BoardHost* host);
    ~Board() override;
    // rootNode, the empty node at (0, 0), then the physics walls.
    bool init() override;
    // Fills the board from the level; `host` is the gameplay layer (the one given to create).
    bool initWithLevel(Level* level, BoardHost* host);
    void createBubbles();
    // Takes off what the cells `bubble` will cover at (x, y) hold (a boss with all its cells).
    void clearCellsFor(BubbleSprite* bubble, int x, int y);
    void clearCellFor(int x, int y, int mapX, int mapY);
    void resetBubbleZOrders();
    // Resets the start items and starts the opening scroll (which schedules update()).
    void startLevel();

    eng::Vec2 getBubblePos(int x, int y, BubbleType type) const;
    eng::Vec2 getBubblePosUnderRoot(int x, int y, BubbleType type) const;
    // The sprites' actual positions (not their cell centres) in world space.
    void getBubbleWorldPositions(const List<BubbleSprite*>& bubbles, List<eng::Vec2>& out) const;
    float getTopHeight() const { return TOP_HEIGHT; }
    // 11 on even lines, 10 on odd lines.
    static int getCellCount(int y) { return COLUMN_COUNT - (y & 1); }
    static bool isInsideLine(int x, int y) { return x >= 0 && x < getCellCount(y); }

    bool setBubble(int x, int y, BubbleSprite* bubble);
    BubbleSprite* getBubble(int x, int y) const;
    bool hasBubble(int x, int y) const { return getBubble(x, y) != nullptr; }
    // Places the sprite under rootNode at the cell (extending lastCol), then a boss's children.
    void addBubble(BubbleSprite* bubble, int x, int y);
    // Clears the cell; `keepAlive` false also destroys the bubble (back to its pool).
    void removeBubble(BubbleSprite* bubble, bool keepAlive);
    void recalcLastCol();

    // The cell in direction d (0 upper left, 1 upper right, 2 left, 3 right, 4 lower left,
    // 5 lower right) of (x, y).
    static void getNeighborPos(int x, int y, int d, int& nx, int& ny);
    void getNeighborPos(BubbleSprite* bubble, int d, int& x, int& y) const;
    bool hasNeighborBubble(int x, int y) const;
    // Append in direction order; `out` is not cleared; an empty filter accepts all.
    void getNeighborBubbles(BubbleSprite* bubble, List<BubbleSprite*>& out, const BubbleFilter& filter = {}) const;
    void getNeighborBubbles(int x, int y, List<BubbleSprite*>& out, const BubbleFilter& filter = {}) const;
    // The ring around a group: neighbours of its members that are not members, once each.
    void getNeighborBubbles(const List<BubbleSprite*>& group, List<BubbleSprite*>& out,
                            const BubbleFilter& filter = {}) const;

    // Iteration order everywhere: lines lastCol up to 0, x ascending in a line, then (swing
    // mode) outsideBubbles in list order.
    void getAllBubbles(List<BubbleSprite*>& out) const;
    int getBubbles(List<BubbleSprite*>& out, const BubbleFilter& filter) const;
    int getBubbles2(List<BubbleSprite*>& out, const TypeFilter& typeFilter) const;
    int getBubblesAtCol(int y, List<BubbleSprite*>& out, const BubbleFilter& filter = {}) const;
    void getVisibleBubbles(List<BubbleSprite*>& out) const;
    void doBubbles(const BubbleFilter& filter, const BubbleAction& action) const;
    // Bubbles of the grid plus the outside bubbles.
    int getBubbleCount() const;
    // First line on screen: max(0, ceil((board layer y - 25 - 2r) / h)).
    int getTopVisibleLine() const;

    // ==========================================================================================
    // Shot path, landing and aiming preview (BoardShot.cpp)
    // ==========================================================================================
    void shootBubble(BubbleSprite* bubble, const eng::Vec2& target);
    bool calcHintLinePos(const eng::Vec2& touch, float& angle, eng::Vec2& p1, bool& bounced, eng::Vec2& p2);
    // The recursive path tracer; rewrites `line` as it bounces and appends wall points to `path`.
    BubbleSprite* getHitBubble(const List<BubbleSprite*>& bubbles, const List<eng::Vec2>& positions, Line& line,
                               List<eng::Vec2>& path, eng::Vec2& hitPoint, bool& reachedTop);
    // The nearest bubble on a ray (the preview's form: no wall test).
    BubbleSprite* getHitBubble(const List<BubbleSprite*>& bubbles, const Line& line, eng::Vec2& hitPoint);
    bool getTargetPos(BubbleSprite* hit, const eng::Vec2& hitPoint, int& x, int& y, eng::Vec2& worldCentre);
    bool isValidTargetPos(int x, int y) const;
    void recalcWallLines();
    // Null `settlePoint` flies the path only; the out times may be null.
    eng::Action* makeBulletAction(const List<eng::Vec2>& path, const eng::Vec2* settlePoint, float* flightTime,
                                  float* settleTime, eng::ActionFunction<void()> completion);
    // The times makeBulletAction gives its flight and settle, without building it.
    static void timeBullet(const List<eng::Vec2>& path, const eng::Vec2* settlePoint, float& flightTime,
                           float& settleTime);
    void getHitBubblesAndParams(const Line& segment, int x, int y, List<BubbleSprite*>& bubbles,
                                List<HitParam>& params);
    void makeHitActions(BubbleSprite* shot, BubbleSprite* hit, float flightTime, float settleTime,
                        List<eng::Action*>& actions, const List<BubbleSprite*>& bubbles,
                        const List<HitParam>& params);

    // What a shot does: leaves through the bottom and is spent, is swallowed by the bubble it
    // struck, or lands in a cell with a ripple.
    enum class ShotOutcome { Leaves, Swallowed, Lands };
    // One shot traced without animation: exactly the path and cell shootBubble uses.
    struct ShotTrace {
        // World points the bubble flies through: the cannon, each bounce, then the end of the
        // flight (for a landing, the contact distance re-aimed toward the cell centre).
        List<eng::Vec2> path;
        BubbleSprite* hit = nullptr;
        // Where the path met the hit bubble, the top line or the bottom edge.
        eng::Vec2 hitPoint;
        bool reachedTop = false;
        ShotOutcome outcome = ShotOutcome::Leaves;
        // The landing cell and its world centre; (-1, -1) when the shot leaves.
        int x = -1;
        int y = -1;
        eng::Vec2 cellCentre;
    };
    // What a trace meets: every bubble on the board and its world centre. Taking it once and
    // tracing many aims through it saves the bot rebuilding both for each of its ~319 aims.
    struct ShotField {
        List<BubbleSprite*> bubbles;
        List<eng::Vec2> positions;
        // rootNode's node-to-world transform as the field was taken: where the landing cells are.
        eng::AffineTransform rootToWorld;
        // Taken for many aims (see prepareShotField): the fan, the buckets and the landing cells
        // below. Each only narrows down what the exact tests look at, so every trace is the same.
        bool manyAims = false;
        // The fan: the directions from `fanOrigin` in which each bubble's hit circle lies, a
        // little widened, filed in FAN_BINS bins of a direction measure that grows with the angle
        // as atan2 does (see prepareShotField). The first segment of a trace from there tests the
        // bubbles of its direction's bin whose range holds it, nearest first, and stops once the
        // rest lie beyond the contact it found; every other bubble is out of its reach.
        static constexpr int FAN_BINS = 64;
        struct FanRange {
            float low = 0.0f;
            float high = 0.0f;
            // The distance from the origin within which the bubble cannot be met.
            float near = 0.0f;
            int index = 0;
        };
        eng::Vec2 fanOrigin;
        // Bin b holds fanRanges[fanStart[b] .. fanStart[b + 1]), nearest first.
        std::vector<int> fanStart;
        std::vector<FanRange> fanRanges;
        // Bubbles too close to the origin for a range: tested on every first segment.
        std::vector<int> fanAlways;
        // The bubbles filed by their world position in square buckets of `bucketSize`, row by
        // row from (gridX, gridY), so that a later segment tests only the buckets within reach of
        // the stretch it can hit anything along, row after row in its direction, and stops at
        // the first row beyond the contact it found. Bucket b holds
        // bucketItems[bucketStart[b] .. bucketStart[b + 1]).
        float gridX = 0.0f;
        float gridY = 0.0f;
        float bucketSize = 0.0f;
        int gridColumns = 0;
        int gridRows = 0;
        std::vector<int> bucketStart;
        std::vector<int> bucketItems;
        // The free cells a shot can land in once it meets bubble i (or, at i = bubbles.count,
        // the top line), in the order the landing rule tries them, with their world centres:
        // landingCells[landingStart[i] .. + landingCount[i]). Taken by the first trace that
        // meets the bubble (-1 until then); the traces that follow only compare distances.
        struct LandingCell {
            int x = 0;
            int y = 0;
            eng::Vec2 centre;
        };
        mutable std::vector<int> landingCount;
        mutable std::vector<int> landingStart;
        mutable std::vector<LandingCell> landingCells;
    };
    // Takes the field of the board as it stands and recomputes the wall lines it is traced
    // against. A field is stale once the board changes or moves: take a new one then.
    // `manyAims` also takes the fan from the cannon, which pays when one field serves many
    // traces. The field keeps its buffers from one call to the next.
    void prepareShotField(ShotField& out, bool manyAims = false);
    // Traces a shot from the cannon toward the world point `target`. Changes nothing but the
    // wall lines, which every shot recomputes anyway; safe for the simulator and the bot.
    void traceShot(const eng::Vec2& target, ShotTrace& out);
    // The same trace through a field taken by prepareShotField on the unchanged board.
    void traceShot(const ShotField& field, const eng::Vec2& target, ShotTrace& out);
    // Traces toward the aim `angle` (degrees, 0 up, positive to the right).
    void traceShotAtAngle(float angle, ShotTrace& out);

private:
    // The exact hit test of one segment against the bubbles it is given (BoardShot.cpp).
    struct HitSearch;
    // `field`, when set, is the field the bubbles and positions come from: its fan and buckets
    // then choose the bubbles each segment tests. Returns the index of the bubble hit, or -1.
    int traceSegment(const List<BubbleSprite*>& bubbles, const List<eng::Vec2>& positions, Line& line,
                     List<eng::Vec2>& path, eng::Vec2& hitPoint, bool& reachedTop, int bounces,
                     const ShotField* field = nullptr);
    // The first segment from the fan's origin: tests the bubbles of the fan whose range holds
    // the direction of `search`'s ray.
    void searchFan(const ShotField& field, HitSearch& search) const;
    // A later segment: tests the bubbles of the buckets within reach of the stretch of the ray
    // (from p0 on) that lies inside the side limits and below the top line; false when that
    // stretch has no end (every bubble must be tested then).
    bool searchBuckets(const ShotField& field, HitSearch& search) const;
    void fileInFan(ShotField& field) const;
    void fileInBuckets(ShotField& field);
    // getTargetPos through the field's landing cells of the bubble at `hitIndex` (-1: the top).
    bool getFieldTargetPos(const ShotField& field, int hitIndex, const eng::Vec2& hitPoint, int& x, int& y,
                           eng::Vec2& worldCentre) const;
    bool getTargetPos(BubbleSprite* hit, const eng::Vec2& hitPoint, const eng::AffineTransform& rootToWorld, int& x,
                      int& y, eng::Vec2& worldCentre) const;
    // visit(x, y) for each cell a shot that met `hit` (null: the top line) may land in, in the
    // order that breaks ties between equally near cells.
    template <typename Visit>
    void forEachLandingCandidate(const BubbleSprite* hit, Visit&& visit) const;
    // Scratch of fileInBuckets, kept so that filing allocates nothing once warm.
    std::vector<int> _fileScratch;
    // The aiming preview's world positions (getHitBubble), kept for the same reason.
    List<eng::Vec2> _previewPositions;
    // Index of the wall the line meets first (smallest parameter above 0.001, lower index on
    // ties) and that parameter; -1 when it meets none (a degenerate aim).
    int findWall(const Line& line, float& param) const;
    eng::Vec2 getCellWorldPos(int x, int y) const;
    void flyAndLeave(BubbleSprite* bubble, const ShotTrace& trace);
    void flyAndSwallow(BubbleSprite* bubble, const ShotTrace& trace);
    void flyAndLand(BubbleSprite* bubble, const ShotTrace& trace);
    void onShotLanded(BubbleSprite* bubble, int x, int y, float recoilAngle, float recoilLength,
                      TurnHolds::Token hold);
    void placeShot(BubbleSprite* bubble, int x, int y);
    // Every outcome ends so: the turn machine takes over.
    void endShot();
    eng::Action* makeRippleAction(BubbleSprite* shot, BubbleSprite* bubble, bool direct, const HitParam& param,
                                  float flightTime, float settleTime);
    // Gives `hold` back when the bubble's ripple lets the turn go on (end of the push, or of the
    // wait of a bubble that stays put), timed by the board so that it survives the bubble.
    void holdTurnForRipple(const BubbleSprite* bubble, TurnHolds::Token hold, float flightTime, float settleTime);
    // A shot's working lists, kept from one shot to the next (cleared, never shrunk): the
    // release frame builds the whole flight and ripple and should not grow lists to do it.
    // Each is filled and used up within one call of shootBubble; the actions it starts hold
    // values, never these lists.
    ShotField _shotField;
    ShotTrace _shotTrace;
    List<BubbleSprite*> _ripple;
    List<HitParam> _rippleParams;
    List<eng::Action*> _rippleActions;
    List<TurnHolds::Token> _rippleHolds;
    List<BubbleSprite*> _rippleAround;
    List<eng::Vec2> _rippleAroundPositions;
    std::vector<eng::FiniteTimeAction*> _bulletSteps;
    // calcHintLinePos's bubbles, kept for the same reason.
    List<BubbleSprite*> _hintVisible;

public:

    // ==========================================================================================
    // Matching, explosions and isolation (BoardMatch.cpp)
    // ==========================================================================================
    void getNeighborBubblesRecursive(BubbleSprite* start, BubbleList& group, const BubbleFilter& filter, int depth);
    void getExplosionPossibilities();
    // Registers a drop group for every component that hangs from nothing. A check that found
    // none is not repeated while the grid, the level and the search mark stay as it saw them.
    void checkIsolation();
    // True when a group finished during the call.
    bool explodeBubbles();
    void explodeBubbleList(BubbleList& group);
    void explodeBubbleByFunction(BubbleSprite* bubble, ExplosionReason reason, int score, BubbleColor color);
    BubbleSprite* convertBubble(BubbleSprite* bubble, BubbleKind kind);
    // Scores the group (calcScore), appends it to `groups` (the board owns it from then on)
    // and adds its points to the turn total.
    void registerGroup(BubbleList* group);

private:
    // The search of getNeighborBubblesRecursive. The members of the group carry `mark` in
    // their searchMark, which makes the membership test one comparison; no filter may start
    // another search.
    void claimRings(BubbleSprite* start, BubbleList& group, uint64_t mark, const BubbleFilter& filter, int depth);
    // Empties the kept search group and puts `first` in it (delay 0).
    void startSearchGroup(ExplosionReason reason, BubbleSprite* first);
    // A mark no bubble carries yet.
    static uint64_t newSearchMark() { return ++lastSearchMark; }
    // Shared by every board: a pooled bubble may move on to the next level's board.
    static inline uint64_t lastSearchMark = 0;
    void findMatchGroups();
    void findMudClusters();
    void showPraise();
    bool explodeGroupsPass();
    void countCombo();
    bool isAnchor(BubbleSprite* bubble) const;
    void replaceBubble(BubbleSprite* bubble, BubbleColor color, bool activate);
    void registerBlast(List<BubbleSprite*>& members, ExplosionReason reason, float delay);
    void registerNeighborBlast(BubbleSprite* bomb);
    void registerMissileBlast(BubbleSprite* missile);
    void registerRainbowGroups(BubbleSprite* ball);
    void notifyNeighbors(BubbleSprite* bubble);

public:

    // ==========================================================================================
    // Turn resolution (BoardTurn.cpp)
    // ==========================================================================================
    void update(float dt) override;
    // A turn that has not come back to the player for this long (game time, pauses and bonus
    // time not counted) is stalled: one log line with the board's state and the seed.
    static constexpr float STALL_SECONDS = 30.0f;
    // A hold on the turn for `holder` (see TurnHolds); null for a hold the board times itself.
    TurnHolds::Token holdTurn(TurnHolds::Kind kind = TurnHolds::Kind::Busy, eng::Node* holder = nullptr);
    void releaseTurn(TurnHolds::Token token);
    // Still on the grid in the cell it names (not culled, burst or pooled meanwhile).
    bool isInItsCell(const BubbleSprite* bubble) const;
    // Gives the hold back once `wait` has run on the board itself. Movers whose bubbles can be
    // culled mid-move (swing levels) release the turn this way: a culled bubble loses its
    // actions, and a release it carried would never run.
    void releaseTurnAfter(TurnHolds::Token token, eng::FiniteTimeAction* wait);
    // One line: state, counts, groups, moves and the seed of the run.
    std::string describeTurn() const;
    void onBeforeNewTurn();
    bool checkGameEnd();
    void resetForNewTurn();
    void updateBubbleColors();

    // ==========================================================================================
    // Bonus time and board-side items (BoardBonus.cpp)
    // ==========================================================================================
    void applyLevelItem(LevelItem item, int amount);
    void applyLevelItem_Thunder();
    // `angle` in degrees, 0 up, positive to the right.
    void shootBoosterMissile(eng::Node* missile, float angle);
    void shootFruit(BubbleFruit* fruit, float angle);
    void updateBonusTime(float dt);
    void swapBubbles(BubbleSprite* a, BubbleSprite* b, bool move);
    void swapBubble(BubbleSprite* bubble, int x, int y, bool move);
    void swapBubblesRandomly(List<BubbleSprite*>& bubbles);

    // ==========================================================================================
    // Scrolling, swing and walls (BoardScroll.cpp)
    // ==========================================================================================
    void createPhysicsWalls();
    // Also schedules update(); `completion` may be empty.
    void doInitialScrolling(std::function<void()> completion);
    void doScrolling();
    void removeHitWallBubbles(bool leftSide);

protected:
    Board() = default;

private:
    // Grid helpers (Board.cpp).
    // Lengthens the columns with nulls so that line y can be indexed, and makes it lastCol.
    void extendColumns(int y);
    int findOutsideBubble(int x, int y) const;
    // The neighbours of (x, y) in direction order into `out`; returns how many.
    int collectNeighbors(int x, int y, BubbleSprite* (&out)[DIRECTION_COUNT]) const;
    bool lineHasBubble(int y) const;
    // Whether a level-file cell can be stored: y >= 0 and, outside swing mode, x inside its line.
    bool canHoldCell(int x, int y) const;
    // Calls fn for every bubble in iteration order. A template, not a BubbleAction: the walk
    // runs on every frame of a turn, and a wrapped lambda with captures is an allocation.
    template <typename Fn>
    void visitBubbles(Fn&& fn) const {
        for (int y = lastCol; y >= 0; --y) {
            for (int x = 0; x < getCellCount(y); ++x) {
                if (BubbleSprite* bubble = columns[x][y]) fn(bubble);
            }
        }
        if (!isSwingMode) return;
        for (BubbleSprite* bubble : outsideBubbles) fn(bubble);
    }
    // Scrolling helpers (BoardScroll.cpp).
    void addWall(eng::Node* parent, const char* name, const eng::Vec2& position, const eng::Size& size,
                 const eng::Vec2& offset);
    // How far the board layer must rise to put the lowest line its margin above the cannon.
    float getScrollDelta() const;
    void startSwing();
    // Swing mode: the lowest line, too close to the cannon, leaves without score.
    void cullLowestLine();
    // Grows the bubble, then bursts it into its colour's particles and removes it.
    void cullBubble(BubbleSprite* bubble);
    // Bonus helpers (BoardBonus.cpp).
    // Bonus-time phases 0 (clear the top), 1 (drop everything) and 5 (settle and end).
    void clearBonusTop();
    void dropAllForBonus();
    void settleBonusTime();
    // Puts the sprite at its cell's centre (under rootNode).
    void placeAtCell(BubbleSprite* bubble);
    // A one-shot skeletal animation at a world position, removed by the gameplay layer when it
    // completes, then `done`; `done` runs at once when the skeleton cannot be made.
    void playSpineEffect(const char* skeleton, const char* animation, const eng::Vec2& position,
                         std::function<void()> done);
    // Matching helpers (BoardMatch.cpp). Kept between calls, so that the search that runs on
    // every frame of a resolving turn allocates nothing once they have grown.
    List<BubbleSprite*> _searchBubbles;
    BubbleList _searchGroup;
    // Counts every store into a cell (setBubble), so that a result worked out from the grid
    // can tell whether the grid is still the one it saw.
    uint64_t _gridRevision = 0;
    // The last isolation check that found nothing to drop: the grid, the search mark, the
    // level and its mode it saw (level null when it found something, or none ran yet).
    uint64_t _quietIsolationRevision = 0;
    uint64_t _quietIsolationMark = 0;
    const Level* _quietIsolationLevel = nullptr;
    LevelMode _quietIsolationMode = LevelMode::None;
    // Turn helpers (BoardTurn.cpp).
    // Both turn states open alike: true when the groups are resolved, nothing flies or
    // scrolls, the field has scrolled and the level did not end now.
    bool isSettled();
    bool settleAndCheckEnd();
    void updateResolving();
    void updateStarting();
    void warnFewMovesLeft();
    void applyWinStreakReward();
    void changeChameleons();
    void moveTornados();
    // The cells a ready tornado may carry its neighbours to.
    void getTornadoTargets(const BubbleSprite* tornado, const List<IntVec2>& keepAway, List<IntVec2>& out) const;
    void rotateWaterwheels();
    void moveSnails();
    // The 0.5 s swap of a snail and its picked neighbour; it holds the turn until it ends.
    void swapSnail(BubbleSprite* snail, BubbleSprite* picked);
    void watchForStall(float dt);
    void throwFoxBubbles();
    void throwFoxBubble(const IntVec2& cell);
    // The between-turn moves' working lists, kept from turn to turn (cleared, never shrunk).
    // Each move fills them and is done with them before the next begins; the bubbles they
    // move copy what they keep.
    List<BubbleSprite*> _movers;
    List<BubbleSprite*> _moved;
    List<IntVec2> _keptAway;
    List<IntVec2> _freeCells;
};
