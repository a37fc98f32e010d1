#pragma once
#include "bubbles/BubbleEnemy.h"
#include "core/IntVec2.h"
#include "core/List.h"

class BubbleBossChild;

// A creature spread over several cells: the boss stands in its own cell and invisible child
// bubbles (type 24) fill the others. The children are spawned from the pool by initSprite()
// and placed by the board at getChildOffsets(row); returning a boss to the pool returns them.
class BubbleBoss : public BubbleEnemy {
public:
    // The child cells, in offset order (capacity 8).
    List<BubbleBossChild*> children;

    bool isBoss() const override { return true; }
    // Spawns getChildBubbleCount() children, links each to this boss and lists it.
    bool initSprite() override;
    virtual int getChildBubbleCount() const { return 0; }
    // (column offset, row offset) per child for the parity of `row`, relative to the boss.
    virtual List<IntVec2> getChildOffsets(int row) const;

protected:
    BubbleBoss() = default;
};
