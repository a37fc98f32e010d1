/*
 * Counts the shots a frog swallows and activates it on the third. Each direct hit plays the eating
 * animation, removes the shot from the board and raises the count, which initSprite() resets for
 * reuse. A death that plays its animation is finished by the completion listener, which posts
 * onDestroy() to the main-thread queue.
 */
#include "bubbles/BubbleFrog.h"
#include "board/Board.h"
#include "bubbles/BubbleEffects.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/base/RefPtr.h"

namespace {
constexpr const char* IDLE = "waB";
constexpr const char* IDLE_FED = "waB_2";
constexpr const char* EAT = "waA";
constexpr const char* DIE = "waC";
}  // namespace

BubbleSprite* BubbleFrog::createInstance() {
    BubbleFrog* bubble = new BubbleFrog();
    if (!bubble->init()) {
        delete bubble;
        return nullptr;
    }
    bubble->autorelease();
    return bubble;
}

bool BubbleFrog::init() {
    if (!BubbleSprite::init()) return false;
    image = BubbleEffects::createSpineHolder(BubbleEffects::SPECIAL_SKELETON, IDLE, &animation);
    addChild(image);
    if (animation) {
        // Set once and kept through reuse; it fires for the idle and eating animations too, so the
        // handler filters by name.
        animation->setCompleteListener([this](int, const std::string& name) { onAnimationComplete(name); });
    }
    return true;
}

bool BubbleFrog::initSprite() {
    shotsEaten = 0;
    if (animation) animation->setAnimation(0, IDLE, true);
    return true;
}

bool BubbleFrog::onHit(BubbleSprite* shot, bool direct) {
    // The overlay comes before all else: a hit that breaks it is not eaten and does not count.
    if (BubbleEffects::overlayTakesHit(*this)) return true;
    if (shot && shot->isRainbowBall()) return true;
    if (!direct) return false;
    if (animation) {
        BubbleEffects::restart(animation, EAT, false);
        // The count is still the one before this shot: at 0 the plain idle follows, at 1 or 2 the
        // fed one.
        animation->addAnimation(0, shotsEaten == 0 ? IDLE : IDLE_FED, true);
    }
    BubbleEffects::playSound("sounds/frog_eat_bubble.ogg");
    if (board && shot) board->removeBubble(shot, false);
    ++shotsEaten;
    // The third shot raises the count from 2 to 3 and activates the frog.
    if (shotsEaten == SHOTS_TO_ACTIVATE) activated = true;
    return true;
}

bool BubbleFrog::playDeathAnimation(ExplosionReason reason, int, BubbleColor) {
    if (reason == ExplosionReason::Missile || reason == ExplosionReason::Rainbow) return false;
    // Without its animation nothing would ever end the death: leave at once.
    if (!animation) return false;
    BubbleEffects::restart(animation, DIE, false);
    BubbleEffects::playSound("sounds/frog_die.ogg");
    // True keeps the frog on the board until the death animation completes.
    return true;
}

void BubbleFrog::onAnimationComplete(const std::string& name) {
    if (name != DIE) return;
    // The reference keeps the frog alive until the posted work has run.
    eng::RefPtr<BubbleFrog> self(this);
    BubbleEffects::runOnMainThread([self] {
        // A frog reused meanwhile is a new bubble: only the death that posted this ends here.
        if (self->exploding && !self->returned) self->onDestroy();
    });
}
