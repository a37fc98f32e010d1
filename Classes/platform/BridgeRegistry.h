#pragma once
#include <functional>
#include <string>

// Where the screens that consume host answers listen for them. An open dialog registers a
// handler for its reward-video placement and unregisters it when it closes; the shop
// registers each product it sells. Main thread only: VumoBridge hops a host callback to the
// main thread before it looks here. A later registration for the same placement or product
// replaces the earlier one.
class BridgeRegistry {
public:
    using RewardHandler = std::function<void(int placement)>;
    using PurchaseHandler = std::function<void(bool success)>;

    // Reward-video placements the game uses.
    static constexpr int PLACEMENT_OUT_OF_MOVES = 2;
    static constexpr int PLACEMENT_LEVEL_START = 4;
    static constexpr int PLACEMENT_LIFE_SHOP = 8;
    static constexpr int PLACEMENT_SPIN_WHEEL = 32;
    static constexpr int PLACEMENT_QUEST_FIRST = 64;  // quest i uses 64 + i
    static constexpr int QUEST_SLOTS = 3;

    static bool isKnownPlacement(int placement);

    static void registerRewardHandler(int placement, RewardHandler handler);
    static void unregisterRewardHandler(int placement);
    // price and amount are reported to the host when the purchase succeeds.
    static void registerProduct(const std::string& productId, float price, float amount, PurchaseHandler handler);
    static void unregisterProduct(const std::string& productId);
    static void clear();

    // Runs the handler of an open dialog; an unknown placement or one with no open dialog is
    // ignored with one log line. Returns whether a handler ran.
    static bool dispatchReward(int placement);

    struct Product {
        float price = 0.0f;
        float amount = 0.0f;
        PurchaseHandler handler;
    };
    // A copy of the registered product (so its handler may unregister itself while it runs),
    // or false when the id is not registered.
    static bool findProduct(const std::string& productId, Product& out);
};
