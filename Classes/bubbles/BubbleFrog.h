#pragma once
#include "bubbles/BubbleSprite.h"

namespace eng {
class SkeletonAnimation;
}

// A frog (type 11) that eats the shots that strike it; the third one eaten activates it.
class BubbleFrog : public BubbleSprite {
public:
    static constexpr int SHOTS_TO_ACTIVATE = 3;

    int shotsEaten = 0;
    eng::SkeletonAnimation* animation = nullptr;

    static BubbleSprite* createInstance();

    bool init() override;
    bool isSelfExplodable() const override { return true; }
    bool isBulletSwallow() const override { return true; }
    bool isDroppable() const override { return false; }
    // A direct hit of a plain shot eats the shot (it leaves the board); a rainbow ball is not
    // eaten; an indirect hit gives false.
    bool onHit(BubbleSprite* shot, bool direct) override;
    // Missile and rainbow deaths leave at once; any other plays the frog's death first.
    bool playDeathAnimation(ExplosionReason reason, int score, BubbleColor color) override;
    bool initSprite() override;

protected:
    BubbleFrog() = default;

private:
    void onAnimationComplete(const std::string& name);
};
