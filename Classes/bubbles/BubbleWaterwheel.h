#pragma once
#include <functional>
#include "bubbles/BubbleSprite.h"
#include "core/List.h"

namespace eng {
class SkeletonAnimation;
}

// A waterwheel (type 12) that turns the ring of bubbles around it one step clockwise between
// turns.
class BubbleWaterwheel : public BubbleSprite {
public:
    static constexpr float TURN_TIME = 0.5f;
    static constexpr float TURN_DEGREES = 60.0f;

    eng::SkeletonAnimation* animation = nullptr;

    static BubbleSprite* createInstance();

    bool init() override;
    bool isDroppable() const override { return false; }
    bool initSprite() override;
    // `ring` holds the six neighbours in the board's direction order (null for empty cells).
    // They circle the wheel by 60 degrees in 0.5 s while the wheel turns; then each moves into
    // the next cell clockwise (2 to 0, 0 to 1, 1 to 3, 3 to 5, 5 to 4, 4 to 2) and onEnd runs.
    void rotate(const List<BubbleSprite*>& ring, std::function<void()> onStart, std::function<void()> onEnd);
    // Culled mid-turn: the ring stops circling and goes back to its cells.
    void onLeaveBoard() override;

protected:
    BubbleWaterwheel() = default;

private:
    void moveRing();

    // The six ring entries of the turn running now (null for empty cells); empty otherwise.
    List<BubbleSprite*> turning;
};
