#pragma once
#include <cstdint>
#include "core/BubbleColor.h"

// One weighted colour choice of a level's cannon or random list, 32 bits: bits 0..15 the
// colour, bits 16..31 the weight in percent (0..100).
struct BubblePro {
    BubbleColor color = BubbleColor::None;
    int16_t weight = 0;
};

static_assert(sizeof(BubblePro) == 4, "a weighted colour is one 32-bit value");
