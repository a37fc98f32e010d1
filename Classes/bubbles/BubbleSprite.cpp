#include "bubbles/BubbleSprite.h"
#include "board/Board.h"
#include "board/BoardHost.h"
#include "bubbles/BubbleEffects.h"
#include "bubbles/BubbleFruit.h"
#include "bubbles/BubbleOverlap.h"
#include "bubbles/SpawnManager.h"
#include "cache/Particle.h"
#include "core/PhysicsTag.h"
#include "engine/physics/PhysicsBody.h"
#include "level/Level.h"

namespace {
constexpr float RAINBOW_EFFECT_DELAY = 0.12f;
constexpr int TAIL_Z_ORDER = -100;
constexpr int OVERLAY_Z_ORDER = 100;
}  // namespace

bool BubbleSprite::initWithKind(BubbleKind newKind, Board* newBoard) {
    board = newBoard;
    kind = newKind;
    activated = false;
    exploding = false;
    pinned = false;
    actedThisTurn = false;
    returned = false;
    cell = IntVec2::MINUS_ONE;
    order = 0;
    return initSprite();
}

bool BubbleSprite::onHit(BubbleSprite* shot, bool) {
    if (overlay && overlay->isExplodableWhenHit()) {
        overlay->explode();
        return true;
    }
    return shot && shot->isRainbowBall();
}

bool BubbleSprite::explode(ExplosionReason reason, int score, BubbleColor color) {
    if (exploding) return false;
    if (reason == ExplosionReason::Match && overlay && overlay->isExplodable()) {
        overlay->explode();
        return false;
    }
    explodeSelf(reason, score, color);
    return true;
}

eng::Vec2 BubbleSprite::getWorldPosition() const {
    eng::Node* parent = getParent();
    return parent ? parent->getNodeToWorldTransform().apply(getPosition()) : getPosition();
}

void BubbleSprite::addParticleEffect(const char* file, const eng::Vec2& position, float delay) const {
    BoardHost* host = BubbleEffects::hostOf(board);
    if (!host || !file || !*file) return;
    eng::ParticleSystem* particles = Particle::create(file);
    if (particles) host->addEffect(particles, position, nullptr, delay, true);
}

void BubbleSprite::explodeSelf(ExplosionReason reason, int score, BubbleColor color) {
    exploding = true;
    const eng::Vec2 position = getWorldPosition();
    BoardHost* host = BubbleEffects::hostOf(board);
    if (reason == ExplosionReason::Rainbow) {
        addParticleEffect("new/particles/wucaiqiudie.plist", position, RAINBOW_EFFECT_DELAY);
        if (host) host->showScoreLabel(position, score, BubbleColor::None, RAINBOW_EFFECT_DELAY);
    } else if (reason == ExplosionReason::Missile) {
        BubbleEffects::playSound("sounds/rocket_boom.ogg");
        addParticleEffect("new/particles/rocketdie.plist", position, 0.0f);
        if (host) host->showScoreLabel(position, score, BubbleColor::None, 0.0f);
    } else if (reason == ExplosionReason::Drop && fallsAsBody()) {
        if (hasColor()) {
            // A fruit falls in the bubble's place; the bubble goes back to its pool now. Not a
            // coloured boss (a weasel dropped after the win): returning it here would pool its
            // child cells while the grid still holds them; the board removes it with them.
            BubbleFruit* fruit = SpawnManager::getInstance()->spawnFruit(getColor(), board);
            if (host && fruit) host->addBubbleOrFruit(fruit, position, 1.0f, PhysicsTag::Fruit);
            if (!isBoss()) returnToPool();
            return;
        }
        if (getType() == BubbleType::Rock) {
            // The rock falls itself; onDestroyByPhysic returns it when it lands or leaves.
            leaveSceneForPool(this);
            if (host) host->addBubbleOrFruit(this, position, board->bubbleScale, PhysicsTag::Bubble);
            return;
        }
    } else if (!isRainbowBall() && host) {
        host->showScoreLabel(position, score, getColor(), 0.0f);
    }
    if (playDeathAnimation(reason, score, color)) return;
    // Bosses are removed by the board, together with their children.
    if (isBoss()) return;
    returnToPool();
}

bool BubbleSprite::fallsAsBody() const {
    const bool levelWon = board && board->level && board->level->isSuccess();
    return isDroppable() && !(isEnemy() && !levelWon);
}

void BubbleSprite::returnToPool() {
    if (returned) return;
    returned = true;
    onLeaveBoard();
    // Whatever this bubble still holds (a falling body's fall, a tornado's sweep, a wheel's turn)
    // ends with it.
    if (board) board->turnHolds.dropHoldsOf(this);
    if (eng::PhysicsBody* body = getPhysicsBody()) body->setEnabled(false);
    leaveSceneForPool(this);
    SpawnManager::getInstance()->returnBubbleSprite(this);
}

void BubbleSprite::leaveSceneForPool(eng::Node* node) {
    // Not removeFromParent(): its clean-up unschedules the per-frame updates of the skeletons
    // and particles inside, which are scheduled only when they are made, so every later use of
    // the pooled bubble would stand still (a frog that never finishes dying). Only this use's
    // actions and timers are stopped.
    stopActionsAndTimers(node);
    node->removeFromParentAndCleanup(false);
}

void BubbleSprite::stopActionsAndTimers(eng::Node* node) {
    node->stopAllActions();
    node->unscheduleAllCallbacks();
    for (eng::Node* child : node->getChildren()) stopActionsAndTimers(child);
}

void BubbleSprite::onDestroy() { returnToPool(); }

void BubbleSprite::onDestroyByPhysic() {
    returnToPool();
}

void BubbleSprite::setOverlap(BubbleOverlap* overlap) {
    // A second overlay (two level-file entries for one cell) replaces the first, which would
    // otherwise stay drawn on the image through every later use of this bubble.
    if (overlay && overlay != overlap) {
        pinned = false;
        SpawnManager::getInstance()->returnBubbleOverlap(removeOverlap());
    }
    overlay = overlap;
    if (!overlap || !image) return;
    const eng::Size& size = image->getContentSize();
    overlap->setPosition(size.width * 0.5f, size.height * 0.5f);
    image->addChild(overlap, OVERLAY_Z_ORDER);
    overlap->onAttach();
}

BubbleOverlap* BubbleSprite::removeOverlap() {
    BubbleOverlap* taken = overlay;
    // Kept able to animate: an overlay taken off goes back to its pool or onto another bubble.
    if (taken) leaveSceneForPool(taken);
    overlay = nullptr;
    return taken;
}

void BubbleSprite::setPivotRotation(float degrees) {
    setRotation(degrees);
    if (image) image->setRotation(-degrees);
}

void BubbleSprite::addTail(eng::Node* node) {
    if (!node || tail) return;
    tail = node;
    addChild(node, TAIL_Z_ORDER);
}

eng::Node* BubbleSprite::removeTail() {
    eng::Node* taken = tail;
    tail = nullptr;
    if (!taken) return nullptr;
    // The caller may still use the trail this frame; the parent held the only reference.
    taken->retain();
    removeChild(taken, true);
    taken->autorelease();
    return taken;
}

void BubbleSprite::setTailRotation(float degrees) {
    if (tail) tail->setRotation(degrees);
}
