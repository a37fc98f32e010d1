#pragma once
#include "bubbles/BubbleSprite.h"

namespace eng {
class SkeletonAnimation;
}

// The chomper plant (type 8) that chomper levels swing from: it cannot be exploded or dropped;
// the board tracks its cell.
class BubbleSpiderWhite : public BubbleSprite {
public:
    eng::SkeletonAnimation* animation = nullptr;

    static BubbleSprite* createInstance();

    bool init() override;
    bool isExplodable() const override { return false; }
    bool isDroppable() const override { return false; }
    bool initSprite() override { return true; }

protected:
    BubbleSpiderWhite() = default;
};
