/*
 * Carries a click on a jewel-priced pack to either the purchase or the jewel shop. initShop loads
 * the layout and binds the buttons; onClickBuy checks the index and the jewels and then calls the
 * derived shop's buy. initShop writes no pack prices or localized texts, so the derived shop has
 * to call showPrices and applyTexts.
 */
#include "scenes/JewelPricedShop.h"
#include "data/GameData.h"
#include "data/Localization.h"
#include "engine/base/Log.h"
#include "scenes/JewelShopDialog.h"
#include "ui/DialogKit.h"

JewelPricedShop::~JewelPricedShop() = default;

bool JewelPricedShop::initShop(const char* layout, const JewelPack* packs) {
    _layout = layout;
    _packs = packs;
    _root = initWithLayout(layout, true);
    if (!_root) return false;
    DialogKit::bindButton(DialogKit::require(_root, "btn_close", layout), [this] { close(); });
    DialogKit::setTitleOutline(DialogKit::require(_root, "lbl_title", layout));
    for (int pack = 0; pack < PACK_COUNT; ++pack) {
        eng::Node* button = DialogKit::require(_root, DialogKit::format("btn_buy%d", pack + 1), layout);
        if (button) button->setTag(pack);
        DialogKit::bindButton(button, [this, pack] { onClickBuy(pack); });
    }
    // Registered last, because a language change calls applyTexts, which may need the loaded
    // nodes.
    Localization::getInstance()->registerLocalized(this);
    return true;
}

const JewelPack& JewelPricedShop::getPack(int pack) const {
    // An index outside 0..2 yields the first pack, so the reference stays valid as long as the
    // pack table does.
    return _packs[pack >= 0 && pack < PACK_COUNT ? pack : 0];
}

bool JewelPricedShop::canAfford(int price) { return GameData::getInstance()->getJewel() > price; }

void JewelPricedShop::onClickBuy(int pack) {
    if (pack < 0 || pack >= PACK_COUNT) {
        eng::log("%s: no pack %d", _layout, pack);
        return;
    }
    if (!canAfford(_packs[pack].price)) {
        openJewelShopInstead();
        return;
    }
    buy(pack);
}

void JewelPricedShop::openJewelShopInstead() {
    // Parent and z-order are read before the close, which may take this shop off its parent.
    eng::Node* parent = getParent();
    const int z = getLocalZOrder();
    close();
    // A second tap during the close finds the jewel shop already on its way.
    if (!parent || JewelShopDialog::_instance) return;
    if (JewelShopDialog* shop = JewelShopDialog::create()) shop->show(parent, z);
}

void JewelPricedShop::showPrices() {
    for (int pack = 0; pack < PACK_COUNT; ++pack) {
        DialogKit::setText(DialogKit::require(_root, DialogKit::format("btn_buy%d/lbl_cost", pack + 1), _layout),
                           DialogKit::format("%d", _packs[pack].price));
    }
}
