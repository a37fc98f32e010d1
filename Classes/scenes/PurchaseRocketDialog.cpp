/*
 * Supplies the data of the rocket shop; the inherited initBoosterShop() builds the dialog from it.
 */
#include "scenes/PurchaseRocketDialog.h"

// Pairs of count and jewel price: three cost 9 each, six cost 52 instead of 54.
const BoosterShopDialog::Setup PurchaseRocketDialog::SETUP = {
    BoosterType::Missile,
    "new/Scene/booster_rocket_shop.csb",
    "buy_rocketbooster",
    "huojian2",
    "ingame_buyitem_title_rocket",
    "ingame_buyitem_explain_rocket",
    {{6, 52}, {3, 27}, {1, 9}},
};

PurchaseRocketDialog* PurchaseRocketDialog::create() {
    auto* dialog = new PurchaseRocketDialog();
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool PurchaseRocketDialog::init() { return initBoosterShop(SETUP); }
