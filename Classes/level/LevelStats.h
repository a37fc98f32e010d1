#pragma once
#include <cstdint>
#include "core/BoosterType.h"
#include "core/LevelItem.h"

// The counters of one play that the level events report to analytics.
struct LevelStats {
    static constexpr int GENERATED_COUNT = 5;
    // Index in `generated` of the rainbow balls granted by the friend gauge; the other four
    // slots are reported but never counted.
    static constexpr int GENERATED_FRIEND_RAINBOW = 0;

    int32_t useMove = 0;         // moves taken
    int32_t countedTargets = 0;  // targets reached
    int32_t addMove = 0;         // moves added
    int32_t boosterUses[BOOSTER_TYPE_COUNT] = {};
    int32_t itemUses[LEVEL_ITEM_COUNT] = {};
    int32_t generated[GENERATED_COUNT] = {};
};
