#pragma once
#include "bubbles/BubbleSprite.h"

// The rainbow ball (types 25 and 26) the rainbow booster and the friend gauge load into the
// cannon; what it removes is the board's part.
class BubbleBoosterRainbow : public BubbleSprite {
public:
    static BubbleSprite* createInstance();

    bool init() override;
    bool isSelfExplodable() const override { return true; }
    // The burst sparkles; the ball itself leaves at once.
    bool playDeathAnimation(ExplosionReason reason, int score, BubbleColor color) override;
    bool initSprite() override { return true; }

protected:
    BubbleBoosterRainbow() = default;
};
