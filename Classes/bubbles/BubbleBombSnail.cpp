/*
 * Combines the bomb's picture with a snail animation in one bubble and hands its death to
 * BubbleBomb, so both blast alike. Its moves between turns are driven from outside the class.
 */
#include "bubbles/BubbleBombSnail.h"
#include "board/Board.h"
#include "bubbles/BubbleBomb.h"
#include "bubbles/BubbleEffects.h"
#include "engine/animation/SkeletonAnimation.h"

BubbleSprite* BubbleBombSnail::createInstance() {
    BubbleBombSnail* bubble = new BubbleBombSnail();
    if (!bubble->init()) {
        delete bubble;
        return nullptr;
    }
    bubble->autorelease();
    return bubble;
}

bool BubbleBombSnail::init() {
    if (!BubbleSprite::init()) return false;
    image = BubbleEffects::createSpineHolder(BubbleEffects::SPECIAL_SKELETON, "zhadan", &bombAnimation);
    addChild(image);
    snailAnimation = BubbleEffects::createSpine(BubbleEffects::SPECIAL_SKELETON, "woniuziB", true);
    // Attached to the bomb's image, so the snail follows its transform; without the animation the
    // bubble still works.
    if (snailAnimation) image->addChild(snailAnimation);
    return true;
}

bool BubbleBombSnail::onHit(BubbleSprite* shot, bool) { return BubbleEffects::activatingHit(*this, shot); }

bool BubbleBombSnail::playDeathAnimation(ExplosionReason, int, BubbleColor) {
    BubbleBomb::playBlast(*this, board ? board->bubbleScale : Board::BUBBLE_SCALE);
    return true;
}
