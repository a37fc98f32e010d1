#pragma once
#include "bubbles/BubbleBoss.h"

namespace eng {
class SkeletonAnimation;
class Sprite;
}

// The weasel boss (type 7) over 7 cells, wearing a colour. A shot of its colour (or a rainbow
// ball) sets it off; any other colour only repaints it. Defeated while the level is not yet
// won, it flies at the weasel, hits it, and then to the target counter.
class BubbleFox : public BubbleBoss {
public:
    static constexpr int CHILD_COUNT = 6;
    static constexpr float START_DELAY = 0.3f;
    static constexpr float TO_WEASEL_FACTOR = 0.4f;
    static constexpr float TO_COUNTER_FACTOR = 0.6f;
    static constexpr float ARRIVAL_SCALE = 0.25f;
    static constexpr float BADGE_DROP = 30.0f;

    eng::SkeletonAnimation* character = nullptr;
    eng::Sprite* badge = nullptr;

    static BubbleSprite* createInstance();
    // Sprite frame of the weasel of a colour ("" for None and out of range).
    static const char* getFoxImage(BubbleColor color);

    bool init() override;
    bool isSelfExplodable() const override { return true; }
    // The children; a kind with colour None takes a colour of the level.
    bool initSprite() override;
    void updateImage();
    void changeColor(BubbleColor color) override;
    bool onHit(BubbleSprite* shot, bool direct) override;
    bool playDeathAnimation(ExplosionReason reason, int score, BubbleColor color) override;
    int getChildBubbleCount() const override { return CHILD_COUNT; }
    List<IntVec2> getChildOffsets(int row) const override;

protected:
    BubbleFox() = default;
};
