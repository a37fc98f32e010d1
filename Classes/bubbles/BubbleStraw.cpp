/*
 * Pins the host bubble when attached and, when broken, unpins it, plays the sound and the one-shot
 * burst and detaches; the two public ways of breaking differ in whether the host is also marked
 * activated.
 */
#include "bubbles/BubbleStraw.h"
#include "bubbles/BubbleEffects.h"
#include "bubbles/BubbleSprite.h"
#include "engine/animation/SkeletonAnimation.h"

BubbleOverlap* BubbleStraw::createInstance() {
    BubbleStraw* overlap = new BubbleStraw();
    if (!overlap->init()) {
        delete overlap;
        return nullptr;
    }
    overlap->autorelease();
    return overlap;
}

bool BubbleStraw::init() {
    if (!BubbleOverlap::init()) return false;
    animation = BubbleEffects::createSpine(BubbleEffects::SPECIAL_SKELETON, "tongB", true);
    if (animation) addChild(animation);
    return true;
}

void BubbleStraw::onAttach() {
    if (host) host->pinned = true;
}

void BubbleStraw::explode() { breakOpen(true); }

void BubbleStraw::distoryStraw() { breakOpen(false); }

void BubbleStraw::breakOpen(bool activateHost) {
    BubbleSprite* freed = host;
    // Without a host there is nothing to free, so no sound or burst is made.
    if (!freed) return;
    freed->pinned = false;
    if (activateHost) freed->activated = true;
    BubbleEffects::playSound("sounds/rice_straw.ogg");
    eng::Node* parent = getParent();
    // The position is relative to the parent, so it is converted before the burst is placed.
    const eng::Vec2 at = parent ? parent->convertToWorldSpace(getPosition()) : getPosition();
    BubbleEffects::playOnce(freed->board, "tongA", at);
    onDetach();
}
