#pragma once
#include "bubbles/BubbleBoss.h"

namespace eng {
class SkeletonAnimation;
}

// A large trapped bird over 3 (type 4), 4 (type 5) or 7 cells (type 6). Freed while the level
// is not yet won, it flies to the target counter, shrinking, and counts one target.
class BubbleWhiteBoss : public BubbleBoss {
public:
    static constexpr float FLIGHT_FACTOR = 0.8f;
    static constexpr float ARRIVAL_SCALE = 0.1f;

    eng::SkeletonAnimation* animation = nullptr;

    static BubbleSprite* createInstance();

    bool init() override;
    bool isMovable() const override { return true; }
    // The children, then the bird of the size.
    bool initSprite() override;
    bool playDeathAnimation(ExplosionReason reason, int score, BubbleColor color) override;
    // 2, 3 or 6 by size; 0 for any other type.
    int getChildBubbleCount() const override;
    List<IntVec2> getChildOffsets(int row) const override;

    // The child offsets of a boss type for the parity of `row` (shared with the weasel boss).
    static List<IntVec2> getOffsetsOf(BubbleType type, int row);

protected:
    BubbleWhiteBoss() = default;
};
