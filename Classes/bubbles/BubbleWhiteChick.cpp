/*
 * Shows a small trapped bird and, when it is freed before the level is won, plays its escape and
 * flies it to the target counter. playDeathAnimation() starts the freeing animation, whose
 * completion queues flyToCounter() on the main thread. The turn hold obtained at the start is
 * passed along to whichever step counts the target.
 */
#include "bubbles/BubbleWhiteChick.h"
#include "board/Board.h"
#include "bubbles/BubbleEffects.h"
#include "bubbles/TargetFlight.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/Sprite.h"

namespace {
// The freed bird leaves its bubble, then flies on to the counter.
void flyToCounter(const eng::RefPtr<Board>& board, const eng::RefPtr<eng::SkeletonAnimation>& freed,
                  TurnHolds::Token hold) {
    // The world position must be read while the skeleton still has its parent.
    const eng::Vec2 at = freed->getParent() ? freed->getParent()->convertToWorldSpace(freed->getPosition())
                                            : freed->getPosition();
    freed->removeFromParent();
    eng::SkeletonAnimation* bird = TargetFlight::addToPlayField(board.get(), BubbleWhiteChick::SKELETON,
                                                                "B2_80jingzhi", true, at, TargetFlight::FLIGHT_Z_ORDER);
    // No flight is possible, so the target is counted immediately with the hold.
    if (!bird) {
        TargetFlight::countTarget(board.get(), hold);
        return;
    }
    board->turnHolds.handOver(hold, bird);
    BubbleEffects::playSound("sounds/rescue_target_flight.ogg");
    const eng::Vec2 anchor = TargetFlight::getAnchor(board.get());
    const float time = TargetFlight::timeTo(at, anchor, BubbleWhiteChick::FLIGHT_FACTOR);
    // The arrival follows the move in the sequence, so it runs once the bird has reached the
    // anchor.
    bird->runAction(eng::Sequence::create(eng::MoveTo::create(time, TargetFlight::toPlayField(board.get(), anchor)),
                                          TargetFlight::makeArrival(board.get(), hold, nullptr)));
}
}  // namespace

BubbleSprite* BubbleWhiteChick::createInstance() {
    BubbleWhiteChick* bubble = new BubbleWhiteChick();
    if (!bubble->init()) {
        delete bubble;
        return nullptr;
    }
    bubble->autorelease();
    return bubble;
}

bool BubbleWhiteChick::init() {
    if (!BubbleEnemy::init()) return false;
    image = eng::Sprite::create();
    addChild(image);
    animation = BubbleEffects::createSpine(SKELETON, "B1_80", true);
    if (animation) image->addChild(animation);
    return true;
}

bool BubbleWhiteChick::playDeathAnimation(ExplosionReason, int, BubbleColor) {
    // After the win no bird is launched and no hold is requested.
    if (BubbleEffects::isLevelWon(board)) return false;
    const eng::Vec2 at = getWorldPosition();
    TurnHolds::Token hold = 0;
    eng::SkeletonAnimation* freed = TargetFlight::start(board, SKELETON, "B2_80", false, at, hold);
    if (!freed) return false;
    TargetFlight::addRescueSparkles(board, at);
    eng::RefPtr<Board> keep(board);
    freed->setCompleteListener([freed, keep, hold](int, const std::string&) {
        // Keeps the skeleton alive until the queued call has run; the listener holds a plain
        // pointer, so the skeleton does not own itself.
        eng::RefPtr<eng::SkeletonAnimation> shown(freed);
        BubbleEffects::runOnMainThread([keep, shown, hold] {
            flyToCounter(keep, shown, hold);
        });
    });
    return false;
}
