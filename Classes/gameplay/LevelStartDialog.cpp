/*
 * Opens a level with its goal, its stars and the start items the player can buy. Coins are taken
 * as soon as an item is ticked, and the choice is stored in the level's startItems. The play
 * button keeps those choices, while any other close refunds paid items and clears them all. A
 * rewarded video gives one sold item for free, and its button is disabled so that later refunds
 * skip it. The video handler reaches the newest dialog through the static _instance, so the order
 * of registering and clearing matters.
 */
#include "gameplay/LevelStartDialog.h"
#include "core/LevelMode.h"
#include "core/Math.h"
#include "core/MovieType.h"
#include "data/GameData.h"
#include "engine/base/Log.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Widget.h"
#include "level/Level.h"
#include "platform/BridgeRegistry.h"
#include "platform/FirebaseAnalyticsHelper.h"
#include "platform/VumoBridge.h"
#include "scenes/CoinShopDialog.h"
#include "ui/DialogKit.h"

namespace {

constexpr const char* kLayout = "new/Scene/LevelStartDlg.csb";

void showImage(eng::Node* node, const std::string& image) {
    auto* view = dynamic_cast<eng::ui::ImageView*>(node);
    if (!view) return;
    // Mode 0 has no goal picture: the image stays empty rather than a missing picture's box.
    view->setVisible(!image.empty());
    if (!image.empty()) view->loadTexture(image);
}

// A missing node or one that is no widget counts as disabled, so its item is never refunded.
bool isEnabled(eng::Node* node) {
    auto* widget = dynamic_cast<eng::ui::Widget*>(node);
    return widget && widget->isEnabled();
}

}  // namespace

// Indexed like the item buttons. The last button has no price, because it plays a video.
const int LevelStartDialog::ITEM_PRICES[SOLD_ITEM_COUNT] = {1000, 2000, 1500};
LevelStartDialog* LevelStartDialog::_instance = nullptr;

LevelStartDialog* LevelStartDialog::create() {
    auto* dialog = new LevelStartDialog();
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool LevelStartDialog::init() {
    if (!initDialog(kLayout, true)) return false;
    // The handler looks up _instance when the reward arrives and captures no dialog, so a reward
    // that comes after the dialog is gone does nothing.
    BridgeRegistry::registerRewardHandler(VIDEO_PLACEMENT, [](int) {
        if (_instance) _instance->onVideoRewardFreeBooster();
    });
    _videoRegistered = true;
    _instance = this;
    return true;
}

LevelStartDialog::~LevelStartDialog() {
    // Must come before _instance is cleared, because unregisterVideoHandler compares _instance
    // with this dialog to see whether it still owns the placement.
    unregisterVideoHandler();
    if (_instance == this) _instance = nullptr;
}

void LevelStartDialog::unregisterVideoHandler() {
    if (!_videoRegistered) return;
    _videoRegistered = false;
    // A newer start dialog owns the placement now; leave its handler alone.
    if (_instance == this) BridgeRegistry::unregisterRewardHandler(VIDEO_PLACEMENT);
}

bool LevelStartDialog::initWithLevel(Level* level) {
    if (!level) {
        eng::log("LevelStartDialog: no level");
        return false;
    }
    _level = level;
    GameData* data = GameData::getInstance();
    // Outside the streak period an old streak must not carry into this level.
    if (!data->isWinStreakPeriodNow()) data->clearCurWinStreak();

    DialogKit::setShown(require("lbl_streak"), false);
    bindAction(require("btn_close"), [this] { close(); });

    eng::Node* title = require("lbl_title");
    DialogKit::setText(title, DialogKit::format("      Level %4d", level->levelNumber));
    DialogKit::setTitleOutline(title);

    showImage(require("target_img"), getLevelModeTargetImage(level->mode));
    showImage(require("show_img"),
              DialogKit::format("new/images/%d.png", static_cast<int>(level->mode)));

    const int stars = data->getLevelStar(level->levelNumber);
    for (int k = 1; k <= GameData::MAX_LEVEL_STARS; ++k) {
        // With 2 stars, star1_1 and star2_1 are shown and the later ones hidden.
        DialogKit::setShown(require(DialogKit::format("star%d_1", k)), stars >= k);
    }

    for (int i = 0; i < ITEM_BUTTON_COUNT; ++i) bindItem(i);
    // Only in this case does the video button depend on an ad being ready. Otherwise it keeps the
    // state the layout gave it.
    if (data->getIsMovieWatch(level->levelNumber, MovieType::Prop)) {
        DialogKit::setEnabled(_items[ITEM_BUTTON_COUNT - 1], VumoBridge::hasRewardVideoAds());
    }

    // The results are not used. The calls only log a line when the layout lacks these nodes.
    require("img_bubble");
    require("img_bubble_target");
    DialogKit::setText(require("lbl_bubble_count"),
                       DialogKit::format("X %d =>", level->friendTarget));

    FirebaseAnalyticsHelper::setCurrentDialog("level_start");
    return true;
}

void LevelStartDialog::bindItem(int index) {
    eng::Node* button = require(DialogKit::format("item%d", index + 1));
    _items[index] = button;
    _ticks[index] = DialogKit::require(button, "image", kLayout);
    // Choices left in the level from an earlier opening are dropped, so the ticks and startItems
    // begin in agreement.
    _level->startItems[index] = false;
    DialogKit::setShown(_ticks[index], false);
    bindAction(button, [this, index] { onItemPressed(index); });
}

void LevelStartDialog::onItemPressed(int index) {
    // Showing the video grants nothing here. The item comes later, through the reward handler.
    if (index == ITEM_BUTTON_COUNT - 1) {
        VumoBridge::showRewardVideoAds(VIDEO_PLACEMENT);
        return;
    }
    GameData* data = GameData::getInstance();
    const int price = ITEM_PRICES[index];
    // The tick doubles as the bought mark. Pressing item 1 with 2500 coins ticks it and leaves
    // 500, and pressing it again returns the 2000.
    if (_ticks[index] && _ticks[index]->isVisible()) {
        _ticks[index]->setVisible(false);
        _level->startItems[index] = false;
        data->plusCoin(price);
    } else if (data->getCoin() < price) {
        // The item stays unbought; the shop opens over this dialog.
        if (CoinShopDialog* shop = CoinShopDialog::create()) shop->show(this, COIN_SHOP_Z);
    } else {
        DialogKit::setShown(_ticks[index], true);
        _level->startItems[index] = true;
        data->plusCoin(-price);
    }
}

void LevelStartDialog::onVideoRewardFreeBooster() {
    if (!_level) return;
    DialogKit::setEnabled(_items[ITEM_BUTTON_COUNT - 1], false);
    _level->set_startBooster(LevelItem::VideoItem);
    DialogKit::setShown(_ticks[ITEM_BUTTON_COUNT - 1], false);
    // The draw can hit an item that is already ticked. If it was paid for, its price is returned
    // below, so the video still brings a gain.
    const int item = Math::random(SOLD_ITEM_COUNT);
    // Only an item paid for in coins is refunded; one a video already gave cost nothing.
    if (_level->startItems[item] && isEnabled(_items[item])) GameData::getInstance()->plusCoin(ITEM_PRICES[item]);
    DialogKit::setShown(_ticks[item], true);
    _level->startItems[item] = true;
    // A disabled button marks the item as free: the close refund passes it over.
    DialogKit::setEnabled(_items[item], false);
}

void LevelStartDialog::setTitle(const std::string& text) {
    DialogKit::setText(DialogKit::find(_root, "lbl_title"), text);
}

void LevelStartDialog::setOnPlayListener(std::function<void()> listener) {
    bindAction(require("btn_play"), [this, listener = std::move(listener)] {
        // Has to be cleared before close, or the refund in onClose would return the coins and
        // empty startItems before the listener starts the level. This is why the button does not
        // use bindListener.
        _refundOnClose = false;
        close();
        if (listener) listener();
    });
}

void LevelStartDialog::refundUnplayed() {
    if (!_level || !_refundOnClose) return;
    // Cleared before paying, so a second call cannot refund again.
    _refundOnClose = false;
    GameData* data = GameData::getInstance();
    for (int i = 0; i < SOLD_ITEM_COUNT; ++i) {
        if (!_level->startItems[i]) continue;
        // With item 0 bought and item 1 won from a video, only the 1000 coins for item 0 come
        // back, but both choices are cleared.
        if (isEnabled(_items[i])) data->plusCoin(ITEM_PRICES[i]);
        _level->startItems[i] = false;
    }
}

void LevelStartDialog::onClose() {
    // Every way out but the play button gives the unplayed purchases back, before anyone
    // listening to the close sees the coins.
    refundUnplayed();
    // Done at closing time already, so a late reward cannot change a dialog that is on its way
    // out. The destructor's second call then finds the flag cleared.
    unregisterVideoHandler();
    Popup::onClose();
}

void LevelStartDialog::onLanguageChanged() {
    // A language change can arrive between init and initWithLevel, when there is no level to
    // describe yet.
    if (!_level) return;
    const int mode = static_cast<int>(_level->mode);
    DialogKit::setText(DialogKit::find(_root, "lbl_title"),
                       DialogKit::localizedFormat("lobby_levelpopup_title", _level->levelNumber));
    DialogKit::setText(DialogKit::find(_root, "btn_play"), DialogKit::localized("lobby_levelpopup_playbutton"));
    DialogKit::setText(DialogKit::find(_root, "lbl_target"),
                       DialogKit::localized(DialogKit::format("ingame_startpopup_clearcondition_%d_n", mode).c_str()));
}
