/*
 * Shows how full the piggy bank is and sells its jewels for a store purchase. refreshState chooses
 * between the "full" and "not_full" panels from the player's piggy count; the buy button only
 * starts the purchase, and onBuyFinish credits the jewels, empties the display and closes the
 * dialog after a flight.
 */
#include "scenes/PiggyBankDlg.h"
#include <algorithm>
#include "data/GameData.h"
#include "engine/ui/LoadingBar.h"
#include "platform/FirebaseAnalyticsHelper.h"
#include "platform/VumoBridge.h"
#include "scenes/RewardFlight.h"
#include "scenes/StoreProducts.h"
#include "ui/DialogKit.h"

namespace {
constexpr const char* kLayout = "new/Scene/PiggyBankDlg.csb";
constexpr int kFull = 55;
}  // namespace

PiggyBankDlg* PiggyBankDlg::_instance = nullptr;

PiggyBankDlg* PiggyBankDlg::create() {
    auto* dialog = new PiggyBankDlg();
    // The dialog joins the autorelease pool only after init succeeds, so a failed one can be
    // deleted directly.
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool PiggyBankDlg::init() {
    _root = initWithLayout(kLayout, true);
    if (!_root) return false;
    _instance = this;
    DialogKit::bindButton(DialogKit::require(_root, "btn_close", kLayout), [this] { close(); });
    DialogKit::setTitleOutline(DialogKit::find(_root, "lbl_title"));
    DialogKit::bindButton(DialogKit::require(_root, "full/btn_buy", kLayout), [this] { onClickBuy(); });
    DialogKit::setText(DialogKit::find(_root, "full/btn_buy/lbl_cost"),
                       StoreProducts::formatPrice(StoreProducts::piggyPack().price));
    refreshState();
    FirebaseAnalyticsHelper::setCurrentDialog("piggy_bank");
    return true;
}

PiggyBankDlg::~PiggyBankDlg() {
    // A newer dialog may have taken over _instance, which must then stay as it is.
    if (_instance == this) _instance = nullptr;
}

void PiggyBankDlg::refreshState() {
    const int count = GameData::getInstance()->getCurrentPiggyCount();
    const bool full = count >= kFull;
    DialogKit::setShown(DialogKit::require(_root, "full", kLayout), full);
    DialogKit::setShown(DialogKit::require(_root, "not_full", kLayout), !full);
    DialogKit::setText(DialogKit::require(_root, "lbl_prog", kLayout), DialogKit::format("%d/%d", count, kFull));
    if (auto* bar = dynamic_cast<eng::ui::LoadingBar*>(DialogKit::require(_root, "prog_bar", kLayout))) {
        // The cast avoids integer division, which would give 0 for any count below 55. A count of
        // 44 gives 80 percent; 66 would give 120 and is capped at 100, while the label still reads
        // "66/55".
        bar->setPercent(std::min(static_cast<float>(count) / kFull * 100.0f, 100.0f));
    }
    refreshJewels();
}

void PiggyBankDlg::refreshJewels() {
    DialogKit::setText(DialogKit::require(_root, "coin_bar/label", kLayout),
                       DialogKit::format("%d", GameData::getInstance()->getJewel()));
}

void PiggyBankDlg::onClickBuy() { VumoBridge::buyProduct(StoreProducts::piggyPack().productId); }

void PiggyBankDlg::onBuyFinish(int result) {
    // A negative result leaves the dialog and the player data untouched; zero and above count as
    // bought.
    if (result < 0) return;
    // The buy button is a child of "full", so hiding that panel also takes the button away while
    // the jewels fly.
    DialogKit::setShown(DialogKit::find(_root, "full"), false);
    DialogKit::setShown(DialogKit::find(_root, "not_full"), false);
    GameData* data = GameData::getInstance();
    data->plusJewel(StoreProducts::piggyPack().jewels);
    data->plusCurrentPiggyCount(-1);
    if (auto* bar = DialogKit::findAs<eng::ui::LoadingBar>(_root, "prog_bar")) bar->setPercent(0.0f);
    DialogKit::setText(DialogKit::find(_root, "lbl_prog"), DialogKit::format("%d/%d", 0, kFull));
    refreshJewels();
    // The jewels are already credited here, so the flight is only for show and its callback just
    // closes the dialog.
    RewardFlight::start(this, DialogKit::find(_root, "img_coin"), DialogKit::find(_root, "coin_bar/coin"),
                        {"zuan1_jinzhi", "zuan1_jinzhi", "zuan1_suofang"}, [this] { close(); });
}
