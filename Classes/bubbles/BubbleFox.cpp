/*
 * Runs a boss that is repainted by shots of other colours and activated by a shot of its own. The
 * colour lives in `kind`, and updateImage() derives both the body picture and the badge from it,
 * so each colour change must be followed by that call. On death the bubble itself leaves at once,
 * while a separate flyer carries out the flight to the weasel and on to the counter.
 */
#include "bubbles/BubbleFox.h"
#include "board/Board.h"
#include "board/BoardHost.h"
#include "bubbles/BubbleEffects.h"
#include "bubbles/BubbleWhiteBoss.h"
#include "bubbles/TargetFlight.h"
#include "core/BubbleColorTable.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/Sprite.h"
#include "level/Level.h"

namespace {
constexpr const char* SKELETON = "csj";

// Indexed by the numeric value of BubbleColor, so the order must follow that enum.
const char* const FOX_IMAGES[BUBBLE_COLOR_COUNT] = {
    "",
    "bubbles/honghong.png",
    "bubbles/lvlv.png",
    "bubbles/huanghuang.png",
    "bubbles/lanlan.png",
    "bubbles/zizi.png",
};

// Builds the whole flight in advance: a 0.3 s wait, the move to the weasel, the hit, then the move
// to the counter while shrinking to a quarter size. The board must have a host, since it is used
// here without a test; playDeathAnimation() checks that first.
eng::Action* makeDefeatFlight(Board* board, const eng::Vec2& from, TurnHolds::Token hold) {
    BoardHost* host = BubbleEffects::hostOf(board);
    const eng::Vec2 weasel = host->getFoxHitPoint();
    const eng::Vec2 anchor = TargetFlight::getAnchor(board);
    const float toWeasel = TargetFlight::timeTo(from, weasel, BubbleFox::TO_WEASEL_FACTOR);
    const float toCounter = TargetFlight::timeTo(weasel, anchor, BubbleFox::TO_COUNTER_FACTOR);
    // The reference keeps the board alive until the action is released. The host is not captured
    // but looked up again at the moment of the hit, as it may be gone by then.
    eng::RefPtr<Board> keep(board);
    return eng::Sequence::create(
        eng::DelayTime::create(BubbleFox::START_DELAY),
        eng::CallFunc::create([] { BubbleEffects::playSound("sounds/boss_target_flight.ogg"); }),
        eng::MoveTo::create(toWeasel, TargetFlight::toPlayField(board, weasel)), eng::CallFunc::create([keep] {
            if (BoardHost* weaselHost = BubbleEffects::hostOf(keep.get())) weaselHost->foxOnHit();
            BubbleEffects::playSound("sounds/boss_target_hit.ogg");
        }),
        eng::Spawn::create(eng::MoveTo::create(toCounter, TargetFlight::toPlayField(board, anchor)),
                           eng::ScaleTo::create(toCounter, BubbleFox::ARRIVAL_SCALE)),
        TargetFlight::makeArrival(board, hold, [] { BubbleEffects::playSound("sounds/boss_target_obtain.ogg"); }));
}
}  // namespace

BubbleSprite* BubbleFox::createInstance() {
    BubbleFox* bubble = new BubbleFox();
    if (!bubble->init()) {
        delete bubble;
        return nullptr;
    }
    bubble->autorelease();
    return bubble;
}

const char* BubbleFox::getFoxImage(BubbleColor color) {
    const int index = static_cast<int>(color);
    return isValidBubbleColor(index) ? FOX_IMAGES[index] : "";
}

bool BubbleFox::init() {
    if (!BubbleBoss::init()) return false;
    eng::Sprite* picture = eng::Sprite::createWithSpriteFrameName("bubbles/honghong.png");
    badge = eng::Sprite::createWithSpriteFrameName("bubbles/hong.png");
    if (!picture || !badge) return false;
    image = picture;
    addChild(image);
    const eng::Size& size = picture->getContentSize();
    const eng::Vec2 centre(size.width * 0.5f, size.height * 0.5f);
    character = BubbleEffects::createSpine(SKELETON, "stand", true);
    if (character) {
        character->setPosition(centre);
        image->addChild(character);
    }
    // The badge sits below the centre by a fifth of its height plus 30: a badge 50 high is lowered
    // by 10 + 30 = 40.
    badge->setPosition(centre.x, centre.y - (badge->getContentSize().height / 5.0f + BADGE_DROP));
    image->addChild(badge);
    return true;
}

bool BubbleFox::initSprite() {
    // The children come first, and a boss that cannot get them all fails before its colour or
    // pictures are touched.
    if (!BubbleBoss::initSprite()) return false;
    if (!hasColor() && board && board->level) kind = kind.withColor(board->level->getRandomColor());
    // Without a board the default bubble scale stands in.
    badge->setScale(board ? board->bubbleScale : Board::BUBBLE_SCALE);
    updateImage();
    return true;
}

void BubbleFox::updateImage() {
    const char* frame = getFoxImage(getColor());
    if (*frame) static_cast<eng::Sprite*>(image)->setSpriteFrame(std::string(frame));
    const char* badgeFrame = BubbleColorTable::getImage(getColor());
    if (*badgeFrame) badge->setSpriteFrame(std::string(badgeFrame));
}

void BubbleFox::changeColor(BubbleColor color) {
    kind = kind.withColor(color);
    updateImage();
}

// Hits on the child cells arrive here too, and `direct` is ignored, so a hit on any cell counts
// the same. The result is true in every case, even without a shot.
bool BubbleFox::onHit(BubbleSprite* shot, bool) {
    if (!shot) return true;
    // A boss of colour A struck by colour B turns to B; a second B shot then matches and activates
    // it.
    if (shot->isRainbowBall() || shot->getColor() == getColor()) {
        activated = true;
    } else if (shot->hasColor()) {
        // A colourless shot has nothing to give: the weasel keeps its colour.
        changeColor(shot->getColor());
    }
    return true;
}

// The offsets come from the table shared with the other boss class; one is needed for each of the
// 6 children.
List<IntVec2> BubbleFox::getChildOffsets(int row) const { return BubbleWhiteBoss::getOffsetsOf(BubbleType::Fox, row); }

bool BubbleFox::playDeathAnimation(ExplosionReason, int, BubbleColor) {
    // A missing host ends things here, which makeDefeatFlight() relies on.
    if (BubbleEffects::isLevelWon(board) || !BubbleEffects::hostOf(board)) return false;
    const eng::Vec2 at = getWorldPosition();
    TurnHolds::Token hold = 0;
    eng::SkeletonAnimation* flyer = TargetFlight::start(board, SKELETON, "stand3", false, at, hold);
    if (!flyer) return false;
    // Queued behind the opening animation, which plays once; this one then loops for the rest of
    // the flight.
    flyer->addAnimation(0, "stand2", true);
    flyer->runAction(makeDefeatFlight(board, at, hold));
    return false;
}
