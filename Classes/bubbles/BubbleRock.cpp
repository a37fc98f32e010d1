/*
 * Builds the stone's picture once per object; its fall is handled by the Rock branch of
 * BubbleSprite::explodeSelf.
 */
#include "bubbles/BubbleRock.h"
#include "bubbles/BubbleEffects.h"

BubbleSprite* BubbleRock::createInstance() {
    BubbleRock* bubble = new BubbleRock();
    if (!bubble->init()) {
        delete bubble;
        return nullptr;
    }
    bubble->autorelease();
    return bubble;
}

bool BubbleRock::init() {
    if (!BubbleSprite::init()) return false;
    image = BubbleEffects::createSpineHolder(BubbleEffects::SPECIAL_SKELETON, "shitou", nullptr);
    addChild(image);
    return true;
}
