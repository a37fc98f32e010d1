/*
 * Shows a rescue target's skeleton on the play field and ties it to the target count and the turn.
 * A normal flight runs start(), then an action the caller builds around timeTo() and
 * makeArrival(), which ends in countTarget(). The hold from start() has to reach that last step,
 * since releasing it is what lets the turn go on. When start() returns null the target has already
 * been counted, so the caller must not count it again.
 */
#include "bubbles/TargetFlight.h"
#include "board/Board.h"
#include "board/BoardHost.h"
#include "bubbles/BubbleEffects.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/base/RefPtr.h"
#include "cache/Particle.h"
#include "engine/particles/ParticleSystem.h"
#include "level/Level.h"

namespace {
// Looked up on each call, not stored; null sends every caller to its own fallback.
eng::Node* playFieldOf(const Board* board) {
    BoardHost* host = BubbleEffects::hostOf(board);
    return host ? host->getEffectLayer() : nullptr;
}
}  // namespace

eng::SkeletonAnimation* TargetFlight::addToPlayField(Board* board, const std::string& data,
                                                     const std::string& animation, bool loop,
                                                     const eng::Vec2& worldPosition, int zOrder) {
    eng::Node* field = playFieldOf(board);
    if (!field) return nullptr;
    eng::SkeletonAnimation* spine = BubbleEffects::createSpine(data, animation, loop);
    if (!spine) return nullptr;
    // A child's position is in its parent's coordinates, so the world point is converted for the
    // field it is about to join.
    spine->setPosition(toPlayField(board, worldPosition));
    spine->setScale(board->bubbleScale);
    field->addChild(spine, zOrder);
    return spine;
}

eng::SkeletonAnimation* TargetFlight::start(Board* board, const std::string& data, const std::string& animation,
                                            bool loop, const eng::Vec2& worldPosition, TurnHolds::Token& hold) {
    // Cleared first, so the early return below cannot leave an older token in the caller's
    // variable.
    hold = 0;
    eng::SkeletonAnimation* spine = addToPlayField(board, data, animation, loop, worldPosition, FLIGHT_Z_ORDER);
    if (!spine) {
        // Counts directly, not through countTarget(), because no hold has been taken yet.
        if (board && board->level) board->level->addTarget();
        return nullptr;
    }
    // Held by the flying node: a flight cut short (the level left) ends its hold with it.
    hold = board->holdTurn(TurnHolds::Kind::FlyingTarget, spine);
    return spine;
}

void TargetFlight::addRescueSparkles(Board* board, const eng::Vec2& worldPosition) {
    // Played before the checks, so the sound is heard even when no sparkles can be shown.
    BubbleEffects::playSound("sounds/rescue_target_obtain.ogg");
    eng::Node* field = playFieldOf(board);
    if (!field) return;
    eng::ParticleSystem* sparkles = Particle::create("new/particles/rescuebird.plist");
    if (!sparkles) return;
    sparkles->setPosition(toPlayField(board, worldPosition));
    sparkles->setScale(board->bubbleScale);
    field->addChild(sparkles, SPARKLE_Z_ORDER);
}

eng::Vec2 TargetFlight::toPlayField(const Board* board, const eng::Vec2& worldPosition) {
    eng::Node* field = playFieldOf(board);
    return field ? field->convertToNodeSpace(worldPosition) : worldPosition;
}

eng::Vec2 TargetFlight::getAnchor(const Board* board) {
    return board ? board->targetAnchorRect.origin : eng::Vec2::ZERO;
}

float TargetFlight::timeTo(const eng::Vec2& from, const eng::Vec2& to, float factor) {
    // With points 360 apart and a factor of 0.5 this gives 360 / 720 * 0.5 = 0.25 seconds.
    return from.distance(to) / SCREEN_WIDTH * factor;
}

void TargetFlight::countTarget(Board* board, TurnHolds::Token hold) {
    if (!board) return;
    // Counted before the release, so the target is already in the total when the turn is let go.
    if (board->level) board->level->addTarget();
    board->releaseTurn(hold);
}

eng::FiniteTimeAction* TargetFlight::makeArrival(Board* board, TurnHolds::Token hold, std::function<void()> arrived) {
    // The lambda copies this reference, so the board lives as long as the action does.
    eng::RefPtr<Board> keep(board);
    return eng::Sequence::create(eng::CallFunc::create([keep, hold, arrived] {
                                     if (arrived) arrived();
                                     countTarget(keep.get(), hold);
                                 }),
                                 eng::RemoveSelf::create());
}
