/*
 * Builds the looping missile picture, passes hits to the shared activation helper and launches a
 * separate rocket effect on death. The rocket outlives the bubble: playDeathAnimation gives false,
 * so explodeSelf pools the bubble at once while the rocket still flies. The callback therefore
 * captures the board and the hold, not the bubble.
 */
#include "bubbles/BubbleMissile.h"
#include "board/Board.h"
#include "board/BoardHost.h"
#include "bubbles/BubbleEffects.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/base/RefPtr.h"

BubbleSprite* BubbleMissile::createInstance() {
    BubbleMissile* bubble = new BubbleMissile();
    if (!bubble->init()) {
        delete bubble;
        return nullptr;
    }
    bubble->autorelease();
    return bubble;
}

bool BubbleMissile::init() {
    if (!BubbleSprite::init()) return false;
    animation = BubbleEffects::createSpine(BubbleEffects::SPECIAL_SKELETON, "huojian2", true);
    image = animation ? static_cast<eng::Node*>(animation) : eng::Node::create();
    addChild(image);
    return true;
}

bool BubbleMissile::onHit(BubbleSprite* shot, bool) { return BubbleEffects::activatingHit(*this, shot); }

bool BubbleMissile::playDeathAnimation(ExplosionReason, int, BubbleColor) {
    BoardHost* host = BubbleEffects::hostOf(board);
    eng::SkeletonAnimation* rocket = BubbleEffects::createSpine(BubbleEffects::SPECIAL_SKELETON, "huojian", false);
    if (!host || !rocket) return false;
    const float rotation = board->rootNode ? board->rootNode->getRotation() : 0.0f;
    // The hold belongs to the rocket because returnToPool drops every hold of the bubble itself,
    // which would end the wait too early.
    const TurnHolds::Token hold = board->holdTurn(TurnHolds::Kind::FlyingTarget, rocket);
    // Keeps the board alive until the callback is gone.
    eng::RefPtr<Board> keep(board);
    // The gameplay layer removes the rocket when it completes, on the game thread.
    host->addSpineEffect(getWorldPosition(), rocket, [keep, hold] { keep->releaseTurn(hold); }, 0.0f, rotation, true);
    return false;
}
