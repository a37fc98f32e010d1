/*
 * Shows a rainbow bubble that records the colour of a bursting neighbour and marks itself for the
 * board to process.
 */
#include "bubbles/BubbleRainbow.h"
#include "bubbles/BubbleEffects.h"
#include "engine/animation/SkeletonAnimation.h"

BubbleSprite* BubbleRainbow::createInstance() {
    BubbleRainbow* bubble = new BubbleRainbow();
    if (!bubble->init()) {
        delete bubble;
        return nullptr;
    }
    bubble->autorelease();
    return bubble;
}

bool BubbleRainbow::init() {
    if (!BubbleSprite::init()) return false;
    image = BubbleEffects::createSpineHolder(BubbleEffects::SPECIAL_SKELETON, "zhihuiqiuB", &animation);
    addChild(image);
    return true;
}

bool BubbleRainbow::initSprite() {
    // Pooled objects keep old values, and initWithKind does not know this field, so it is cleared
    // here for each use.
    takenColor = BubbleColor::None;
    return true;
}

void BubbleRainbow::onNeighborExploded(BubbleColor color) {
    if (color == BubbleColor::None || exploding) return;
    BubbleEffects::playOnce(board, "zhihuiqiu", getWorldPosition());
    // If a second coloured neighbour bursts before this bubble explodes, the later colour replaces
    // the earlier one.
    takenColor = color;
    activated = true;
}
