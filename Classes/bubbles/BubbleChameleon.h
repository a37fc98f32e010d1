#pragma once
#include "bubbles/BubbleSprite.h"

namespace eng {
class SkeletonAnimation;
class Sprite;
}

// A coloured bubble (type 2) with a chameleon on it that takes another colour between turns.
class BubbleChameleon : public BubbleSprite {
public:
    static constexpr float FADE_TIME = 0.5f;

    // The bubble picture under the chameleon.
    eng::Sprite* colorSprite = nullptr;
    eng::SkeletonAnimation* animation = nullptr;

    static BubbleSprite* createInstance();

    bool init() override;
    bool isMovable() const override { return true; }
    bool isDroppable() const override { return false; }
    // A kind with colour None takes a colour from the level's "random_bubbles" weights.
    bool initSprite() override;
    // Between turns: a colour of the level other than the current one.
    void changeColor();
    // Fades out, takes the colour, fades back in; the stored colour changes halfway.
    void changeColor(BubbleColor color) override;
    void updateImage();

protected:
    BubbleChameleon() = default;
};
