#pragma once
#include "bubbles/BubbleSprite.h"

// A creature the level's goal counts: birds, big birds and the weasel boss.
class BubbleEnemy : public BubbleSprite {
public:
    bool isEnemy() const override { return true; }

protected:
    BubbleEnemy() = default;
};
