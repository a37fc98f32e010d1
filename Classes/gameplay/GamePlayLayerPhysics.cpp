/*
 * Drops bubbles and fruits off the board as physics bodies and scores them when they land in a
 * basket. reserveFallingNodes fills the pools before play. addBubbleOrFruit then moves a node to
 * the effect layer, takes a turn hold for it and gives it a configured body. When that body
 * touches a basket or a rim, onContactBegin sorts the pair by tag and passes basket landings to
 * onContactBubble or onContactFruit. Those show the score at once but put off the node's
 * destruction until the physics step is over.
 */
#include "board/Board.h"
#include "bubbles/BubbleFruit.h"
#include "bubbles/BubbleSprite.h"
#include "bubbles/SpawnManager.h"
#include "cache/SoundManager.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/scene/Director.h"
#include "gameplay/GamePlayLayer.h"

namespace {
constexpr int SOUND_BOUNCE = 19;
constexpr int SOUND_SCORE = 23;
constexpr int FALLING_Z_ORDER = 2;
constexpr float DESIGN_WIDTH = 720.0f;
// A falling body: radius 28, mass 60, moment 2, damping 0.35.
constexpr float BODY_RADIUS = 28.0f;
constexpr float BODY_MASS = 60.0f;
constexpr float BODY_MOMENT = 2.0f;
constexpr float BODY_DAMPING = 0.35f;
const eng::PhysicsMaterial BODY_MATERIAL(100.0f, 0.7f, 0.1f);
constexpr int BUBBLE_CATEGORY = 2;
constexpr int FRUIT_CATEGORY = 4;
// Baskets (16) and lids (32) report the landing.
constexpr int BODY_CONTACT_TEST = 48;
// An impulse changes speed by impulse divided by mass, and negative y is down. With mass 60 a
// bubble starts at 45000 / 60 = 750 units per second and a fruit at 30000 / 60 = 500, so changing
// BODY_MASS changes both starting speeds.
constexpr float BUBBLE_IMPULSE = -45000.0f;
constexpr float FRUIT_IMPULSE = -30000.0f;

void postToMainThread(std::function<void()> work) {
    eng::Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(work));
}

// The two fruits waiting in the bonus-time cannon, besides the board's.
constexpr int CANNON_FRUITS = 2;

// Passed as the factory both when bodies are reserved and when one is taken, so a pooled body and
// a fresh one have the same shape and material.
eng::PhysicsBody* newFallingBody() { return eng::PhysicsBody::createCircle(BODY_RADIUS, BODY_MATERIAL); }

// A node that falls for the first time gets a body made before play (the same as a new one),
// at the moment a new one would be made, so the solver meets its bodies in the same order.
eng::PhysicsBody* makeFallingBody(eng::Node* node) {
    // A node that already carries a body keeps it, and the pool is not touched. The caller
    // therefore has to set every property again instead of counting on defaults.
    eng::PhysicsBody* body = node->getPhysicsBody();
    if (body) return body;
    body = SpawnManager::getInstance()->takeBody(newFallingBody);
    node->setPhysicsBody(body);
    return body;
}
}  // namespace

void GamePlayLayer::reserveFallingNodes() {
    // A win drops the whole board at once.
    const int count = board->getBubbleCount() + CANNON_FRUITS;
    // Fruits, bodies and child slots share one count, so the largest drop is covered in all three.
    // A board of 40 bubbles reserves 42 of each.
    spawnManager->reserveFruits(count);
    spawnManager->reserveBodies(count, newFallingBody);
    effectLayer->reserveChildren(static_cast<std::size_t>(count));
    spawnManager->preloadEffects();
}

void GamePlayLayer::addBubbleOrFruit(eng::Node* node, const eng::Vec2& position, float scale, PhysicsTag tag) {
    if (!node) return;
    // The margin is one unit less than the radius, so a node touching a wall still counts as
    // inside. With a radius of 30, x is accepted from 29 to 691. Outside that area a Fruit or
    // Bubble is destroyed instead of dropped, while a node with another tag is left as it was.
    float m = board->radius - 1.0f;
    if (position.x < m || position.x > DESIGN_WIDTH - m || position.y < m || position.y > board->getTopHeight() - m) {
        if (tag == PhysicsTag::Fruit) {
            if (auto* fruit = dynamic_cast<BubbleFruit*>(node)) fruit->onDestroy();
        } else if (tag == PhysicsTag::Bubble) {
            if (auto* bubble = dynamic_cast<BubbleSprite*>(node)) bubble->onDestroy();
        }
        return;
    }
    node->setPosition(position);
    node->setScale(scale);
    if (node->getParent()) {
        // Removal from the parent may release the last reference, so the node is held until the
        // effect layer has it. Passing false keeps its running actions and schedules.
        node->retain();
        node->removeFromParentAndCleanup(false);
        effectLayer->addChild(node, FALLING_Z_ORDER);
        node->release();
    } else {
        effectLayer->addChild(node, FALLING_Z_ORDER);
    }
    // Nodes with other tags are only placed on the effect layer. They get no body and hold no
    // turn.
    if (tag != PhysicsTag::Bubble && tag != PhysicsTag::Fruit && tag != PhysicsTag::ShotFruit) return;
    // The body holds the turn until it lands or leaves and goes back to its pool.
    board->holdTurn(TurnHolds::Kind::FallingBody, node);
    eng::PhysicsBody* body = makeFallingBody(node);
    bool bubble = tag == PhysicsTag::Bubble;
    body->setDynamic(true);
    // A ShotFruit is tagged as a plain Fruit, so the contact code scores both alike. The impulses
    // below test the original tag, so a ShotFruit gets no push and falls by gravity alone.
    body->setTag(static_cast<int>(bubble ? PhysicsTag::Bubble : PhysicsTag::Fruit));
    body->setCategoryBitmask(bubble ? BUBBLE_CATEGORY : FRUIT_CATEGORY);
    // All bits set: the masks rule out no category, and onContactBegin decides which touching
    // pairs really collide.
    body->setCollisionBitmask(-1);
    body->setContactTestBitmask(BODY_CONTACT_TEST);
    body->setMass(BODY_MASS);
    body->setMoment(BODY_MOMENT);
    body->setLinearDamping(BODY_DAMPING);
    body->setGravityEnable(true);
    body->setRotationEnable(true);
    body->setEnabled(true);
    if (tag == PhysicsTag::Bubble) body->applyImpulse(eng::Vec2(0.0f, BUBBLE_IMPULSE));
    if (tag == PhysicsTag::Fruit) body->applyImpulse(eng::Vec2(0.0f, FRUIT_IMPULSE));
}

// Returning true lets the solver bounce the pair, and false lets them pass through each other. The
// two shapes can come in either order, so a basket is handled as A and as B, and the falling node
// is always handed on first.
bool GamePlayLayer::onContactBegin(eng::PhysicsContact& contact) {
    int tagA = contact.getTagA();
    int tagB = contact.getTagB();
    eng::Node* a = contact.getNodeA();
    eng::Node* b = contact.getNodeB();
    switch (static_cast<PhysicsTag>(tagA)) {
        case PhysicsTag::Bubble:
        case PhysicsTag::Fruit:
            if (tagB == static_cast<int>(PhysicsTag::BasketRim)) {
                SoundManager::getInstance()->playSound(SOUND_BOUNCE);
                return true;
            }
            // Falling bodies that touch each other, or a lid, end here and pass through without
            // sound or score.
            if (tagB != static_cast<int>(PhysicsTag::Basket)) return false;
            if (tagA == static_cast<int>(PhysicsTag::Bubble)) {
                onContactBubble(a, b);
            } else {
                onContactFruit(a, b);
            }
            return false;
        case PhysicsTag::Basket:
            if (tagB == static_cast<int>(PhysicsTag::Fruit)) onContactFruit(b, a);
            if (tagB == static_cast<int>(PhysicsTag::Bubble)) onContactBubble(b, a);
            return false;
        case PhysicsTag::BasketRim:
            SoundManager::getInstance()->playSound(SOUND_BOUNCE);
            return true;
        default:
            return false;
    }
}

void GamePlayLayer::onContactBubble(eng::Node* node, eng::Node* basket) {
    auto* bubble = dynamic_cast<BubbleSprite*>(node);
    if (!bubble || !basket || !bubble->getPhysicsBody()) return;
    // A body that is switched off, or a bubble already marked as returned, must not score.
    if (!bubble->getPhysicsBody()->isEnabled() || bubble->returned) return;
    int score = Pots::getBasketScore(basket);
    // The label gets the bubble's anchor point in world coordinates, because the bubble's own
    // position is relative to its parent.
    showScoreLabel(bubble->convertToWorldSpaceAR(eng::Vec2::ZERO), score, bubble->getColor(), 0.0f);
    pots.showPotLight(basket);
    SoundManager::getInstance()->playSound(SOUND_SCORE);
    // The body must not be removed inside the physics step.
    postToMainThread([bubble] { bubble->onDestroyByPhysic(); });
}

void GamePlayLayer::onContactFruit(eng::Node* node, eng::Node* basket) {
    auto* fruit = dynamic_cast<BubbleFruit*>(node);
    if (!fruit || !basket || !fruit->getPhysicsBody()) return;
    if (!fruit->getPhysicsBody()->isEnabled() || fruit->returned) return;
    // The loaded and the next fruit still belong to the cannon, so a contact must neither score
    // nor destroy them.
    if (fruit == currentFruit || fruit == nextFruit) return;
    int score = Pots::getBasketScore(basket);
    showScoreLabel(fruit->convertToWorldSpaceAR(eng::Vec2::ZERO), score, fruit->color, 0.0f);
    pots.showPotLight(basket);
    SoundManager::getInstance()->playSound(SOUND_SCORE);
    // Deferred for the same reason as in onContactBubble: the step still uses the body.
    postToMainThread([fruit] { fruit->onDestroyByPhysic(); });
}
