/*
 * Fills a boss's other cells: each child is spawned, linked back to the boss and listed, and a
 * single failed spawn makes the whole set-up fail.
 */
#include "bubbles/BubbleBoss.h"
#include "bubbles/BubbleBossChild.h"
#include "bubbles/SpawnManager.h"

bool BubbleBoss::initSprite() {
    children.clear();
    SpawnManager* spawner = SpawnManager::getInstance();
    for (int i = 0; i < getChildBubbleCount(); ++i) {
        BubbleSprite* spawned = spawner->spawnBubbleSprite(BubbleType::BossChild, BubbleColor::None, board);
        // This check is what makes the static_cast below valid.
        if (!spawned || !spawned->isBossChild()) return false;
        BubbleBossChild* child = static_cast<BubbleBossChild*>(spawned);
        child->boss = this;
        children.add(child);
    }
    return true;
}

List<IntVec2> BubbleBoss::getChildOffsets(int) const { return List<IntVec2>(); }
