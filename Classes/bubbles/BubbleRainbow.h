#pragma once
#include "bubbles/BubbleSprite.h"

namespace eng {
class SkeletonAnimation;
}

// A rainbow bubble (type 10): when a coloured neighbour bursts in a match it takes that colour
// and is activated; the board then puts a plain bubble of the taken colour in its cell.
class BubbleRainbow : public BubbleSprite {
public:
    // The colour of the neighbour that burst; None until then.
    BubbleColor takenColor = BubbleColor::None;
    eng::SkeletonAnimation* animation = nullptr;

    static BubbleSprite* createInstance();

    bool init() override;
    bool isMovable() const override { return true; }
    bool isSelfExplodable() const override { return true; }
    bool isExplodableByNeighbor() const override { return true; }
    bool isDroppable() const override { return false; }
    // Ignored for None and while exploding.
    void onNeighborExploded(BubbleColor color) override;
    bool initSprite() override;

protected:
    BubbleRainbow() = default;
};
