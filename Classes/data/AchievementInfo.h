#pragma once

// One quest kind. The target of a new quest is drawn from [targetMin, targetMax); the kind is
// offered only once the top level has reached `level`. An immediate kind refills its slot at
// once when its gift is collected; the others make the slot wait.
struct AchievementInfo {
    int id = 0;
    int level = 0;
    const char* text = "";  // shown through snprintf with the target as its one argument
    int targetMin = 0;
    int targetMax = 0;
    const char* icon = "";
    bool immediate = false;
    float difficulty = 0.0f;  // per unit of target
};

inline constexpr int ACHIEVEMENT_KIND_COUNT = 9;

// Entry 0 is the empty kind (no quest); entries 1..9 are the quest kinds by id.
extern const AchievementInfo gAchievemntInfos[ACHIEVEMENT_KIND_COUNT + 1];
