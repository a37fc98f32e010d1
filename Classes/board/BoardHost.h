#pragma once
#include <functional>
#include <string>
#include "core/BubbleColor.h"
#include "core/FeverMode.h"
#include "core/PhysicsTag.h"
#include "engine/base/Vec2.h"

namespace eng {
class Action;
class Node;
class SkeletonAnimation;
}

// Every call the board and its bubbles make into the gameplay layer and the characters it
// owns. The gameplay layer implements it; tests hand the board a recording fake, so the board
// runs headless without the level scene. Main thread only.
class BoardHost {
public:
    using Callback = std::function<void()>;

    virtual ~BoardHost() = default;

    // --- geometry published by the layer ------------------------------------------------------
    // World position of the cannon's bubble.
    virtual eng::Vec2 getCannonPos() const = 0;
    // Weasel levels: where thrown bubbles start and where the weasel boss flies to hit the
    // weasel; (0, 0) in other levels.
    virtual eng::Vec2 getFoxThrowPoint() const = 0;
    virtual eng::Vec2 getFoxHitPoint() const = 0;
    // Parent of the physics walls and the scroll marker; a node of the physics scene.
    virtual eng::Node* getPhysicsParent() = 0;
    // The play-field node that target deaths add their animations to (the effect layer).
    virtual eng::Node* getEffectLayer() = 0;

    // --- turn flow ----------------------------------------------------------------------------
    virtual void onGameFailed() = 0;
    virtual void checkFriendBubble() = 0;
    virtual void plusFriendBubble(BubbleColor color) = 0;
    virtual void doWorriedSpine() = 0;
    virtual void showHeroPig() = 0;
    virtual void showBottomBar() = 0;

    // --- feedback -----------------------------------------------------------------------------
    virtual void setFever(FeverMode mode) = 0;
    virtual void showCombo(int count) = 0;
    virtual void showLabelEffect(const std::string& name) = 0;
    // A floating score at a world position; adds the score to the level when it shows.
    virtual void showScoreLabel(const eng::Vec2& position, int score, BubbleColor color, float delay) = 0;

    // --- effects (added to the effect layer; the board scale is the board's bubble scale) ------
    // A layout-file effect played once, removed at its last frame, then `then`.
    virtual void addEffect(const eng::Vec2& position, const std::string& file, Callback then,
                           float delay, float rotation, bool useBoardScale) = 0;
    // A node (particles, sprites) at a world position, scaled by the board scale or 1; `action`
    // (may be null) runs on it once it is added after `delay` seconds.
    virtual void addEffect(eng::Node* node, const eng::Vec2& position, eng::Action* action,
                           float delay, bool useBoardScale) = 0;
    virtual void addEffect(eng::Node* node, const eng::Vec2& position, float scale,
                           eng::Action* action, float delay) = 0;
    // A skeletal animation removed when it completes, then `then`.
    virtual void addSpineEffect(const eng::Vec2& position, eng::SkeletonAnimation* animation,
                                Callback then, float delay, float rotation, bool useBoardScale) = 0;
    virtual void addSpineEffect(eng::SkeletonAnimation* animation, const eng::Vec2& position,
                                float rotation) = 0;
    // Not removed automatically; `action` (may be null) runs on it.
    virtual void addSpineEffect(eng::SkeletonAnimation* animation, const eng::Vec2& position,
                                eng::Action* action, float rotation) = 0;
    virtual void addSpineEffect(eng::Node* node, Callback then, float delay) = 0;
    // As the action form of addSpineEffect, added to the layer itself at z-order 8.
    virtual void attachSpineEffect(eng::SkeletonAnimation* animation, const eng::Vec2& position,
                                   eng::Action* action, float rotation) = 0;

    // --- physics ------------------------------------------------------------------------------
    // Turns `node` into a falling body at a world position; the body holds the turn
    // (TurnHolds::Kind::FallingBody) until it goes back to its pool.
    virtual void addBubbleOrFruit(eng::Node* node, const eng::Vec2& worldPosition, float scale,
                                  PhysicsTag tag) = 0;

    // --- bonus time ---------------------------------------------------------------------------
    virtual void removeCannonBalls() = 0;
    virtual void startBonusTime() = 0;
    // Spends one move and fires one fruit (it calls Board::shootFruit).
    virtual void shootFruit() = 0;

    // --- characters ---------------------------------------------------------------------------
    // The parrot's victory animation.
    virtual void tikoDoVictory() = 0;
    // The weasel of weasel levels: ready to act between turns, laughs when it throws, and is
    // hit by the weasel boss's death flight.
    virtual bool foxIsAngry() const = 0;
    virtual void foxDoLaugh() = 0;
    virtual void foxOnHit() = 0;
};
