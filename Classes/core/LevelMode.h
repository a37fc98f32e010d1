#pragma once

// The goal of a level, the "mode" of its level file.
enum class LevelMode : int {
    None = 0,
    RescueBirds = 1,
    RescueTopBirds = 2,
    DefeatChomper = 3,
    BeatWeasel = 4,
};

inline constexpr int LEVEL_MODE_COUNT = 5;

// Per-mode texts; a value outside 0..4 reads as None (""), so a bad level file cannot index
// past the tables.
const char* getLevelModeCaption(LevelMode mode);
// Image of the start dialog's target; "" for None.
const char* getLevelModeTargetImage(LevelMode mode);
// Map-button icon name; "" for None.
const char* getLevelModeIcon(LevelMode mode);
