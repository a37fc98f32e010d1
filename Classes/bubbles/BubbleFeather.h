#pragma once
#include "bubbles/BubbleEnemy.h"

namespace eng {
class SkeletonAnimation;
}

// A coloured bubble of the top line with a bird perched on it (type 23, levels that rescue
// the birds at the top). When the bubble leaves while the level is not yet won, one bird
// flies to the target counter and counts; a second one settles at the bottom of the screen.
class BubbleFeather : public BubbleEnemy {
public:
    static constexpr float BIRD_SCALE = 0.8f;
    static constexpr float FLIGHT_FACTOR = 0.8f;
    static constexpr float PERCH_TIME = 1.5f;
    static constexpr float PERCH_SCALE_TIME = 1.0f;
    static constexpr float PERCH_SCALE = 1.2f;

    // Made by the first initSprite and kept with the bubble object from then on.
    eng::SkeletonAnimation* bird = nullptr;

    static BubbleSprite* createInstance();

    bool init() override;
    bool isMovable() const override { return true; }
    // A kind with colour None takes a colour of the level.
    bool initSprite() override;
    bool playDeathAnimation(ExplosionReason reason, int score, BubbleColor color) override;

protected:
    BubbleFeather() = default;

private:
    void flyToCounter(const eng::Vec2& from);
    void flyToPerch(const eng::Vec2& from);
};
