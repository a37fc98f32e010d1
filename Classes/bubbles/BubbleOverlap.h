#pragma once
#include "core/BubbleKind.h"
#include "engine/sprites/Sprite.h"

class BubbleSprite;

// Something resting on a bubble: a straw cage (20), a snail shell (21) or a slime (22). It is a
// child of the host's image at z-order 100 and leaves with its host. Pooled like bubbles.
class BubbleOverlap : public eng::Sprite {
public:
    // The overlay type with colour 0.
    BubbleKind kind;
    BubbleSprite* host = nullptr;

    // --- virtual operations, in this order ---------------------------------------------------
    // Stores both, then initSprite().
    virtual bool initWithKind(BubbleKind kind, BubbleSprite* host);
    // True: a match that includes the host breaks the overlay and leaves the host.
    virtual bool isExplodable() const { return true; }
    // True breaks the overlay when a shot lands next to the host.
    virtual bool isExplodableWhenHit() const { return false; }
    virtual void onAttach() {}
    virtual void explode() {}
    virtual bool initSprite() = 0;
    // Takes the overlay off its host and hands it back to the pool.
    virtual void onDetach();

    BubbleType getType() const { return kind.type(); }

protected:
    BubbleOverlap() = default;
};
