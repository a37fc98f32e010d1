#pragma once
#include "bubbles/BubbleSprite.h"

namespace eng {
class SkeletonAnimation;
}

// A missile bubble (type 13): set off by a shot landing next to it, it clears its line and
// lets what hangs below fall (the board's part); it supplies the rocket's flight.
class BubbleMissile : public BubbleSprite {
public:
    eng::SkeletonAnimation* animation = nullptr;

    static BubbleSprite* createInstance();

    bool init() override;
    bool isSelfExplodable() const override { return true; }
    bool isDroppable() const override { return false; }
    bool onHit(BubbleSprite* shot, bool direct) override;
    // The rocket effect, turned like the board's root node; the turn waits for it.
    bool playDeathAnimation(ExplosionReason reason, int score, BubbleColor color) override;
    bool initSprite() override { return true; }

protected:
    BubbleMissile() = default;
};
