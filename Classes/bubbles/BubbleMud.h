#pragma once
#include "bubbles/BubbleSprite.h"

namespace eng {
class SkeletonAnimation;
}

// Mud (type 15): a shot that strikes it turns into mud in its own cell; five connected mud
// bubbles burst together (the board's part).
class BubbleMud : public BubbleSprite {
public:
    eng::SkeletonAnimation* animation = nullptr;

    static BubbleSprite* createInstance();

    bool init() override;
    bool isMovable() const override { return true; }
    bool isBulletSwallow() const override { return true; }
    bool isDroppable() const override { return false; }
    // A direct hit of a plain shot turns the shot into activated mud; rainbow balls give true,
    // indirect hits false.
    bool onHit(BubbleSprite* shot, bool direct) override;
    bool playDeathAnimation(ExplosionReason reason, int score, BubbleColor color) override;
    bool initSprite() override { return true; }
    // The mud settles once it is on screen: "ni_AA" once, then "ni_B" loop.
    void onEnterTransitionDidFinish() override;

protected:
    BubbleMud() = default;
};
