#pragma once
#include "board/TurnHolds.h"
#include "bubbles/BubbleSprite.h"

namespace eng {
class Sprite;
}

// A bonus bubble (type 16) showing +1, +2 or +3 in turn; burst, it flies to the cannon and
// adds the number it showed to the moves left.
class BubbleBonus : public BubbleSprite {
public:
    static constexpr int MAX_NUMBER = 3;
    // Flight speed to the cannon in units per second.
    static constexpr float FLIGHT_SPEED = 800.0f;

    int number = 1;
    eng::Sprite* numberSprite = nullptr;

    static BubbleSprite* createInstance();

    bool init() override;
    bool isSelfExplodable() const override { return true; }
    bool isDroppable() const override { return false; }
    // number = Math::random(1, 4), then it counts 1, 2, 3, 1, ... for as long as it lives.
    bool initSprite() override;
    void updateImage();
    bool onHit(BubbleSprite* shot, bool direct) override;
    // Dropped: gives nothing. Otherwise the bubble itself flies to the cannon.
    bool playDeathAnimation(ExplosionReason reason, int score, BubbleColor color) override;

protected:
    BubbleBonus() = default;

private:
    void arriveAtCannon(int moves, TurnHolds::Token hold);
};
