#pragma once

// Items chosen before a level. The value is also the number in the stored key
// "uselevelitem" + value. VideoItem switches on one of the first three at random.
enum class LevelItem : int {
    LongAim = 0,
    Thunder = 1,
    ExtraMoves = 2,
    VideoItem = 3,
};

inline constexpr int LEVEL_ITEM_COUNT = 4;
