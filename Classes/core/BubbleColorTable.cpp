/*
 * Maps a bubble colour to its image, animation and tint through three parallel arrays. The getters
 * index them through indexOf, so a value that is no colour lands on entry 0.
 */
#include "core/BubbleColorTable.h"

namespace {

// Order follows the BubbleColor values; with an entry missing, the last pointer would be null.
constexpr const char* IMAGES[BUBBLE_COLOR_COUNT] = {
    "", "bubbles/hong.png", "bubbles/lv.png", "bubbles/huang.png", "bubbles/lan.png", "bubbles/zi.png",
};
constexpr const char* CHAMELEON_ANIMATIONS[BUBBLE_COLOR_COUNT] = {
    "", "bianselong_hong", "bianselong_lv", "bianselong_huang", "bianselong_lan", "bianselong_zi",
};
constexpr eng::Color3B TINTS[BUBBLE_COLOR_COUNT] = {
    {255, 255, 255}, {255, 138, 122}, {0, 255, 64}, {255, 255, 0}, {0, 210, 255}, {255, 0, 255},
};

// 3 stays 3, while 7 or -1 becomes 0.
int indexOf(BubbleColor color) {
    int value = static_cast<int>(color);
    return isValidBubbleColor(value) ? value : 0;
}

}  // namespace

const char* BubbleColorTable::getImage(BubbleColor color) { return IMAGES[indexOf(color)]; }

const char* BubbleColorTable::getChameleonAnimation(BubbleColor color) {
    return CHAMELEON_ANIMATIONS[indexOf(color)];
}

eng::Color3B BubbleColorTable::getTint(BubbleColor color) { return TINTS[indexOf(color)]; }
