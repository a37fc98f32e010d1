#pragma once
#include "scenes/BoosterShopDialog.h"

// Magic candy boosters for jewels: 6 for 36, 3 for 18, 1 for 6. Layout "new/Scene/booster_magiccandy_shop.csb", analytics "buy_magicbooster".
class PurchaseMagicCandyDialog : public BoosterShopDialog {
public:
    static const Setup SETUP;

    static PurchaseMagicCandyDialog* create();
    bool init() override;

protected:
    PurchaseMagicCandyDialog() = default;
};
