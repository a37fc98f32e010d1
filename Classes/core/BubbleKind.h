#pragma once
#include <cstdint>
#include "core/BubbleColor.h"
#include "core/BubbleType.h"

// Type and colour of a bubble packed in 32 bits, passed by value: bits 0..15 the BubbleType,
// bits 16..31 the BubbleColor, both read as signed 16-bit. The packed number is
// colour * 65536 + type. A kind with colour None asks the receiving bubble to pick its colour.
struct BubbleKind {
    uint32_t value = 0;

    constexpr BubbleKind() = default;
    constexpr explicit BubbleKind(uint32_t packed) : value(packed) {}
    constexpr BubbleKind(BubbleType type, BubbleColor color)
        : value((static_cast<uint32_t>(static_cast<uint16_t>(color)) << 16) |
                static_cast<uint16_t>(type)) {}

    constexpr BubbleType type() const { return static_cast<BubbleType>(static_cast<int16_t>(value & 0xFFFFu)); }
    constexpr BubbleColor color() const { return static_cast<BubbleColor>(static_cast<int16_t>(value >> 16)); }
    constexpr BubbleKind withColor(BubbleColor color) const { return BubbleKind(type(), color); }

    constexpr bool operator==(const BubbleKind& other) const { return value == other.value; }
    constexpr bool operator!=(const BubbleKind& other) const { return value != other.value; }
};

static_assert(sizeof(BubbleKind) == 4, "a kind is one 32-bit value");
