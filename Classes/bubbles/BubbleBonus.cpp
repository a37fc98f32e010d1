/*
 * Cycles a number on a bubble and, when it bursts, sends the bubble itself to the cannon to pay
 * that number out as extra moves. The death freezes the number and takes a hold on the turn; the
 * arrival adds the moves, gives the hold back and returns the bubble to the pool, in that order.
 */
#include "bubbles/BubbleBonus.h"
#include <cstdio>
#include "board/Board.h"
#include "board/BoardHost.h"
#include "bubbles/BubbleEffects.h"
#include "core/Math.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseSine.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/Sprite.h"
#include "level/Level.h"

namespace {
constexpr float SHOW_TIME = 0.3f;
constexpr float SHRUNK_SCALE = 0.2f;
constexpr float GROW_TIME = 0.7f;
}  // namespace

BubbleSprite* BubbleBonus::createInstance() {
    BubbleBonus* bubble = new BubbleBonus();
    if (!bubble->init()) {
        delete bubble;
        return nullptr;
    }
    bubble->autorelease();
    return bubble;
}

bool BubbleBonus::init() {
    if (!BubbleSprite::init()) return false;
    eng::Sprite* back = eng::Sprite::createWithSpriteFrameName("bubbles/emptybubble.png");
    if (!back) return false;
    image = back;
    addChild(image);
    numberSprite = eng::Sprite::create();
    const eng::Size& size = back->getContentSize();
    numberSprite->setPosition(size.width * 0.5f, size.height * 0.5f);
    image->addChild(numberSprite);
    return true;
}

bool BubbleBonus::initSprite() {
    number = Math::random(1, MAX_NUMBER + 1);
    updateImage();
    // A bubble reused from the pool may still run its old loop; two loops together would advance
    // the number twice.
    numberSprite->stopAllActions();
    numberSprite->setScale(1.0f);
    numberSprite->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::DelayTime::create(SHOW_TIME), eng::ScaleTo::create(0.0f, SHRUNK_SCALE), eng::CallFunc::create([this] {
            // The number changes while the sprite is shrunk: 1 becomes 2, and 3 % 3 + 1 goes back
            // to 1. Each number takes about a second, 0.3 s at full size and 0.7 s growing.
            number = number % MAX_NUMBER + 1;
            updateImage();
        }),
        eng::ScaleTo::create(GROW_TIME, 1.0f))));
    return true;
}

void BubbleBonus::updateImage() {
    char frame[32];
    std::snprintf(frame, sizeof frame, "bubbles/plus_%d.png", number);
    numberSprite->setSpriteFrame(std::string(frame));
}

bool BubbleBonus::onHit(BubbleSprite* shot, bool) { return BubbleEffects::activatingHit(*this, shot); }

bool BubbleBonus::playDeathAnimation(ExplosionReason reason, int, BubbleColor) {
    if (reason == ExplosionReason::Drop) return false;
    BoardHost* host = BubbleEffects::hostOf(board);
    // Without a host there is no cannon to fly to, so no hold is taken.
    if (!host) return false;
    // Read before the bubble leaves its parent, while its place in the world is still known.
    const eng::Vec2 from = getWorldPosition();
    const eng::Vec2 to = host->getCannonPos();
    // Copied now, because the number keeps cycling during the flight.
    const int moves = number;
    // Held by the bubble itself: a flight cut short (the level left) gives it back with the bubble.
    const TurnHolds::Token hold = board->holdTurn(TurnHolds::Kind::FlyingTarget, this);
    // The pool's reference keeps the bubble alive between the two parents; its animation keeps
    // running on the way.
    leaveSceneForPool(this);
    eng::Node* field = host->getEffectLayer();
    // The move runs in the effect layer's space, so the cannon's world position is converted to
    // it.
    const eng::Vec2 target = field ? field->convertToNodeSpace(to) : to;
    eng::Action* flight = eng::Sequence::create(
        eng::EaseSineOut::create(eng::MoveTo::create(BubbleEffects::travelTime(from, to, FLIGHT_SPEED), target)),
        eng::CallFunc::create([this, moves, hold] { arriveAtCannon(moves, hold); }));
    host->addEffect(this, from, flight, 0.0f, true);
    return true;
}

void BubbleBonus::arriveAtCannon(int moves, TurnHolds::Token hold) {
    BubbleEffects::playSound("sounds/bonus_bubble_plus.ogg");
    Board* owner = board;
    if (owner) {
        // The moves are added before the hold is released, so the end test that follows already
        // counts them.
        if (owner->level) owner->level->incRemainMove(moves);
        owner->releaseTurn(hold);
    }
    onDestroy();
}
