#pragma once
#include <string>

// One pack sold for real money through the host's store.
struct StorePack {
    int jewels = 0;
    float price = 0.0f;     // US dollars
    const char* productId = "";
};

// The store packs and their product identifiers (set for each build in StoreProducts.cpp, the
// one place they are written), and the routing of the host's purchase results: a success goes
// to the open dialog that sold the product, or with none open the pack's jewels are added at
// once; a failure goes to whichever store dialog is open.
class StoreProducts {
public:
    static constexpr int JEWEL_PACK_COUNT = 4;

    // shopCoinList: 10/55/120/480 jewels; an entry outside 0..3 reads as entry 0.
    static const StorePack& jewelPack(int entry);
    // shopOneTimeCoinList[0]: the first-purchase pack.
    static const StorePack& firstPurchasePack();
    // ShopCoinPiggyBankList[0]: the piggy bank.
    static const StorePack& piggyPack();
    // The entry of a jewel pack's product id, or -1.
    static int jewelPackEntry(const std::string& productId);

    // "$%.2f".
    static std::string formatPrice(float price);

    // Registers every product with the bridge so each purchase result finds its handler, and
    // settles goods left pending by a run that ended mid-animation. Called once at start-up;
    // calling it again changes nothing.
    static void install();

    // The handlers the bridge calls on the main thread.
    static void onJewelPackResult(int entry, bool success);
    static void onFirstPurchaseResult(bool success);
    static void onPiggyResult(bool success);
};
