#pragma once
#include <cstdint>
#include <functional>
#include "core/BubbleColor.h"
#include "core/ExplosionReason.h"
#include "core/List.h"

class BubbleSprite;

// A group of bubbles that leave the board together for one reason and score the same. Each
// member has a countdown: the seconds until it goes off. Owned by whoever made it (the board
// frees its registered groups).
class BubbleList {
public:
    ExplosionReason reason = ExplosionReason::Match;
    BubbleColor color = BubbleColor::None;
    int32_t score = 0;  // points per bubble
    List<BubbleSprite*> bubbles;
    List<float> delays;  // parallel to bubbles

    // A capacity below 1 gives 8.
    explicit BubbleList(int capacity = List<BubbleSprite*>::DEFAULT_CAPACITY);
    // A new list (owned by the caller) with the same reason, colour, score and members.
    BubbleList* clone() const;

    void update(float dt);
    void setDelays(float delay);
    void setOrders(int order);
    // Appends every bubble of `more` with the same delay.
    void add(List<BubbleSprite*>& more, float delay);
    void add(BubbleSprite* bubble, float delay);
    // Removes the first occurrence and its delay.
    void remove(BubbleSprite* bubble);
    // Walks from the last member to the first, removing every accepted member.
    void remove(const std::function<bool(BubbleSprite*)>& predicate);
    // Does nothing for an index outside the list.
    void removeAt(int index);
    bool contains(const BubbleSprite* bubble) const;
    int count() const { return bubbles.count; }
    // Points per bubble from the reason and the member count.
    void calcScore();
};
