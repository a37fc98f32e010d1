#pragma once
#include "bubbles/BubbleSprite.h"

namespace eng {
class SkeletonAnimation;
}

// A bomb carried by a snail (type 17): it blasts like a bomb and, between turns, the board
// moves it by swapping it with a neighbour.
class BubbleBombSnail : public BubbleSprite {
public:
    eng::SkeletonAnimation* bombAnimation = nullptr;
    eng::SkeletonAnimation* snailAnimation = nullptr;

    static BubbleSprite* createInstance();

    bool init() override;
    bool isSelfExplodable() const override { return true; }
    bool isDroppable() const override { return false; }
    bool onHit(BubbleSprite* shot, bool direct) override;
    // Exactly the bomb's death.
    bool playDeathAnimation(ExplosionReason reason, int score, BubbleColor color) override;
    bool initSprite() override { return true; }

protected:
    BubbleBombSnail() = default;
};
