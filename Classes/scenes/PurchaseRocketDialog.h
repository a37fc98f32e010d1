#pragma once
#include "scenes/BoosterShopDialog.h"

// Rocket boosters for jewels: 6 for 52, 3 for 27, 1 for 9. Layout "new/Scene/booster_rocket_shop.csb", analytics "buy_rocketbooster".
class PurchaseRocketDialog : public BoosterShopDialog {
public:
    static const Setup SETUP;

    static PurchaseRocketDialog* create();
    bool init() override;

protected:
    PurchaseRocketDialog() = default;
};
