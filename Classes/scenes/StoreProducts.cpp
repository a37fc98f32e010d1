/*
 * Keeps the real-money packs in constant tables and ties each product to the code that delivers
 * it. install() hands the packs to the bridge with a callback each, and a purchase result comes
 * back through that callback into one of the on...Result methods. These look at the static
 * _instance pointer of the selling dialog, so the route depends on what is open when the result
 * arrives, not when the purchase began.
 */
#include "scenes/StoreProducts.h"
#include <cstdio>
#include "data/GameData.h"
#include "engine/base/Log.h"
#include "platform/BridgeRegistry.h"
#include "scenes/FirstBuyThingsDlg.h"
#include "scenes/JewelShopDialog.h"
#include "scenes/PendingGrants.h"
#include "scenes/PiggyBankDlg.h"

// The store's product identifiers of this build. A build for another store account passes its
// own prefix (-DBUBBLE_STORE_PRODUCT_PREFIX=\"...\"); the suffixes are fixed.
#ifndef BUBBLE_STORE_PRODUCT_PREFIX
#define BUBBLE_STORE_PRODUCT_PREFIX "com.vumo.bubbleshooter."
#endif

namespace {

// The row order matters: the index is the entry that install() captures, jewelPackEntry() returns
// and JewelShopDialog::onPayFinish() receives. A count raised without a new row would leave a
// default pack with an empty id, which install() would still register.
const StorePack kJewelPacks[StoreProducts::JEWEL_PACK_COUNT] = {
    {10, 0.99f, BUBBLE_STORE_PRODUCT_PREFIX "jewels10"},
    {55, 4.99f, BUBBLE_STORE_PRODUCT_PREFIX "jewels55"},
    {120, 9.99f, BUBBLE_STORE_PRODUCT_PREFIX "jewels120"},
    {480, 29.99f, BUBBLE_STORE_PRODUCT_PREFIX "jewels480"},
};
const StorePack kFirstPurchasePack = {10, 0.99f, BUBBLE_STORE_PRODUCT_PREFIX "firstpurchase"};
const StorePack kPiggyPack = {55, 2.99f, BUBBLE_STORE_PRODUCT_PREFIX "piggybank"};

void registerPack(const StorePack& pack, BridgeRegistry::PurchaseHandler handler) {
    BridgeRegistry::registerProduct(pack.productId, pack.price, static_cast<float>(pack.jewels), std::move(handler));
}

// A failed purchase reaches every store dialog that is open (there is at most one in practice).
void reportFailure() {
    // -1 marks failure because 0 already means success: it is the first jewel entry and the value
    // the other two dialogs get for a completed purchase.
    if (JewelShopDialog::_instance) JewelShopDialog::_instance->onPayFinish(-1);
    if (FirstBuyThingsDlg::_instance) FirstBuyThingsDlg::_instance->onPayFinish(-1);
    if (PiggyBankDlg::_instance) PiggyBankDlg::_instance->onBuyFinish(-1);
}

}  // namespace

const StorePack& StoreProducts::jewelPack(int entry) {
    if (entry < 0 || entry >= JEWEL_PACK_COUNT) {
        eng::log("StoreProducts: no jewel pack %d, pack 0 used", entry);
        return kJewelPacks[0];
    }
    return kJewelPacks[entry];
}

const StorePack& StoreProducts::firstPurchasePack() { return kFirstPurchasePack; }

const StorePack& StoreProducts::piggyPack() { return kPiggyPack; }

int StoreProducts::jewelPackEntry(const std::string& productId) {
    for (int entry = 0; entry < JEWEL_PACK_COUNT; ++entry) {
        // Compares the text, since the left side is a std::string; two char pointers would compare
        // addresses.
        if (productId == kJewelPacks[entry].productId) return entry;
    }
    return -1;
}

std::string StoreProducts::formatPrice(float price) {
    char text[32];
    // Rounding to cents hides the float's inexact value, so 4.99f prints as "$4.99". A longer text
    // would be cut to fit the buffer.
    std::snprintf(text, sizeof text, "$%.2f", static_cast<double>(price));
    return text;
}

void StoreProducts::install() {
    for (int entry = 0; entry < JEWEL_PACK_COUNT; ++entry) {
        // The entry is captured by value because the callback runs long after the loop variable is
        // gone.
        registerPack(kJewelPacks[entry], [entry](bool success) { onJewelPackResult(entry, success); });
    }
    registerPack(kFirstPurchasePack, [](bool success) { onFirstPurchaseResult(success); });
    registerPack(kPiggyPack, [](bool success) { onPiggyResult(success); });
    PendingGrants::settleStored();
}

void StoreProducts::onJewelPackResult(int entry, bool success) {
    if (!success) return reportFailure();
    // An open shop takes over here and the return skips plusJewel(), so the pack is not added a
    // second time. With the shop closed, entry 2 adds 120 jewels directly.
    if (JewelShopDialog::_instance) return JewelShopDialog::_instance->onPayFinish(entry);
    GameData::getInstance()->plusJewel(jewelPack(entry).jewels);
}

void StoreProducts::onFirstPurchaseResult(bool success) {
    if (!success) return reportFailure();
    if (FirstBuyThingsDlg::_instance) return FirstBuyThingsDlg::_instance->onPayFinish(0);
    GameData::getInstance()->plusJewel(kFirstPurchasePack.jewels);
}

void StoreProducts::onPiggyResult(bool success) {
    if (!success) return reportFailure();
    if (PiggyBankDlg::_instance) return PiggyBankDlg::_instance->onBuyFinish(0);
    GameData::getInstance()->plusJewel(kPiggyPack.jewels);
}
