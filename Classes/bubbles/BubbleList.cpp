/*
 * Keeps bubble pointers and their countdowns in two parallel lists, where an index means the same
 * member in both. The add and remove methods change both lists in one call, and both searching
 * removals go through removeAt so that they stay in step. Countdowns are lowered here, but setting
 * a bubble off is left to the caller.
 */
#include "bubbles/BubbleList.h"
#include "bubbles/BubbleSprite.h"

namespace {
int capacityOrDefault(int capacity) { return capacity < 1 ? List<BubbleSprite*>::DEFAULT_CAPACITY : capacity; }
}  // namespace

BubbleList::BubbleList(int capacity) : bubbles(capacityOrDefault(capacity)), delays(capacityOrDefault(capacity)) {}

BubbleList* BubbleList::clone() const {
    // The copy points to the same BubbleSprite objects; the bubbles themselves are not cloned.
    BubbleList* copy = new BubbleList(bubbles.capacity);
    copy->reason = reason;
    copy->color = color;
    copy->score = score;
    copy->bubbles = bubbles;
    copy->delays = delays;
    return copy;
}

void BubbleList::update(float dt) {
    // Nothing is clamped or removed at zero, so a delay can go negative.
    for (float& delay : delays) delay -= dt;
}

void BubbleList::setDelays(float delay) {
    for (float& value : delays) value = delay;
}

void BubbleList::setOrders(int newOrder) {
    for (BubbleSprite* bubble : bubbles) bubble->order = newOrder;
}

void BubbleList::add(List<BubbleSprite*>& more, float delay) {
    bubbles.setSize(bubbles.count + more.count);
    delays.setSize(delays.count + more.count);
    for (BubbleSprite* bubble : more) {
        bubbles.add(bubble);
        delays.add(delay);
    }
}

void BubbleList::add(BubbleSprite* bubble, float delay) {
    bubbles.add(bubble);
    delays.add(delay);
}

void BubbleList::remove(BubbleSprite* bubble) {
    // For a bubble that is not a member the index is negative, and removeAt ignores it.
    removeAt(bubbles.find([bubble](BubbleSprite* member) { return member == bubble; }));
}

void BubbleList::remove(const std::function<bool(BubbleSprite*)>& predicate) {
    // Going backwards keeps the indexes still to be visited valid: taking out member 4 leaves 3 to
    // 0 where they were.
    for (int i = bubbles.count - 1; i >= 0; --i) {
        if (predicate(bubbles[i])) removeAt(i);
    }
}

void BubbleList::removeAt(int index) {
    if (index < 0) return;
    bubbles.removeAt(index);
    delays.removeAt(index);
}

bool BubbleList::contains(const BubbleSprite* bubble) const {
    return bubbles.find([bubble](BubbleSprite* member) { return member == bubble; }) >= 0;
}

// In a match, 5 members score 20 each and 12 score 60 each. A reason without a case would leave
// the score unchanged.
void BubbleList::calcScore() {
    switch (reason) {
        case ExplosionReason::Match:
            if (bubbles.count <= 1) score = 40;
            else if (bubbles.count <= 3) score = 10;
            else if (bubbles.count <= 5) score = 20;
            else if (bubbles.count <= 11) score = 40;
            else score = 60;
            break;
        case ExplosionReason::Drop: score = 150; break;
        case ExplosionReason::Rainbow: score = 60; break;
        case ExplosionReason::Blast:
        case ExplosionReason::Missile: score = 10; break;
    }
}
