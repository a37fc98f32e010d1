/*
 * Gives the special bubbles their shared animation, sound and hit handling. One-shot effects take
 * a skeleton from the spawn manager, pass it to the gameplay layer and return it through the
 * main-thread queue once it completes. Hits are offered to the overlay first and reach the bubble
 * only when the overlay does not take them.
 */
#include "bubbles/BubbleEffects.h"
#include <cstdint>
#include "board/Board.h"
#include "board/BoardHost.h"
#include "bubbles/BubbleOverlap.h"
#include "bubbles/BubbleSprite.h"
#include "bubbles/SpawnManager.h"
#include "cache/SoundManager.h"
#include "cache/spine/Spine.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "level/Level.h"

eng::SkeletonAnimation* BubbleEffects::createSpine(const std::string& data, const std::string& animation,
                                                   bool loop) {
    eng::SkeletonAnimation* spine = Spine::create(data);
    if (!spine) {
        eng::log("BubbleEffects: no skeleton \"%s\"", data.c_str());
        return nullptr;
    }
    if (!animation.empty()) spine->setAnimation(0, animation, loop);
    return spine;
}

eng::Node* BubbleEffects::createSpineHolder(const std::string& data, const std::string& animation,
                                            eng::SkeletonAnimation** out) {
    eng::Node* holder = eng::Node::create();
    eng::SkeletonAnimation* spine = createSpine(data, animation, true);
    if (spine) holder->addChild(spine);
    // Written even on failure, so the caller's pointer becomes null rather than keeping an old
    // value.
    if (out) *out = spine;
    return holder;
}

void BubbleEffects::restart(eng::SkeletonAnimation* spine, const std::string& animation, bool loop) {
    if (!spine) return;
    spine->setToSetupPose();
    spine->setAnimation(0, animation, loop);
}

void BubbleEffects::playSound(const char* file) {
    if (file && *file) SoundManager::getInstance()->playSound(file, false);
}

void BubbleEffects::playOnce(Board* board, const std::string& animation, const eng::Vec2& worldPosition,
                             float rotation) {
    BoardHost* host = hostOf(board);
    // Checked before a skeleton is taken from the pool, since without a gameplay layer nothing
    // would show it or bring it back.
    if (!host) return;
    if (animation.empty()) {
        // Nothing to play, so nothing would ever finish it: not one for the pool.
        if (eng::SkeletonAnimation* spine = createSpine(SPECIAL_SKELETON, animation, false))
            host->addSpineEffect(spine, worldPosition, rotation);
        return;
    }
    // Bursts of special bubbles make many of these at once: a finished one is used again.
    eng::SkeletonAnimation* spine = SpawnManager::getInstance()->spawnEffectSkeleton();
    if (!spine) {
        eng::log("BubbleEffects: no skeleton \"%s\"", SPECIAL_SKELETON);
        return;
    }
    spine->setAnimation(0, animation, false);
    host->addSpineEffect(spine, worldPosition, rotation);
    // In place of the host's removal when it completes: back to the pool at the same moment,
    // unless the pool that made it is gone by then (the level was torn down).
    const std::uint64_t serial = SpawnManager::getInstance()->getSerial();
    spine->setCompleteListener([spine, serial](int, const std::string&) {
        spine->setCompleteListener(nullptr);
        runOnMainThread([spine, serial] {
            // hasInstance() comes first so that getInstance() is not called when there is no
            // manager. The serial then keeps the skeleton away from a manager other than the one
            // it was taken from.
            if (SpawnManager::hasInstance() && SpawnManager::getInstance()->getSerial() == serial)
                SpawnManager::getInstance()->returnEffectSkeleton(spine);
        });
    });
}

void BubbleEffects::runOnMainThread(std::function<void()> work) {
    eng::Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(work));
}

float BubbleEffects::travelTime(const eng::Vec2& from, const eng::Vec2& to, float unitsPerSecond) {
    // From (0, 0) to (300, 400) is 500 units, so at 1000 units per second the flight takes 0.5 s.
    // The speed must not be zero.
    return from.distance(to) / unitsPerSecond;
}

bool BubbleEffects::overlayTakesHit(BubbleSprite& bubble) {
    // An overlay that does not break when hit counts as no overlay here, and the hit goes on to
    // the bubble.
    if (!bubble.overlay || !bubble.overlay->isExplodableWhenHit()) return false;
    bubble.overlay->explode();
    return true;
}

bool BubbleEffects::activatingHit(BubbleSprite& bubble, const BubbleSprite* shot) {
    if (overlayTakesHit(bubble)) return true;
    // A hit without a shot activates the bubble as well. A rainbow ball leaves `activated` as it
    // was, yet the hit still counts as handled.
    if (!shot || !shot->isRainbowBall()) bubble.activated = true;
    return true;
}

// Accepts a null board, so callers need to test only the returned host.
BoardHost* BubbleEffects::hostOf(const Board* board) { return board ? board->gameLayer : nullptr; }

bool BubbleEffects::isLevelWon(const Board* board) { return board && board->level && board->level->isSuccess(); }
