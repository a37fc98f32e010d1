/*
 * Shows mud that settles, swallows a directly striking shot by converting it, and bursts as a
 * detached effect.
 */
#include "bubbles/BubbleMud.h"
#include "board/Board.h"
#include "bubbles/BubbleEffects.h"
#include "engine/animation/SkeletonAnimation.h"

BubbleSprite* BubbleMud::createInstance() {
    BubbleMud* bubble = new BubbleMud();
    if (!bubble->init()) {
        delete bubble;
        return nullptr;
    }
    bubble->autorelease();
    return bubble;
}

bool BubbleMud::init() {
    if (!BubbleSprite::init()) return false;
    image = BubbleEffects::createSpineHolder(BubbleEffects::SPECIAL_SKELETON, "ni_AA", &animation);
    addChild(image);
    return true;
}

void BubbleMud::onEnterTransitionDidFinish() {
    BubbleSprite::onEnterTransitionDidFinish();
    // The skeleton may be missing; the bubble then works without a picture.
    if (!animation) return;
    animation->setAnimation(0, "ni_AA", false);
    animation->addAnimation(0, "ni_B", true);
}

bool BubbleMud::onHit(BubbleSprite* shot, bool direct) {
    // The order matters: an overlay takes the hit first, then rainbow balls are let through
    // unconverted, and only then does a direct hit convert the shot.
    if (BubbleEffects::overlayTakesHit(*this)) return true;
    if (shot && shot->isRainbowBall()) return true;
    if (!direct) return false;
    if (!board || !shot) return true;
    BubbleSprite* mud = board->convertBubble(shot, BubbleKind(BubbleType::Mud, BubbleColor::None));
    // The flag goes on the bubble that convertBubble returns, since that one is now the mud in the
    // cell.
    if (mud) mud->activated = true;
    return true;
}

bool BubbleMud::playDeathAnimation(ExplosionReason, int, BubbleColor) {
    BubbleEffects::playOnce(board, "ni_A", getWorldPosition());
    // False lets explodeSelf pool the mud at once, while the burst plays at the world position
    // taken here.
    return false;
}
