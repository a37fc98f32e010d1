/*
 * Puts a bird on a coloured bubble and, when the bubble goes before the level is won, sends out
 * two separate birds from the same spot. One heads for the target counter under a turn hold, the
 * other for a random perch without one. Both are nodes of their own in the play field, so they can
 * outlast the bubble, which leaves at once.
 */
#include "bubbles/BubbleFeather.h"
#include <cstdlib>
#include "board/Board.h"
#include "bubbles/BubbleEffects.h"
#include "bubbles/TargetFlight.h"
#include "core/BubbleColorTable.h"
#include "core/Math.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/sprites/Sprite.h"
#include "level/Level.h"

namespace {
constexpr const char* SKELETON = "niao";
constexpr const char* FLYING = "D4_80";
}  // namespace

BubbleSprite* BubbleFeather::createInstance() {
    BubbleFeather* bubble = new BubbleFeather();
    if (!bubble->init()) {
        delete bubble;
        return nullptr;
    }
    bubble->autorelease();
    return bubble;
}

bool BubbleFeather::init() {
    if (!BubbleEnemy::init()) return false;
    image = eng::Sprite::createWithSpriteFrameName("bubbles/emptybubble.png");
    if (!image) return false;
    addChild(image);
    return true;
}

bool BubbleFeather::initSprite() {
    if (!hasColor() && board && board->level) kind = kind.withColor(board->level->getRandomColor());
    const char* frame = BubbleColorTable::getImage(getColor());
    // The cast holds because init() stores a Sprite in `image`.
    if (*frame) static_cast<eng::Sprite*>(image)->setSpriteFrame(std::string(frame));
    // A reused bubble keeps its bird. If the skeleton failed to load, `bird` is still null and the
    // next initSprite() tries again.
    if (!bird) {
        bird = BubbleEffects::createSpine(SKELETON, "D1_80", true);
        if (bird) {
            // Half the picture's size is its centre: a 60 by 60 picture puts the bird at (30, 30).
            const eng::Size& size = image->getContentSize();
            bird->setPosition(size.width * 0.5f, size.height * 0.5f);
            bird->setScale(BIRD_SCALE);
            image->addChild(bird);
        }
    }
    return true;
}

bool BubbleFeather::playDeathAnimation(ExplosionReason, int, BubbleColor) {
    if (BubbleEffects::isLevelWon(board)) return false;
    // Read once, before the bubble leaves the board, so both birds start at the same point.
    const eng::Vec2 at = getWorldPosition();
    flyToCounter(at);
    flyToPerch(at);
    return false;
}

void BubbleFeather::flyToCounter(const eng::Vec2& from) {
    // The same token goes to the start and to the arrival step, which ties the hold to this one
    // flight.
    TurnHolds::Token hold = 0;
    eng::SkeletonAnimation* flyer = TargetFlight::start(board, SKELETON, FLYING, true, from, hold);
    if (!flyer) return;
    const eng::Vec2 anchor = TargetFlight::getAnchor(board);
    // The flight time is worked out from the unconverted points; only the destination goes through
    // toPlayField(), because MoveTo works in the parent's coordinates.
    flyer->runAction(eng::Sequence::create(
        eng::MoveTo::create(TargetFlight::timeTo(from, anchor, FLIGHT_FACTOR), TargetFlight::toPlayField(board, anchor)),
        TargetFlight::makeArrival(board, hold, [] { BubbleEffects::playSound("sounds/feather_target_obtain.ogg"); })));
}

void BubbleFeather::flyToPerch(const eng::Vec2& from) {
    // Two draws in this order: x from rand(), then y from Math::random.
    const float x = static_cast<float>(std::rand() % 250 + 30);
    // The perch lies at x 30 to 279 and y 260 to 280.
    const float y = 270.0f + Math::random(-10.0f, 10.0f);
    eng::SkeletonAnimation* percher =
        TargetFlight::addToPlayField(board, SKELETON, FLYING, true, from, TargetFlight::FLIGHT_Z_ORDER);
    if (!percher) return;
    // Growing ends after 1.0 s and the move after 1.5 s. The spawn lasts as long as its longer
    // part, so the perched animation starts only on landing.
    percher->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::MoveTo::create(PERCH_TIME, TargetFlight::toPlayField(board, eng::Vec2(x, y))),
                           eng::ScaleTo::create(PERCH_SCALE_TIME, PERCH_SCALE)),
        eng::CallFunc::create([percher] { percher->setAnimation(0, "D3_80", true); })));
}
