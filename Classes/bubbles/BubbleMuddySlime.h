#pragma once
#include "bubbles/BubbleOverlap.h"

// A slime (type 22) in its host's colour: a match that includes the host breaks the slime
// instead of the host.
class BubbleMuddySlime : public BubbleOverlap {
public:
    static BubbleOverlap* createInstance();
    // Idle and break animations of a host colour ("" for None and out of range).
    static const char* getIdleAnimation(BubbleColor color);
    static const char* getBreakAnimation(BubbleColor color);

    // The idle animation of the host's colour, loop.
    bool initSprite() override;
    void explode() override;

protected:
    BubbleMuddySlime() = default;
};
