#include "bubbles/BubbleWaterwheel.h"
#include "board/Board.h"
#include "bubbles/BubbleEffects.h"
#include "core/CircleTo.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "ui/ScaledLayer.h"

namespace {
// One clockwise step around the wheel: the bubble from direction `from` moves to `to`. The
// order follows the cycle, so that each move into an occupied cell swaps with the bubble
// whose own move comes next.
struct RingStep {
    int from;
    int to;
};
constexpr RingStep RING_STEPS[] = {{2, 0}, {0, 1}, {1, 3}, {3, 5}, {5, 4}, {4, 2}};
// Marks a ring bubble's circling, so a wheel culled mid-turn can stop it.
constexpr int CIRCLE_TAG = 0x57a7;
}  // namespace

BubbleSprite* BubbleWaterwheel::createInstance() {
    BubbleWaterwheel* bubble = new BubbleWaterwheel();
    if (!bubble->init()) {
        delete bubble;
        return nullptr;
    }
    bubble->autorelease();
    return bubble;
}

bool BubbleWaterwheel::init() {
    if (!BubbleSprite::init()) return false;
    image = BubbleEffects::createSpineHolder(BubbleEffects::SPECIAL_SKELETON, "mulun", &animation);
    addChild(image);
    return true;
}

void BubbleWaterwheel::rotate(const List<BubbleSprite*>& ring, std::function<void()> onStart,
                              std::function<void()> onEnd) {
    for (BubbleSprite* bubble : ring) {
        if (!bubble) continue;
        eng::Action* circle = CircleTo::create(TURN_TIME, getPosition(), TURN_DEGREES);
        circle->setTag(CIRCLE_TAG);
        bubble->runAction(circle);
    }
    if (onStart) onStart();
    turning = ring;
    runAction(eng::Sequence::create(eng::RotateBy::create(TURN_TIME, TURN_DEGREES),
                                    eng::CallFunc::create([this, onEnd] {
                                        moveRing();
                                        // Fitted afresh from the board's scale: fitting the
                                        // fitted scale again would shrink the wheel on every
                                        // turn on a screen that is not 9:16.
                                        setScale(board ? board->bubbleScale : Board::BUBBLE_SCALE);
                                        pro::ScaledLayer::adjustNodeScale(this, pro::ScaledLayer::Fit);
                                        if (onEnd) onEnd();
                                    })));
}

bool BubbleWaterwheel::initSprite() {
    turning.clear();
    return true;
}

void BubbleWaterwheel::onLeaveBoard() {
    for (BubbleSprite* bubble : turning) {
        if (!bubble || !board || !board->isInItsCell(bubble)) continue;
        bubble->stopActionByTag(CIRCLE_TAG);
        bubble->setPosition(board->getBubblePosUnderRoot(bubble->cell.x, bubble->cell.y, bubble->getType()));
    }
    turning.clear();
}

void BubbleWaterwheel::moveRing() {
    const List<BubbleSprite*> ring = turning;
    turning.clear();
    if (!board) return;
    for (const RingStep& step : RING_STEPS) {
        if (step.from >= ring.count) continue;
        BubbleSprite* bubble = ring[step.from];
        // One culled by the swing during the turn stays off the grid.
        if (!bubble || !board->isInItsCell(bubble)) continue;
        int x = 0;
        int y = 0;
        Board::getNeighborPos(cell.x, cell.y, step.to, x, y);
        if (y >= 0 && Board::isInsideLine(x, y)) {
            board->swapBubble(bubble, x, y, true);
        } else {
            // A wheel at the edge has ring cells off the grid: the bubble keeps its cell
            // rather than being stored outside the columns.
            bubble->setPosition(board->getBubblePosUnderRoot(bubble->cell.x, bubble->cell.y, bubble->getType()));
        }
    }
}
