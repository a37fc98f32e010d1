#pragma once
#include <functional>
#include "bubbles/BubbleSprite.h"
#include "core/IntVec2.h"
#include "core/List.h"
#include "engine/base/RefPtr.h"

namespace eng {
class SkeletonAnimation;
}

// A clover (type 19) that charges over the turns after a direct hit and then sweeps its
// neighbours up in a whirlwind, shuffles them and moves to another cell.
class BubbleTornado : public BubbleSprite {
public:
    static constexpr float SWEEP_PAUSE = 0.1f;
    static constexpr int SWEEP_Z_ORDER = 3;

    // Advanced by updateState(); the board lets the tornado act when it reaches 3.
    int stateCounter = 0;
    // Kept for the bubble's whole life.
    eng::RefPtr<eng::SkeletonAnimation> clover;

    static BubbleSprite* createInstance();

    bool init() override;
    bool isSelfExplodable() const override { return true; }
    bool isDroppable() const override { return false; }
    // Activated only by a direct hit of a shot that is not a rainbow ball; always true.
    bool onHit(BubbleSprite* shot, bool direct) override;
    bool playDeathAnimation(ExplosionReason reason, int score, BubbleColor color) override;
    bool initSprite() override;

    // Uses the counter, then raises it: 0 starts charging, 1 and -1 return to rest.
    void updateState();
    // Hides `bubbles`, shuffles their cells, shows them in their new cells and moves the
    // tornado into `target`; onStart runs at once, onEnd when all is done (0.2 s later).
    void runAndGo(const List<BubbleSprite*>& bubbles, const IntVec2& target, std::function<void()> onStart,
                  std::function<void()> onEnd);

protected:
    BubbleTornado() = default;

    // Culled mid-sweep: the hidden bubbles it carried are shown again in their cells.
    void onLeaveBoard() override;

private:
    void landSwept(const IntVec2& target);
    // Those of `swept` still in their cells (the swing may cull some while they are hidden).
    void keepOnBoard();

    // The bubbles of the sweep running now; empty otherwise.
    List<BubbleSprite*> swept;
};
