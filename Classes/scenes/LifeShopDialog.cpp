/*
 * Sells lives for jewels or for a watched video, and sees that paid lives arrive even if their
 * animation is cut short. Each purchase first becomes a PendingGrants record whose id is kept in
 * _pending; the flight's callback settles that id, and closing or destroying the shop settles
 * whatever is still owed. An initialised shop is reachable through _instance and holds the reward
 * handler of its placement.
 */
#include "scenes/LifeShopDialog.h"
#include "data/GameData.h"
#include "platform/BridgeRegistry.h"
#include "platform/FirebaseAnalyticsHelper.h"
#include "platform/VumoBridge.h"
#include "scenes/LevelSelectScene.h"
#include "scenes/PendingGrants.h"
#include "scenes/RewardFlight.h"
#include "ui/DialogKit.h"

namespace {
constexpr const char* kLayout = "new/Scene/life_shop.csb";
}

const JewelPack LifeShopDialog::PACKS[PACK_COUNT] = {{5, 8}, {10, 14}, {15, 25}};

LifeShopDialog* LifeShopDialog::_instance = nullptr;

LifeShopDialog* LifeShopDialog::create() {
    auto* dialog = new LifeShopDialog();
    dialog->autorelease();
    return dialog;
}

bool LifeShopDialog::initWithScene(LevelSelectScene* map) {
    // A failed setup leaves before _instance and the reward handler are set, so the destructor
    // then leaves another shop's registration alone.
    if (!initShop(kLayout, PACKS)) return false;
    _map = map;
    _instance = this;
    eng::Node* video = DialogKit::require(_root, "btn_guang", kLayout);
    DialogKit::setShown(video, VumoBridge::hasRewardVideoAds());
    DialogKit::bindButton(video, [] { VumoBridge::showRewardVideoAds(BridgeRegistry::PLACEMENT_LIFE_SHOP); });
    BridgeRegistry::registerRewardHandler(BridgeRegistry::PLACEMENT_LIFE_SHOP, [this](int) { onVideoRewardLife(); });
    applyTexts();
    FirebaseAnalyticsHelper::setCurrentDialog("life_shop");
    return true;
}

// Settles once more for a shop destroyed without onClose. The map pointer is compared with the
// live map before it is used, since the map may be gone by now.
LifeShopDialog::~LifeShopDialog() {
    settleFlights();
    if (_instance == this) {
        _instance = nullptr;
        BridgeRegistry::unregisterRewardHandler(BridgeRegistry::PLACEMENT_LIFE_SHOP);
    }
    if (_map && LevelSelectScene::_instance == _map) _map->setEnergyTimeListener(nullptr);
}

void LifeShopDialog::onClose() {
    // A video that finishes after the shop has gone must find no handler.
    if (_instance == this) BridgeRegistry::unregisterRewardHandler(BridgeRegistry::PLACEMENT_LIFE_SHOP);
    // Lives still flying when the shop closes are handed over now: the flights leave with the
    // shop, the lives must not.
    settleFlights();
    JewelPricedShop::onClose();
}

void LifeShopDialog::applyTexts() {
    DialogKit::setText(DialogKit::find(_root, "lbl_title"), DialogKit::localized("lobby_lifestore_title"));
    const std::string lives = DialogKit::localized("lobby_lifestore_lives");
    for (int pack = 0; pack < PACK_COUNT; ++pack) {
        DialogKit::setText(DialogKit::require(_root, DialogKit::format("lbl_pack%d", pack + 1), kLayout),
                           DialogKit::format("%d %s", PACKS[pack].amount, lives.c_str()));
    }
}

void LifeShopDialog::buy(int pack) {
    // The lives are recorded as owed before the jewels go, so no moment leaves the player
    // with neither.
    const int grant = PendingGrants::add(PendingGrants::LIVES, PACKS[pack].amount);
    GameData::getInstance()->plusJewel(-PACKS[pack].price);
    // Pack 0 flies from "dlg/img_pack_1" with "xin2", pack 2 from "dlg/img_pack_3" with "xin4".
    flyLives(DialogKit::find(_root, DialogKit::format("dlg/img_pack_%d", pack + 1)), pack + 2, grant);
}

void LifeShopDialog::onVideoRewardLife() {
    const int grant = PendingGrants::add(PendingGrants::LIVES, VIDEO_LIVES);
    flyLives(DialogKit::find(_root, "btn_guang"), 2, grant);
}

void LifeShopDialog::flyLives(eng::Node* source, int animIndex, int grant) {
    _pending.push_back(grant);
    // The callback captures the grant id and not the dialog, so it touches no member.
    RewardFlight::start(this, source, RewardFlight::energyCounter(),
                        {DialogKit::format("xin%d", animIndex), "xin1_jinzhi", "xin1_suofang"},
                        [grant] { PendingGrants::settle(grant); });
}

// Ids stay in _pending after their flight has landed; settling one again pays nothing, because
// PendingGrants forgets an id once it is paid.
void LifeShopDialog::settleFlights() {
    for (int grant : _pending) PendingGrants::settle(grant);
    _pending.clear();
}
