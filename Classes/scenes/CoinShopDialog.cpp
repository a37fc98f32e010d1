/*
 * Sells three packs of coins for jewels. init() loads the layout and fills in prices and texts
 * from PACKS, and buy() charges and pays from the same table, so the labels and the amounts paid
 * cannot differ.
 */
#include "scenes/CoinShopDialog.h"
#include "cache/SoundManager.h"
#include "data/GameData.h"
#include "platform/FirebaseAnalyticsHelper.h"
#include "scenes/RewardFlight.h"
#include "ui/DialogKit.h"

namespace {
constexpr const char* kLayout = "new/Scene/coin_shop.csb";
}

const JewelPack CoinShopDialog::PACKS[PACK_COUNT] = {{3000, 9}, {10500, 30}, {55000, 150}};

// A dialog that fails to initialise is deleted here and null returned; otherwise autorelease hands
// its lifetime to the engine, so callers must not delete it.
CoinShopDialog* CoinShopDialog::create() {
    auto* dialog = new CoinShopDialog();
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool CoinShopDialog::init() {
    if (!initShop(kLayout, PACKS)) return false;
    showPrices();
    applyTexts();
    FirebaseAnalyticsHelper::setCurrentDialog("coin_shop");
    return true;
}

void CoinShopDialog::applyTexts() {
    DialogKit::setText(DialogKit::find(_root, "lbl_title"), DialogKit::localized("lobby_coinstore_title"));
    const std::string coins = DialogKit::localized("lobby_coinstore_coins");
    for (int pack = 0; pack < PACK_COUNT; ++pack) {
        // Packs count from 0 but layout names from 1: pack 0 fills "lbl_pack1".
        DialogKit::setText(DialogKit::require(_root, DialogKit::format("lbl_pack%d", pack + 1), kLayout),
                           DialogKit::format("%d %s", PACKS[pack].amount, coins.c_str()));
    }
    DialogKit::setText(DialogKit::find(_root, "lbl_text1"), DialogKit::localized("lobby_coinstore_explain_title"));
    DialogKit::setText(DialogKit::find(_root, "lbl_text2"), DialogKit::localized("lobby_coinstore_explain_content"));
}

void CoinShopDialog::buy(int pack) {
    SoundManager::getInstance()->playSound(SoundManager::Diaoluo);
    // The names are offset differently: pack 0 flies from "img_pack_1" with "jinbi2", because
    // "jinbi1" is the prefix of the two names shared by all packs.
    RewardFlight::start(this, DialogKit::find(_root, DialogKit::format("dlg/img_pack_%d", pack + 1)),
                        RewardFlight::coinCounter(),
                        {DialogKit::format("jinbi%d", pack + 2), "jinbi1_jinzhi", "jinbi1_suofang"}, nullptr);
    // Paid at the click: the flight only decorates.
    GameData* data = GameData::getInstance();
    data->plusJewel(-PACKS[pack].price);
    data->plusCoin(PACKS[pack].amount);
}
