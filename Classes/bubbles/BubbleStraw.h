#pragma once
#include "bubbles/BubbleOverlap.h"

namespace eng {
class SkeletonAnimation;
}

// A straw cage (type 20) over a bubble: it pins its host, breaks when a shot lands next to
// the host or a neighbouring plain bubble bursts, and takes a match for its host.
class BubbleStraw : public BubbleOverlap {
public:
    eng::SkeletonAnimation* animation = nullptr;

    static BubbleOverlap* createInstance();

    bool init() override;
    bool isExplodableWhenHit() const override { return true; }
    void onAttach() override;
    // Breaks and sets the host free: it is examined for a match again this turn.
    void explode() override;
    // Breaks without activating the host.
    void distoryStraw();
    bool initSprite() override { return true; }

protected:
    BubbleStraw() = default;

private:
    void breakOpen(bool activateHost);
};
