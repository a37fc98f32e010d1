#pragma once
#include "bubbles/BubbleSprite.h"

namespace eng {
class SkeletonAnimation;
}

// A bomb (type 14): set off by a shot landing next to it, it blasts its neighbours (the
// board's part); it supplies the swelling and the bang.
class BubbleBomb : public BubbleSprite {
public:
    static constexpr float SWELL_SCALE = 1.8f;
    static constexpr float SWELL_TIME = 0.12f;

    eng::SkeletonAnimation* animation = nullptr;

    static BubbleSprite* createInstance();
    // The death of bombs and bomb snails: swell to 1.8 times the bubble scale in 0.12 s, then
    // the bang, the smoke and back to the pool.
    static void playBlast(BubbleSprite& bomb, float bubbleScale);

    bool init() override;
    bool isSelfExplodable() const override { return true; }
    bool isDroppable() const override { return false; }
    bool onHit(BubbleSprite* shot, bool direct) override;
    bool playDeathAnimation(ExplosionReason reason, int score, BubbleColor color) override;
    bool initSprite() override { return true; }

protected:
    BubbleBomb() = default;
};
