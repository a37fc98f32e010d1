#pragma once

// The three gift-box flag sets stored as "receivebox" + value. The enumerator names are ours:
// the boxes are only ever addressed by number.
enum class BoxType : int {
    Box0 = 0,
    Box1 = 1,
    Box2 = 2,
};

inline constexpr int BOX_TYPE_COUNT = 3;
