#pragma once

// Why a bubble leaves the board; selects the death animation, the score and what an overlay does.
enum class ExplosionReason : int {
    Match = 0,
    Blast = 1,
    Drop = 2,
    Missile = 3,
    Rainbow = 4,
};
