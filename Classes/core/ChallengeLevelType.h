#pragma once

// Length of a challenge cycle, stored as "challengeleveltype"; flipped as 1 - current value.
// The enumerator names are ours and say how many levels the cycle has.
enum class ChallengeLevelType : int {
    ThreeLevels = 0,
    FiveLevels = 1,
};

// Levels in a cycle of the given type value; 0 for a value that is no ChallengeLevelType.
constexpr int challengeLevelCount(int type) { return type == 0 ? 3 : (type == 1 ? 5 : 0); }
