/*
 * Sweeps a group of bubbles out of sight, shuffles them and moves the clover itself to another
 * cell. updateState() steps a counter and switches the animation to match, while runAndGo()
 * performs the sweep as one timed sequence run on the tornado. The carried bubbles stay in swept
 * between the steps; some may lose their cells meanwhile, so keepOnBoard() filters the list before
 * it is used again.
 */
#include "bubbles/BubbleTornado.h"
#include "board/Board.h"
#include "bubbles/BubbleEffects.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/animation/SkeletonAnimation.h"
#include "cache/Particle.h"
#include "engine/particles/ParticleSystem.h"

namespace {
constexpr const char* REST = "siyecao_B";
constexpr const char* CHARGE = "siyecao_D";
constexpr const char* SWEEP = "siyecao_C";
}  // namespace

BubbleSprite* BubbleTornado::createInstance() {
    BubbleTornado* bubble = new BubbleTornado();
    if (!bubble->init()) {
        delete bubble;
        return nullptr;
    }
    bubble->autorelease();
    return bubble;
}

bool BubbleTornado::init() {
    if (!BubbleSprite::init()) return false;
    image = eng::Node::create();
    addChild(image);
    clover = BubbleEffects::createSpine(BubbleEffects::SPECIAL_SKELETON, REST, true);
    // Without the skeleton the bubble is still made, with an empty image node.
    if (!clover) return true;
    image->addChild(clover.get());
    if (eng::ParticleSystem* idle = Particle::create("new/particles/siyecao_daiji.plist")) {
        clover->addChild(idle);
    }
    return true;
}

bool BubbleTornado::initSprite() {
    stateCounter = 0;
    swept.clear();
    // A reused clover may have been pooled while charging.
    BubbleEffects::restart(clover.get(), REST, true);
    return true;
}

bool BubbleTornado::onHit(BubbleSprite* shot, bool direct) {
    // An overlay that takes the hit shields the clover, which is then not activated.
    if (BubbleEffects::overlayTakesHit(*this)) return true;
    if (direct && !(shot && shot->isRainbowBall())) activated = true;
    return true;
}

void BubbleTornado::updateState() {
    // The value before the increment picks the animation. From 0, three calls charge, return to
    // rest and change nothing, leaving 3.
    const int state = stateCounter++;
    if (state == 0) {
        BubbleEffects::restart(clover.get(), CHARGE, true);
    } else if (state == 1 || state == -1) {
        if (clover) clover->setAnimation(0, REST, true);
    }
}

void BubbleTornado::runAndGo(const List<BubbleSprite*>& bubbles, const IntVec2& target,
                             std::function<void()> onStart, std::function<void()> onEnd) {
    // Held in a member because the steps below and onLeaveBoard() read it after this call has
    // returned.
    swept = bubbles;
    if (onStart) onStart();
    if (clover) {
        if (eng::ParticleSystem* wind = Particle::create("new/particles/siyecao_xuanfeng.plist")) {
            clover->addChild(wind, SWEEP_Z_ORDER);
        }
        clover->setAnimation(0, SWEEP, false);
    }
    // The hiding comes first, the shuffle 0.1 s later and the landing 0.1 s after that, so the
    // cells change while the bubbles cannot be seen.
    runAction(eng::Sequence::create(eng::CallFunc::create([this] {
                                        for (BubbleSprite* bubble : swept) bubble->setVisible(false);
                                    }),
                                    eng::DelayTime::create(SWEEP_PAUSE), eng::CallFunc::create([this]() {
                                        keepOnBoard();
                                        if (board) board->swapBubblesRandomly(swept);
                                    }),
                                    eng::DelayTime::create(SWEEP_PAUSE), eng::CallFunc::create([this, target, onEnd] {
                                        landSwept(target);
                                        if (onEnd) onEnd();
                                    })));
}

void BubbleTornado::keepOnBoard() {
    if (!board) return;
    // Runs backwards so that removing an entry does not shift those still to be checked.
    for (int i = swept.count - 1; i >= 0; --i) {
        if (!board->isInItsCell(swept[i])) swept.removeAt(i);
    }
}

void BubbleTornado::landSwept(const IntVec2& target) {
    if (!board) return;
    // Checked again because another pause has passed since the shuffle; a bubble culled in it must
    // not be shown again.
    keepOnBoard();
    for (BubbleSprite* bubble : swept) {
        bubble->setPosition(board->getBubblePosUnderRoot(bubble->cell.x, bubble->cell.y, bubble->getType()));
        bubble->setVisible(true);
    }
    swept.clear();
    board->swapBubble(this, target.x, target.y, true);
    // From -1 the update returns to the rest animation and leaves the counter at 0, where
    // initSprite() also starts it.
    stateCounter = -1;
    updateState();
}

void BubbleTornado::onLeaveBoard() {
    keepOnBoard();
    for (BubbleSprite* bubble : swept) {
        bubble->setPosition(board->getBubblePosUnderRoot(bubble->cell.x, bubble->cell.y, bubble->getType()));
        bubble->setVisible(true);
    }
    swept.clear();
}

bool BubbleTornado::playDeathAnimation(ExplosionReason reason, int, BubbleColor) {
    if (reason == ExplosionReason::Match || reason == ExplosionReason::Blast) {
        BubbleEffects::playOnce(board, "siyecao_A", getWorldPosition());
    }
    return false;
}
