#pragma once
#include "core/BoosterType.h"

// Hands over one prize of the spin wheel or the challenge bonus, by the reward kinds every gift
// list uses: 0..2 a BoosterType and a number of boosters, 3 coins, 4 minutes of unlimited lives.
class PrizeGrant {
public:
    static constexpr int KIND_COUNT = 5;
    static constexpr int KIND_COINS = 3;
    static constexpr int KIND_UNLIMITED_MINUTES = 4;

    // Grants `amount` of `kind`; false (one log line, nothing granted) for an unknown kind.
    // Minutes of unlimited lives are counted from the current end when lives are already
    // unlimited (and not yet over), otherwise from now. A locked booster is unlocked by its prize.
    static bool grant(int kind, int amount);
    // The picture of a kind ("" for an unknown kind).
    static const char* imageOf(int kind);
    // Adds boosters to the stock; a locked booster is unlocked holding exactly `amount`.
    static void grantBoosters(BoosterType type, int amount);
};
