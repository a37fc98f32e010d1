#pragma once
#include <cstdint>

// The run state of the level being played, shared by the gameplay layer and the board, which
// both read it every frame. Class-wide by design: there is one level in play at a time.
class GameState {
public:
    static constexpr int32_t STARTING = 1;  // the board applies start items
    static constexpr int32_t WAITING = 2;   // the only state in which shots are accepted
    static constexpr int32_t FLYING = 3;    // a shot or a missile is flying
    static constexpr int32_t RESOLVING = 4; // explosions, falls, scrolling
    static constexpr int32_t WON = 5;

    static int32_t _state;
    // Set by the board on a win; never set on a loss.
    static bool _isEnded;
    static bool _isPaused;
    // Bonus time after a win is running; the level does not end while it is set.
    static bool _isBonusTime;

    // Back to the values before any level: state 0, every flag clear. Tests call it first.
    static void reset();

    GameState() = delete;
};
