#pragma once
#include "bubbles/BubbleSprite.h"

// A stone (type 9): it has no colour, so it is never matched; cut off, it falls itself as a
// physics body (the base class hands it over).
class BubbleRock : public BubbleSprite {
public:
    static BubbleSprite* createInstance();

    bool init() override;
    bool initSprite() override { return true; }

protected:
    BubbleRock() = default;
};
