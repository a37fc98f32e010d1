/*
 * Sells jewel packs through the platform's store and pays them by way of recorded grants.
 * onClickBuy only asks; onPayFinish records the jewels as a pending grant and starts a flight,
 * whose callback settles the grant. Closing or destroying the dialog settles what is still
 * pending, so the payment does not depend on the animation finishing. _instance marks the shop
 * that can take results and is cleared on close, before the object itself is gone.
 */
#include "scenes/JewelShopDialog.h"
#include "cache/SoundManager.h"
#include "data/Localization.h"
#include "engine/base/Log.h"
#include "platform/FirebaseAnalyticsHelper.h"
#include "platform/VumoBridge.h"
#include "scenes/PendingGrants.h"
#include "scenes/RewardFlight.h"
#include "scenes/StoreProducts.h"
#include "ui/DialogKit.h"

namespace {
constexpr const char* kLayout = "new/Scene/jewel_shop.csb";

// Entries count from 0 and layout names from 1: entry 0 with "btn_buy" gives "pack1/btn_buy".
std::string packPath(int entry, const char* child) { return DialogKit::format("pack%d/%s", entry + 1, child); }
}  // namespace

JewelShopDialog* JewelShopDialog::_instance = nullptr;

JewelShopDialog* JewelShopDialog::create() {
    auto* dialog = new JewelShopDialog();
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool JewelShopDialog::init() {
    _root = initWithLayout(kLayout, true);
    if (!_root) return false;
    _instance = this;
    DialogKit::bindButton(DialogKit::require(_root, "btn_close", kLayout), [this] { close(); });
    DialogKit::setTitleOutline(DialogKit::require(_root, "lbl_title", kLayout));
    for (int entry = 0; entry < StoreProducts::JEWEL_PACK_COUNT; ++entry) {
        eng::Node* button = DialogKit::require(_root, packPath(entry, "btn_buy"), kLayout);
        if (button) button->setTag(entry);
        DialogKit::bindButton(button, [this, entry] { onClickBuy(entry); });
        DialogKit::setText(DialogKit::require(_root, packPath(entry, "btn_buy/lbl_cost"), kLayout),
                           StoreProducts::formatPrice(StoreProducts::jewelPack(entry).price));
    }
    Localization::getInstance()->registerLocalized(this);
    // The pack labels hold translated words, so they are filled here once and again at each
    // language change.
    applyTexts();
    FirebaseAnalyticsHelper::setCurrentDialog("jewel_shop");
    return true;
}

JewelShopDialog::~JewelShopDialog() {
    // Covers a dialog destroyed without a close; after a normal close the list is already empty.
    settleFlights();
    if (_instance == this) _instance = nullptr;
}

void JewelShopDialog::onClose() {
    // Jewels still flying are handed over with the close: the flights leave with the dialog.
    settleFlights();
    // Closed, the shop no longer takes purchase results; a late success pays its jewels at once.
    if (_instance == this) _instance = nullptr;
    Popup::onClose();
}

void JewelShopDialog::applyTexts() {
    DialogKit::setText(DialogKit::find(_root, "lbl_title"), DialogKit::localized("lobby_jewelstore_title"));
    const std::string jewels = DialogKit::localized("lobby_jewelstore_jewels");
    for (int entry = 0; entry < StoreProducts::JEWEL_PACK_COUNT; ++entry) {
        DialogKit::setText(DialogKit::require(_root, packPath(entry, "lbl_pack"), kLayout),
                           DialogKit::format("%d %s", StoreProducts::jewelPack(entry).jewels, jewels.c_str()));
    }
}

void JewelShopDialog::onClickBuy(int entry) {
    if (entry < 0 || entry >= StoreProducts::JEWEL_PACK_COUNT) {
        eng::log("JewelShopDialog: no pack %d", entry);
        return;
    }
    VumoBridge::buyProduct(StoreProducts::jewelPack(entry).productId);
}

void JewelShopDialog::onPayFinish(int entry) {
    // Nothing was disabled at the click, so a failed purchase needs no clean-up.
    if (entry < 0) return;
    if (entry >= StoreProducts::JEWEL_PACK_COUNT) {
        eng::log("JewelShopDialog: paid for an unknown pack %d, ignored", entry);
        return;
    }
    // Owed from this moment, so the jewels survive the dialog closing or the game stopping
    // before the flights land.
    const int grant = PendingGrants::add(PendingGrants::JEWELS, StoreProducts::jewelPack(entry).jewels);
    // Several packs can be in flight at once, each with its own grant id.
    _pending.push_back(grant);
    SoundManager::getInstance()->playSound(SoundManager::Diaoluo);
    // The callback captures the grant id and not the dialog, so it touches no member of a shop
    // that may be gone.
    RewardFlight::start(this, DialogKit::find(_root, packPath(entry, "img_pack")), RewardFlight::jewelCounter(),
                        {DialogKit::format("zuan%d", entry + 1), "zuan1_jinzhi", "zuan1_suofang"},
                        [grant] { PendingGrants::settle(grant); });
}

void JewelShopDialog::settleFlights() {
    // A landed flight does not take its id off the list, so an id can be settled here a second
    // time; this relies on a repeated settle paying nothing more.
    for (int grant : _pending) PendingGrants::settle(grant);
    _pending.clear();
}
