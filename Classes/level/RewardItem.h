#pragma once
#include <cstdint>

// One entry of a gift box or reward list. Kinds 0..2 are a BoosterType and a number of
// boosters, 3 coins, 4 minutes of unlimited lives; 5 marks an unused fox gift slot.
struct RewardItem {
    static constexpr int32_t KIND_UNUSED = 5;

    int32_t kind = KIND_UNUSED;
    int32_t state = 0;  // 0 when the box was filled
    int32_t amount = 0;
};
