#pragma once
#include "bubbles/BubbleSprite.h"

class BubbleBoss;

// An invisible cell of a boss (type 24). It draws nothing and hands hits to its boss; it
// leaves the board with its boss.
class BubbleBossChild : public BubbleSprite {
public:
    // The boss this cell belongs to; null while pooled.
    BubbleBoss* boss = nullptr;

    static BubbleSprite* createInstance();

    bool init() override;
    bool isBossChild() const override { return true; }
    bool onHit(BubbleSprite* shot, bool direct) override;
    bool initSprite() override { return true; }

protected:
    BubbleBossChild() = default;
};
