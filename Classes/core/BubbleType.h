#pragma once
#include <cstdint>

// The kind of behaviour of a bubble. The numbers appear in level files ("type" digits of a map
// code) and map one-to-one onto bubble classes; 20..22 are overlays, 24..26 never come from a
// level file. Stored as a signed 16-bit value inside a BubbleKind.
enum class BubbleType : int16_t {
    None = 0,
    Simple = 1,
    Chameleon = 2,
    WhiteChick = 3,
    WhiteBossSmall = 4,
    WhiteBossMedium = 5,
    WhiteBossLarge = 6,
    Fox = 7,
    SpiderWhite = 8,
    Rock = 9,
    Rainbow = 10,
    Frog = 11,
    Waterwheel = 12,
    Missile = 13,
    Bomb = 14,
    Mud = 15,
    Bonus = 16,
    BombSnail = 17,
    MysteryBox = 18,
    Tornado = 19,
    Straw = 20,
    Snail = 21,
    MuddySlime = 22,
    Feather = 23,
    BossChild = 24,
    BoosterRainbow = 25,
    FriendRainbow = 26,
};

// Highest type value that makes a bubble; anything above (or below 1) makes none.
inline constexpr int BUBBLE_TYPE_MAX = 26;
