/*
 * Builds a booster shop from a Setup record: initBoosterShop() loads the layout and fills in
 * prices, picture and texts, and buy() trades jewels for boosters using the same record.
 */
#include "scenes/BoosterShopDialog.h"
#include "cache/spine/Spine.h"
#include "data/GameData.h"
#include "platform/FirebaseAnalyticsHelper.h"
#include "ui/DialogKit.h"

bool BoosterShopDialog::initBoosterShop(const Setup& setup) {
    // Only the pointer is kept, and buy() and applyTexts() read through it later, so the Setup
    // must outlive the dialog.
    _setup = &setup;
    if (!initShop(setup.layout, setup.packs)) return false;
    showPrices();
    if (eng::Node* holder = DialogKit::require(_root, "spine", setup.layout)) {
        // A skeleton that cannot be created leaves the holder empty, and the shop still opens.
        if (eng::SkeletonAnimation* show = Spine::create("zhidaojiemian")) {
            show->setAnimation(0, setup.animation, true);
            holder->addChild(show);
        }
    }
    applyTexts();
    FirebaseAnalyticsHelper::setCurrentDialog(setup.dialogName);
    return true;
}

void BoosterShopDialog::applyTexts() {
    DialogKit::setText(DialogKit::find(_root, "lbl_title"), DialogKit::localized(_setup->titleKey));
    DialogKit::setText(DialogKit::require(_root, "lbl_pack1", _layout),
                       DialogKit::localizedFormat("ingame_buyitem_items", _setup->packs[0].amount));
    DialogKit::setText(DialogKit::require(_root, "lbl_pack2", _layout),
                       DialogKit::localizedFormat("ingame_buyitem_items", _setup->packs[1].amount));
    // The third pack is a single booster, so its text has no amount to fill in.
    DialogKit::setText(DialogKit::require(_root, "lbl_pack3", _layout), DialogKit::localized("ingame_buyitem_anitem"));
    // The explanation goes under the picture, in the layout's "lbl_explain".
    DialogKit::setText(DialogKit::find(_root, "lbl_explain"), DialogKit::localized(_setup->explainKey));
}

void BoosterShopDialog::buy(int pack) {
    GameData* data = GameData::getInstance();
    // The price goes in negated: a pack priced 9 adds -9 jewels.
    data->plusJewel(-_setup->packs[pack].price);
    // A locked booster takes nothing: the player data refuses it.
    data->plusBoosterCount(_setup->type, _setup->packs[pack].amount, true);
}
