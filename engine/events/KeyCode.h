#pragma once

namespace eng {

// Keys the game reacts to. Back (the device's back key, Escape on a desktop) and Backspace
// keep the numbers 6 and 7 that the popups' key handling was written against.
enum class KeyCode : int {
    None = 0,
    Pause = 1,
    Enter = 2,
    Space = 3,
    Menu = 4,
    Tab = 5,
    Back = 6,
    Backspace = 7,
    Left = 8,
    Right = 9,
    Up = 10,
    Down = 11,
    // A hardware keyboard's digit key 1: the level scene's tester key (the level loses its moves).
    Digit1 = 77,
    // The world map's tester key (opens a random level).
    Tester = 140,
};

}  // namespace eng
