/*
 * A pair of integers with component-wise arithmetic and exact comparison, usable in constant
 * expressions.
 */
#pragma once
#include <cstdint>

// Column and row offsets on the board.
struct IntVec2 {
    int32_t x = 0;
    int32_t y = 0;

    constexpr IntVec2() = default;
    constexpr IntVec2(int32_t ax, int32_t ay) : x(ax), y(ay) {}

    constexpr IntVec2 operator+(const IntVec2& o) const { return {x + o.x, y + o.y}; }
    constexpr IntVec2 operator-(const IntVec2& o) const { return {x - o.x, y - o.y}; }
    constexpr bool operator==(const IntVec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const IntVec2& o) const { return !(*this == o); }

    // Only declared here, since the type is still incomplete inside its own body; the constexpr
    // definitions follow the struct.
    static const IntVec2 ZERO;
    static const IntVec2 ONE;
    static const IntVec2 MINUS_ONE;
};

// Being inline, these can sit in a header that many source files include.
inline constexpr IntVec2 IntVec2::ZERO{0, 0};
inline constexpr IntVec2 IntVec2::ONE{1, 1};
inline constexpr IntVec2 IntVec2::MINUS_ONE{-1, -1};
