/*
 * Holds the fixed table of quest kinds that AchievementManager draws from and AchievementTask
 * reads. A row's position must equal its id, because both index the table with it. Row 0 has the
 * range 0 to 0, so a quest made from it gets target 0 and counts as invalid.
 */
#include "data/AchievementInfo.h"

namespace {
// Multiplied by the target in getDifficulty(): a target of 5 gives 3.0.
constexpr float kDifficulty = 0.6f;
}

// The leading and trailing spaces are part of the texts: the quest dialog shows them as they are.
const AchievementInfo gAchievemntInfos[ACHIEVEMENT_KIND_COUNT + 1] = {
    {0, 0, "", 0, 0, "", false, 0.0f},
    {1, 1, "Get the higher scores.", 2, 6, "new/images/jinb_1.png", true, kDifficulty},
    {2, 1, "     Get Stars.     ", 6, 18, "new/images/xiaoxingxing.png", true, kDifficulty},
    {3, 1, "     Rescue the buddies.", 15, 27, "new/ui/target_1.png", false, kDifficulty},
    {4, 1, "Rescue buddies from the top.", 10, 27, "new/ui/target_2.png", false, kDifficulty},
    {5, 25, "  Defeat the chomper.", 14, 27, "new/ui/target_3.png", false, kDifficulty},
    {6, 35, "  Beat the weasels.", 18, 27, "new/ui/target_4.png", false, kDifficulty},
    {7, 5, "  Use the missle.", 7, 20, "new/img/daoju_huojian2.png", false, kDifficulty},
    {8, 10, "  Use the Bomb.", 7, 20, "new/img/daoju_caiqiu.png", false, kDifficulty},
    {9, 35, "  Use the PickColor.", 7, 20, "new/img/daoju_shuazi1.png", false, kDifficulty},
};
