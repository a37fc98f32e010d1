/*
 * Passes each hit on to the owning boss and returns the boss's answer; with no boss linked, the
 * answer is false.
 */
#include "bubbles/BubbleBossChild.h"
#include "bubbles/BubbleBoss.h"

BubbleSprite* BubbleBossChild::createInstance() {
    BubbleBossChild* child = new BubbleBossChild();
    if (!child->init()) {
        delete child;
        return nullptr;
    }
    child->autorelease();
    return child;
}

bool BubbleBossChild::init() { return BubbleSprite::init(); }

bool BubbleBossChild::onHit(BubbleSprite* shot, bool direct) { return boss ? boss->onHit(shot, direct) : false; }
