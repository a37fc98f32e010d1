#pragma once

// State of the spin wheel, stored as "currentspinnerstate". The enumerator names are ours:
// 0 is the free daily spin, 1 spins for a rewarded video, 2 spins for coins (second look).
enum class SPINNERSTATE : int {
    Free = 0,
    Video = 1,
    Coins = 2,
};
