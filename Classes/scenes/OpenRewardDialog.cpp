/*
 * Shows a box of up to five rewards and pays them all on one claim. initWithRewards copies the
 * entries into _items and fills one layout slot for each; onClaim passes the copies to grant,
 * which picks the player-data call by reward kind, and then closes the dialog. grant and
 * imageForKind are static and need no open dialog.
 */
#include "scenes/OpenRewardDialog.h"
#include <algorithm>
#include "core/BoosterType.h"
#include "data/GameData.h"
#include "engine/ui/ImageView.h"
#include "scenes/FirstBuyThingsDlg.h"
#include "scenes/LevelSelectScene.h"
#include "ui/DialogKit.h"

namespace {
constexpr const char* kLayout = "new/Scene/OpenRewardDlg.csb";
constexpr int kKindCoins = 3;
constexpr int kKindUnlimitedMinutes = 4;
constexpr int kSecondsPerMinute = 60;
}  // namespace

OpenRewardDialog* OpenRewardDialog::create() {
    auto* dialog = new OpenRewardDialog();
    dialog->autorelease();
    return dialog;
}

const char* OpenRewardDialog::imageForKind(int kind) {
    static const char* const images[] = {"new/img/daoju_huojian2.png", "new/img/daoju_caiqiu.png",
                                         "new/img/daoju_shuazi1.png", "new/images/jinb_1.png",
                                         "new/images/dawuxian.png"};
    // The table is indexed by kind and its last entry is kind 4, so a new kind needs both a
    // picture here and a higher bound.
    return kind >= 0 && kind <= kKindUnlimitedMinutes ? images[kind] : "";
}

bool OpenRewardDialog::initWithRewards(int count, const RewardItem* items) {
    // The box must be claimed: the back key does not close it.
    _root = initWithLayout(kLayout, false);
    if (!_root) return false;
    DialogKit::setTitleOutline(DialogKit::find(_root, "lbl_title"));
    // A count of 7 becomes 5 and -1 becomes 0; a null array counts as no rewards whatever `count`
    // says.
    _count = items ? std::clamp(count, 0, MAX_GIFTS) : 0;
    eng::Node* slots[MAX_GIFTS] = {};
    for (int i = 0; i < MAX_GIFTS; ++i) {
        eng::Node* gift = DialogKit::require(_root, DialogKit::format("gift%d", i + 1), kLayout);
        slots[i] = gift;
        DialogKit::setShown(gift, i < _count);
        if (i >= _count) continue;
        _items[i] = items[i];
        if (auto* image = DialogKit::findAs<eng::ui::ImageView>(gift, "img")) image->loadTexture(imageForKind(items[i].kind));
        DialogKit::setText(DialogKit::find(gift, "count"), DialogKit::format("%d", items[i].amount));
    }
    DialogKit::centreShown(slots, MAX_GIFTS, _count);
    DialogKit::bindButton(DialogKit::require(_root, "btn_claim", kLayout), [this] { onClaim(); });
    return true;
}

void OpenRewardDialog::onClaim() {
    if (_claimed) return;
    // Set before anything is granted, so a second press finds it set and returns.
    _claimed = true;
    for (int i = 0; i < _count; ++i) grant(_items[i]);
    close();
}

void OpenRewardDialog::grant(const RewardItem& item) {
    GameData* data = GameData::getInstance();
    if (item.kind >= 0 && item.kind < BOOSTER_TYPE_COUNT) {
        data->plusBoosterCount(static_cast<BoosterType>(item.kind), item.amount, true);
    } else if (item.kind == kKindCoins) {
        data->plusCoin(item.amount);
    } else if (item.kind == kKindUnlimitedMinutes) {
        // Amounts of this kind are minutes, while the call takes seconds: 30 becomes 1800. The
        // live map, if there is one, is then refreshed to show the new lives state. A kind outside
        // 0..4 matches no branch and grants nothing.
        FirstBuyThingsDlg::grantUnlimitedLives(item.amount * kSecondsPerMinute);
        if (LevelSelectScene::_instance) LevelSelectScene::_instance->refresh(false);
    }
}
