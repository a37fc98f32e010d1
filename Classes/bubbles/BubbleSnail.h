#pragma once
#include "bubbles/BubbleOverlap.h"

// A snail shell (type 21) on a bubble: it neither takes matches nor breaks; it leaves with its
// host. Between turns the board swaps a bubble carrying a snail with a neighbour.
class BubbleSnail : public BubbleOverlap {
public:
    static BubbleOverlap* createInstance();

    bool init() override;
    bool isExplodable() const override { return false; }
    bool initSprite() override { return true; }

protected:
    BubbleSnail() = default;
};
