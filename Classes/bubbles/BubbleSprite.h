#pragma once
#include <cstdint>
#include "core/BubbleColor.h"
#include "core/BubbleKind.h"
#include "core/BubbleType.h"
#include "core/ExplosionReason.h"
#include "core/IntVec2.h"
#include "engine/scene/Node.h"

class Board;
class BubbleOverlap;

// The base of every bubble on the board: a scene node that carries its kind, its board and its
// cell, answers the questions the board asks while it resolves a turn, and plays its own death.
// Bubbles are pooled (SpawnManager): the pool holds one reference for the object's whole life,
// and initWithKind resets every per-use field, so no class may rely on constructor values.
//
// The fields are public: the board and the special bubbles read and write them directly.
class BubbleSprite : public eng::Node {
public:
    // Child that shows the bubble (sprite, plain node or animation holder); made by init().
    eng::Node* image = nullptr;
    Board* board = nullptr;
    // (-1, -1) while not placed.
    IntVec2 cell = IntVec2::MINUS_ONE;
    BubbleKind kind;
    // Hit and due to go off this turn; cleared by the board when it processes it.
    bool activated = false;
    BubbleOverlap* overlay = nullptr;
    // Started to leave the board; a second explosion is refused.
    bool exploding = false;
    // Held by a straw cage: does not jiggle when a shot lands next to it.
    bool pinned = false;
    // Moved during the between-turn phase; later movers of that phase leave it alone.
    bool actedThisTurn = false;
    // Handed back to the pool; makes destruction idempotent.
    bool returned = false;
    // Place in the explosion wave, 0..5; selects the pop sound.
    int32_t order = 0;
    // The board's neighbour search that last claimed this bubble (Board::claimRings): a mark
    // instead of a set of members. Marks only grow, so an old one never reads as current.
    uint64_t searchMark = 0;
    // Optional trail shown behind a flying bubble; a child at z-order -100.
    eng::Node* tail = nullptr;

    // --- virtual operations, in this order ---------------------------------------------------
    // Stores board and kind, clears the per-use flags, cell (-1, -1), order 0, then initSprite().
    virtual bool initWithKind(BubbleKind kind, Board* board);
    virtual bool isMovable() const { return false; }
    virtual bool isExplodable() const { return true; }
    virtual bool isSelfExplodable() const { return false; }
    virtual bool isExplodableByNeighbor() const { return false; }
    virtual bool isBulletSwallow() const { return false; }
    virtual bool isEnemy() const { return false; }
    virtual bool isBoss() const { return false; }
    virtual bool isBossChild() const { return false; }
    virtual bool isDroppable() const { return true; }
    virtual void changeColor(BubbleColor) {}
    // A shot landed next to the bubble; `direct` for the bubble the path struck.
    virtual bool onHit(BubbleSprite* shot, bool direct);
    virtual void onNeighborExploded(BubbleColor) {}
    // True when the animation owns the rest (it destroys the bubble when it ends); false lets
    // the caller remove the bubble at once.
    virtual bool playDeathAnimation(ExplosionReason, int, BubbleColor) { return false; }
    // Each class draws itself here; per-use state is reset here too.
    virtual bool initSprite() = 0;
    // The bubble is going back to its pool, perhaps in the middle of a move of its own (culled
    // by the swing): a mover puts back what it was carrying.
    virtual void onLeaveBoard() {}
    // Takes a pooled node off the scene without unscheduling the updates of its skeletons and
    // particles (they are scheduled once, when made); its actions and timers stop.
    static void leaveSceneForPool(eng::Node* node);

    // --- operations ----------------------------------------------------------------------------
    // False when already exploding, or when a match is absorbed by an explodable overlay.
    bool explode(ExplosionReason reason, int score, BubbleColor color);
    void explodeSelf(ExplosionReason reason, int score, BubbleColor color);
    // Leaves the scene and goes back to the pool; a second call does nothing.
    void onDestroy();
    // The same for a falling body that left the screen or landed (its hold on the turn ends
    // with it).
    void onDestroyByPhysic();
    void setOverlap(BubbleOverlap* overlap);
    // The overlay taken off (not returned to its pool), or null.
    BubbleOverlap* removeOverlap();
    // Turns the node by `degrees` and the image back by the same, so the picture stays upright
    // while squash-and-stretch actions act along the turned axes.
    void setPivotRotation(float degrees);
    void addTail(eng::Node* node);
    eng::Node* removeTail();
    void setTailRotation(float degrees);

    BubbleType getType() const { return kind.type(); }
    BubbleColor getColor() const { return kind.color(); }
    bool hasColor() const { return kind.color() != BubbleColor::None; }
    bool isRainbowBall() const {
        return getType() == BubbleType::BoosterRainbow || getType() == BubbleType::FriendRainbow;
    }

protected:
    BubbleSprite() = default;

    // World position of the bubble's centre.
    eng::Vec2 getWorldPosition() const;
    // An effect node (particles) handed to the gameplay layer at a world position.
    void addParticleEffect(const char* file, const eng::Vec2& position, float delay) const;

private:
    // A dropped bubble turns into a falling body: not for undroppable ones, nor for
    // creatures while the level is not won (they play their own death).
    bool fallsAsBody() const;
    void returnToPool();
    static void stopActionsAndTimers(eng::Node* node);
};
