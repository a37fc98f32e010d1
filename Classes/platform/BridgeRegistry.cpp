/*
 * Keeps two tables, reward handlers by placement and products by id, that connect host answers to
 * the screens waiting for them. Rewards are run from here, while a product is only looked up and
 * its handler left to the caller. Nothing is locked, so all calls must stay on one thread.
 */
#include "platform/BridgeRegistry.h"
#include <map>
#include "engine/base/Log.h"

namespace {

// A local static is built on first use, so registering works even during static initialization of
// another source file.
std::map<int, BridgeRegistry::RewardHandler>& rewardHandlers() {
    static std::map<int, BridgeRegistry::RewardHandler> handlers;
    return handlers;
}

std::map<std::string, BridgeRegistry::Product>& products() {
    static std::map<std::string, BridgeRegistry::Product> registered;
    return registered;
}

}  // namespace

bool BridgeRegistry::isKnownPlacement(int placement) {
    switch (placement) {
        case PLACEMENT_OUT_OF_MOVES:
        case PLACEMENT_LEVEL_START:
        case PLACEMENT_LIFE_SHOP:
        case PLACEMENT_SPIN_WHEEL:
            return true;
        default:
            // Quest slots cover 64, 65 and 66; 67 is already unknown.
            return placement >= PLACEMENT_QUEST_FIRST && placement < PLACEMENT_QUEST_FIRST + QUEST_SLOTS;
    }
}

// The placement is not checked here, but a handler under an unknown number is never reached by
// dispatchReward().
void BridgeRegistry::registerRewardHandler(int placement, RewardHandler handler) {
    rewardHandlers()[placement] = std::move(handler);
}

void BridgeRegistry::unregisterRewardHandler(int placement) { rewardHandlers().erase(placement); }

void BridgeRegistry::registerProduct(const std::string& productId, float price, float amount,
                                     PurchaseHandler handler) {
    products()[productId] = Product{price, amount, std::move(handler)};
}

void BridgeRegistry::unregisterProduct(const std::string& productId) { products().erase(productId); }

void BridgeRegistry::clear() {
    rewardHandlers().clear();
    products().clear();
}

bool BridgeRegistry::dispatchReward(int placement) {
    if (!isKnownPlacement(placement)) {
        eng::log("reward video: unknown placement %d ignored", placement);
        return false;
    }
    auto found = rewardHandlers().find(placement);
    // An empty std::function can be registered, and calling it would throw, so it counts as no
    // handler.
    if (found == rewardHandlers().end() || !found->second) {
        eng::log("reward video: no open dialog for placement %d, reward ignored", placement);
        return false;
    }
    // A copy: the handler typically closes its dialog, which unregisters it.
    RewardHandler handler = found->second;
    handler(placement);
    return true;
}

// When the id is missing, out keeps its previous contents.
bool BridgeRegistry::findProduct(const std::string& productId, Product& out) {
    auto found = products().find(productId);
    if (found == products().end()) return false;
    out = found->second;
    return true;
}
