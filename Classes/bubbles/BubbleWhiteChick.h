#pragma once
#include "bubbles/BubbleEnemy.h"

namespace eng {
class SkeletonAnimation;
}

// A bird trapped in a bubble (type 3). Freed while the level is not yet won, it flies to the
// target counter and counts one target.
class BubbleWhiteChick : public BubbleEnemy {
public:
    static constexpr const char* SKELETON = "niao";
    static constexpr float FLIGHT_FACTOR = 0.8f;

    eng::SkeletonAnimation* animation = nullptr;

    static BubbleSprite* createInstance();

    bool init() override;
    bool isMovable() const override { return true; }
    bool initSprite() override { return true; }
    // The bird's escape; always false, so the bubble itself leaves at once.
    bool playDeathAnimation(ExplosionReason reason, int score, BubbleColor color) override;

protected:
    BubbleWhiteChick() = default;
};
