#pragma once
#include "scenes/JewelPricedShop.h"

// Coins for jewels: 3000 for 9, 10500 for 30, 55000 for 150. Paid at the click; the flight
// to the coin counter only decorates. Layout "new/Scene/coin_shop.csb", analytics "coin_shop".
class CoinShopDialog : public JewelPricedShop {
public:
    static const JewelPack PACKS[PACK_COUNT];

    static CoinShopDialog* create();
    bool init() override;

protected:
    CoinShopDialog() = default;
    void buy(int pack) override;
    void applyTexts() override;
};
