#pragma once

// In-level boosters. The value is also the number in the stored stock key "booster" + value.
enum class BoosterType : int {
    Missile = 0,
    RainbowBall = 1,
    PickColor = 2,
};

inline constexpr int BOOSTER_TYPE_COUNT = 3;
