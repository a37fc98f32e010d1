/*
 * Builds one shell picture that suits any host, so it is made once in init and initSprite has
 * nothing to redo.
 */
#include "bubbles/BubbleSnail.h"
#include "bubbles/BubbleEffects.h"
#include "engine/animation/SkeletonAnimation.h"

BubbleOverlap* BubbleSnail::createInstance() {
    BubbleSnail* overlap = new BubbleSnail();
    if (!overlap->init()) {
        delete overlap;
        return nullptr;
    }
    overlap->autorelease();
    return overlap;
}

bool BubbleSnail::init() {
    if (!BubbleOverlap::init()) return false;
    // Without the skeleton the overlay still works, just undrawn.
    if (eng::SkeletonAnimation* shell = BubbleEffects::createSpine(BubbleEffects::SPECIAL_SKELETON, "woniulanB", true)) {
        addChild(shell);
    }
    return true;
}
