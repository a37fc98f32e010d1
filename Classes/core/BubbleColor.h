#pragma once
#include <cstdint>

// Bubble colours. Per-colour counters everywhere are arrays of BUBBLE_COLOR_COUNT entries
// indexed by this value, None (0) included.
enum class BubbleColor : int16_t {
    None = 0,
    Red = 1,
    Green = 2,
    Yellow = 3,
    Blue = 4,
    Purple = 5,
};

inline constexpr int BUBBLE_COLOR_COUNT = 6;

// True for the values 0..5 that may index a per-colour array.
constexpr bool isValidBubbleColor(int value) { return value >= 0 && value < BUBBLE_COLOR_COUNT; }
