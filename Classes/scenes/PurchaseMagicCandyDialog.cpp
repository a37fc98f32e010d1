/*
 * Supplies the data of the magic candy shop; the inherited initBoosterShop() builds the dialog
 * from it.
 */
#include "scenes/PurchaseMagicCandyDialog.h"

// Each pair is a count and its jewel price; 36 / 6, 18 / 3 and 6 / 1 all give 6 apiece.
const BoosterShopDialog::Setup PurchaseMagicCandyDialog::SETUP = {
    BoosterType::RainbowBall,
    "new/Scene/booster_magiccandy_shop.csb",
    "buy_magicbooster",
    "caiqiu2",
    "ingame_buyitem_title_magiccandy",
    "ingame_buyitem_explain_magiccandy",
    {{6, 36}, {3, 18}, {1, 6}},
};

PurchaseMagicCandyDialog* PurchaseMagicCandyDialog::create() {
    auto* dialog = new PurchaseMagicCandyDialog();
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool PurchaseMagicCandyDialog::init() { return initBoosterShop(SETUP); }
