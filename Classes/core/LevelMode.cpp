/*
 * Looks up the caption, target image and icon of a level mode in three parallel arrays. The
 * lookups share indexOf, which sends an unknown mode to the empty strings of entry 0.
 */
#include "core/LevelMode.h"

namespace {

constexpr const char* CAPTIONS[LEVEL_MODE_COUNT] = {
    "", "Save the buddy", "Save the buddy at the top", "Defeat the rabbit", "Beat the rabbit",
};
constexpr const char* TARGET_IMAGES[LEVEL_MODE_COUNT] = {
    "",
    "new/images/Save-the-birds.png",
    "new/images/Save-the-birds-at-the-top.png",
    "new/images/Defeat-the-chomper1.png",
    "new/images/Beat-the-weasel.png",
};
constexpr const char* ICONS[LEVEL_MODE_COUNT] = {"", "egg3", "air3", "flower3", "cat3"};

// The cast accepts numbers that no enumerator has: 4 stays 4, while 5 and -1 become 0.
int indexOf(LevelMode mode) {
    int value = static_cast<int>(mode);
    return value >= 0 && value < LEVEL_MODE_COUNT ? value : 0;
}

}  // namespace

const char* getLevelModeCaption(LevelMode mode) { return CAPTIONS[indexOf(mode)]; }
const char* getLevelModeTargetImage(LevelMode mode) { return TARGET_IMAGES[indexOf(mode)]; }
const char* getLevelModeIcon(LevelMode mode) { return ICONS[indexOf(mode)]; }
