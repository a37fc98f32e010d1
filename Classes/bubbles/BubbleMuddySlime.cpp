/*
 * Draws a slime that matches its host's colour and, when broken, plays a burst and leaves the host
 * in place. Both animation names come from tables indexed by colour, with an empty name meaning
 * that nothing is played. The host must be set before initSprite, and explode must read all it
 * needs from the host before onDetach clears it.
 */
#include "bubbles/BubbleMuddySlime.h"
#include "bubbles/BubbleEffects.h"
#include "bubbles/BubbleSprite.h"
#include "engine/animation/SkeletonAnimation.h"

namespace {
const char* const IDLE[BUBBLE_COLOR_COUNT] = {"", "sheng_hongB", "sheng_lvB", "sheng_huangB", "sheng_lanB", "sheng_ziB"};
const char* const BREAK[BUBBLE_COLOR_COUNT] = {"", "sheng_hong", "sheng_lv", "sheng_huang", "sheng_lan", "sheng_zi"};

// Taking the array by reference fixes its length at compile time, so a table of another size is
// refused.
const char* byColor(const char* const (&table)[BUBBLE_COLOR_COUNT], BubbleColor color) {
    const int index = static_cast<int>(color);
    return isValidBubbleColor(index) ? table[index] : "";
}
}  // namespace

BubbleOverlap* BubbleMuddySlime::createInstance() {
    BubbleMuddySlime* overlap = new BubbleMuddySlime();
    if (!overlap->init()) {
        delete overlap;
        return nullptr;
    }
    overlap->autorelease();
    return overlap;
}

const char* BubbleMuddySlime::getIdleAnimation(BubbleColor color) { return byColor(IDLE, color); }

const char* BubbleMuddySlime::getBreakAnimation(BubbleColor color) { return byColor(BREAK, color); }

bool BubbleMuddySlime::initSprite() {
    // Overlays are pooled, so the slime drawn for an earlier host has to go first.
    removeAllChildren();
    const char* idle = getIdleAnimation(host ? host->getColor() : BubbleColor::None);
    if (!*idle) return true;
    if (eng::SkeletonAnimation* slime = BubbleEffects::createSpine(BubbleEffects::SPECIAL_SKELETON, idle, true)) {
        addChild(slime);
    }
    return true;
}

void BubbleMuddySlime::explode() {
    BubbleSprite* freed = host;
    if (!freed) return;
    const char* burst = getBreakAnimation(freed->getColor());
    eng::Node* parent = getParent();
    // The slime's position is relative to its parent, so the parent converts it; this must happen
    // before onDetach takes the slime off.
    const eng::Vec2 at = parent ? parent->convertToWorldSpace(getPosition()) : getPosition();
    if (*burst) BubbleEffects::playOnce(freed->board, burst, at);
    onDetach();
}
