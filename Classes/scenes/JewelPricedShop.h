#pragma once
#include "data/ILocalized.h"
#include "ui/Popup.h"

// A pack sold for jewels: `amount` goods for `price` jewels.
struct JewelPack {
    int amount = 0;
    int price = 0;
};

// What the coin, lives and booster shops share: the layout, the title, the three packs with
// their "btn_buy%d" buttons (tag = pack index 0..2), and the jewel check of every purchase.
class JewelPricedShop : public Popup, public ILocalized {
public:
    static constexpr int PACK_COUNT = 3;

    ~JewelPricedShop() override;

    // A click on pack `pack` (0..2): the purchase when the jewels allow, else the jewel shop.
    void onClickBuy(int pack);
    // The player must hold more jewels than the price; exactly the price is not enough.
    static bool canAfford(int price);
    // Closes this shop and opens a JewelShopDialog on its parent at its z-order.
    void openJewelShopInstead();

    void onLanguageChanged() override { applyTexts(); }

    const JewelPack& getPack(int pack) const;
    eng::Node* getRoot() const { return _root; }

protected:
    JewelPricedShop() = default;
    // Mask, layout, back key, close button, title outline, buy buttons, language listener.
    bool initShop(const char* layout, const JewelPack* packs);
    // The pack is paid for (the jewels check passed); the shop takes its price and delivers.
    virtual void buy(int pack) = 0;
    // Puts the texts in the current language.
    virtual void applyTexts() = 0;
    // Shows each pack's price on "btn_buy%d"/"lbl_cost".
    void showPrices();

    const char* _layout = "";
    eng::Node* _root = nullptr;
    const JewelPack* _packs = nullptr;
};
