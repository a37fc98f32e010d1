#pragma once
#include "bubbles/BubbleSprite.h"

// A mystery box (type 18): matched, the board turns it into a plain bubble of a random
// colour; blasted, it opens and leaves.
class BubbleMysteryBox : public BubbleSprite {
public:
    static BubbleSprite* createInstance();

    bool init() override;
    bool isSelfExplodable() const override { return true; }
    bool isDroppable() const override { return false; }
    bool onHit(BubbleSprite* shot, bool direct) override;
    // Dropped: nothing of its own. Otherwise the opening effect, and the box leaves at once.
    bool playDeathAnimation(ExplosionReason reason, int score, BubbleColor color) override;
    bool initSprite() override { return true; }

protected:
    BubbleMysteryBox() = default;
};
