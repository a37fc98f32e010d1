/*
 * Supplies the data of the colour picker shop; the inherited initBoosterShop() builds the dialog
 * from it.
 */
#include "scenes/PurchaseColorPickerDialog.h"

// Each pair is a count and its jewel price; 30 / 6, 15 / 3 and 5 / 1 all give 5 apiece.
const BoosterShopDialog::Setup PurchaseColorPickerDialog::SETUP = {
    BoosterType::PickColor,
    "new/Scene/booster_colorpicker_shop.csb",
    "buy_colorpickerbooster",
    "caiseshua2",
    "ingame_buyitem_title_colorpicker",
    "ingame_buyitem_explain_colorpicker",
    {{6, 30}, {3, 15}, {1, 5}},
};

PurchaseColorPickerDialog* PurchaseColorPickerDialog::create() {
    auto* dialog = new PurchaseColorPickerDialog();
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool PurchaseColorPickerDialog::init() { return initBoosterShop(SETUP); }
