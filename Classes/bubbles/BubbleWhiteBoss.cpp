/*
 * Shows a trapped bird in one of three sizes and, when it is freed, sends it over the play field
 * to the target counter. One table ties each boss type to its animation names, and others give the
 * children's cells by row parity. The escape has two stages: the freeing animation plays where the
 * boss stood, then flyToCounter() replaces it with a flying skeleton. A turn hold token passes
 * through both stages until the target is counted.
 */
#include "bubbles/BubbleWhiteBoss.h"
#include "board/Board.h"
#include "bubbles/BubbleEffects.h"
#include "bubbles/TargetFlight.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/Sprite.h"

namespace {
constexpr const char* SKELETON = "niao";

// Animations of one size: resting, freed (once), flying.
struct BossLook {
    BubbleType type;
    const char* rest;
    const char* freed;
    const char* flying;
};
constexpr BossLook LOOKS[] = {
    {BubbleType::WhiteBossSmall, "A1_160", "A2_160", "A3_160jingzhi"},
    {BubbleType::WhiteBossMedium, "C1_160", "C2_160", "C2_160jingzhi"},
    {BubbleType::WhiteBossLarge, "A1_215", "A2_215", "A3_215jingzhi"},
};

// Null for a type without a row in the table; initSprite() then shows no bird and
// playDeathAnimation() starts no flight.
const BossLook* lookOf(BubbleType type) {
    for (const BossLook& look : LOOKS) {
        if (look.type == type) return &look;
    }
    return nullptr;
}

// (column, row) offsets of the children, [even row, odd row].
constexpr IntVec2 SMALL[2][2] = {{{-1, 1}, {0, 1}}, {{0, 1}, {1, 1}}};
constexpr IntVec2 MEDIUM[2][3] = {{{-1, 1}, {0, 1}, {0, 2}}, {{0, 1}, {1, 1}, {0, 2}}};
constexpr IntVec2 RING[2][6] = {{{-1, -1}, {0, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}},
                                {{0, -1}, {1, -1}, {-1, 0}, {1, 0}, {0, 1}, {1, 1}}};

// N is deduced from the array, so the same helper serves the tables of 2, 3 and 6 offsets.
template <int N>
List<IntVec2> listOf(const IntVec2 (&offsets)[N]) {
    List<IntVec2> out;
    for (const IntVec2& offset : offsets) out.add(offset);
    return out;
}

void flyToCounter(const eng::RefPtr<Board>& board, const eng::RefPtr<eng::SkeletonAnimation>& freed,
                  const char* flying, TurnHolds::Token hold) {
    // Read before removeFromParent(), since the conversion to world space needs the parent.
    const eng::Vec2 at = freed->getParent() ? freed->getParent()->convertToWorldSpace(freed->getPosition())
                                            : freed->getPosition();
    freed->removeFromParent();
    eng::SkeletonAnimation* bird =
        TargetFlight::addToPlayField(board.get(), SKELETON, flying, true, at, TargetFlight::FLIGHT_Z_ORDER);
    // With no skeleton to fly, the target is counted here at once, with the same hold the arrival
    // would have used.
    if (!bird) {
        TargetFlight::countTarget(board.get(), hold);
        return;
    }
    board->turnHolds.handOver(hold, bird);
    BubbleEffects::playSound("sounds/rescue_target_flight.ogg");
    const eng::Vec2 anchor = TargetFlight::getAnchor(board.get());
    const float time = TargetFlight::timeTo(at, anchor, BubbleWhiteBoss::FLIGHT_FACTOR);
    // Moving and shrinking share one duration, so both finish together before the arrival step
    // runs.
    bird->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::MoveTo::create(time, TargetFlight::toPlayField(board.get(), anchor)),
                           eng::ScaleTo::create(time, BubbleWhiteBoss::ARRIVAL_SCALE)),
        TargetFlight::makeArrival(board.get(), hold, nullptr)));
}
}  // namespace

BubbleSprite* BubbleWhiteBoss::createInstance() {
    BubbleWhiteBoss* bubble = new BubbleWhiteBoss();
    if (!bubble->init()) {
        delete bubble;
        return nullptr;
    }
    bubble->autorelease();
    return bubble;
}

bool BubbleWhiteBoss::init() {
    if (!BubbleBoss::init()) return false;
    image = eng::Sprite::create();
    addChild(image);
    return true;
}

bool BubbleWhiteBoss::initSprite() {
    if (!BubbleBoss::initSprite()) return false;
    // A reused boss may come back in another size, so the old bird is removed and the raw pointer
    // to it cleared before the new one is made.
    image->removeAllChildren();
    animation = nullptr;
    const BossLook* look = lookOf(getType());
    if (!look) return true;
    animation = BubbleEffects::createSpine(SKELETON, look->rest, true);
    if (animation) {
        const eng::Size& size = image->getContentSize();
        animation->setPosition(size.width * 0.5f, size.height * 0.5f);
        image->addChild(animation);
    }
    return true;
}

int BubbleWhiteBoss::getChildBubbleCount() const {
    // These counts must match the row lengths of SMALL, MEDIUM and RING, which getOffsetsOf()
    // returns for the same types.
    switch (getType()) {
        case BubbleType::WhiteBossSmall: return 2;
        case BubbleType::WhiteBossMedium: return 3;
        case BubbleType::WhiteBossLarge: return 6;
        default: return 0;
    }
}

List<IntVec2> BubbleWhiteBoss::getChildOffsets(int row) const { return getOffsetsOf(getType(), row); }

List<IntVec2> BubbleWhiteBoss::getOffsetsOf(BubbleType type, int row) {
    // The low bit selects the table row: from cell (5, 4) a small boss reaches (4, 5) and (5, 5),
    // but from (5, 3) it reaches (5, 4) and (6, 4).
    const int parity = row & 1;
    switch (type) {
        case BubbleType::WhiteBossSmall: return listOf(SMALL[parity]);
        case BubbleType::WhiteBossMedium: return listOf(MEDIUM[parity]);
        case BubbleType::WhiteBossLarge:
        case BubbleType::Fox: return listOf(RING[parity]);
        default: return List<IntVec2>();
    }
}

bool BubbleWhiteBoss::playDeathAnimation(ExplosionReason, int, BubbleColor) {
    const BossLook* look = lookOf(getType());
    if (!look || BubbleEffects::isLevelWon(board)) return false;
    const eng::Vec2 at = getWorldPosition();
    TurnHolds::Token hold = 0;
    eng::SkeletonAnimation* freed = TargetFlight::start(board, SKELETON, look->freed, false, at, hold);
    if (!freed) return false;
    TargetFlight::addRescueSparkles(board, at);
    // Keeps the board alive until the callbacks have run, as they use it after this method has
    // returned.
    eng::RefPtr<Board> keep(board);
    const char* flying = look->flying;
    freed->setCompleteListener([freed, keep, flying, hold](int, const std::string&) {
        // The reference is taken here, to last until the queued call has run. Captured by the
        // listener itself, it would make the skeleton hold itself alive.
        eng::RefPtr<eng::SkeletonAnimation> shown(freed);
        BubbleEffects::runOnMainThread([keep, shown, flying, hold] {
            flyToCounter(keep, shown, flying, hold);
        });
    });
    return false;
}
