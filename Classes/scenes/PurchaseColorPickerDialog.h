#pragma once
#include "scenes/BoosterShopDialog.h"

// Colour picker boosters for jewels: 6 for 30, 3 for 15, 1 for 5. Layout "new/Scene/booster_colorpicker_shop.csb", analytics "buy_colorpickerbooster".
class PurchaseColorPickerDialog : public BoosterShopDialog {
public:
    static const Setup SETUP;

    static PurchaseColorPickerDialog* create();
    bool init() override;

protected:
    PurchaseColorPickerDialog() = default;
};
