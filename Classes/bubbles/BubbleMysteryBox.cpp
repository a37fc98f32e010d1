/*
 * Shows the box, passes hits to the shared activation helper and ends the box according to the
 * reason for its death.
 */
#include "bubbles/BubbleMysteryBox.h"
#include "bubbles/BubbleEffects.h"

BubbleSprite* BubbleMysteryBox::createInstance() {
    BubbleMysteryBox* bubble = new BubbleMysteryBox();
    if (!bubble->init()) {
        delete bubble;
        return nullptr;
    }
    bubble->autorelease();
    return bubble;
}

bool BubbleMysteryBox::init() {
    if (!BubbleSprite::init()) return false;
    image = BubbleEffects::createSpineHolder(BubbleEffects::SPECIAL_SKELETON, "suijiB", nullptr);
    addChild(image);
    return true;
}

bool BubbleMysteryBox::onHit(BubbleSprite* shot, bool) { return BubbleEffects::activatingHit(*this, shot); }

bool BubbleMysteryBox::playDeathAnimation(ExplosionReason reason, int, BubbleColor) {
    if (reason == ExplosionReason::Drop) return false;
    BubbleEffects::playOnce(board, "suiji", getWorldPosition());
    // The position is read above because this takes the box off its parent. True then tells
    // explodeSelf that the removal is already done.
    onDestroy();
    return true;
}
