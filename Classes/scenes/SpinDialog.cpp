#include "scenes/SpinDialog.h"
#include "core/BoosterType.h"
#include "core/Math.h"
#include "data/GameData.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "platform/BridgeRegistry.h"
#include "platform/FirebaseAnalyticsHelper.h"
#include "platform/VumoBridge.h"
#include "scenes/CoinShopDialog.h"
#include "scenes/LevelSelectScene.h"
#include "scenes/PrizeGrant.h"
#include "ui/DialogKit.h"

namespace {

constexpr const char* kLayout = "new/Scene/SpinnerDlg.csb";
constexpr int kTimeOutline = 2;
constexpr int kCoinShopZ = 6;
constexpr float kPercentPerStep = 20.0f;
constexpr float kThenDelay = 0.1f;
constexpr int kBonusBoosters = 3;
constexpr int kVideoBonusCoins = 1500;

void setPercent(eng::Node* bar, float percent) {
    if (auto* loading = dynamic_cast<eng::ui::LoadingBar*>(bar)) loading->setPercent(percent);
}

void setImage(eng::Node* node, const char* image) {
    if (auto* view = dynamic_cast<eng::ui::ImageView*>(node)) view->loadTexture(image);
}

GameData* data() { return GameData::getInstance(); }

}  // namespace

SpinDialog* SpinDialog::_videoOwner = nullptr;

SpinDialog* SpinDialog::create() {
    auto* dialog = new SpinDialog();
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool SpinDialog::init() {
    _root = initWithLayout(kLayout, false, eng::Color4B(0, 0, 0, 150));
    if (!_root) return false;
    bindNodes();

    DialogKit::onClick(_btnClose, [this] { close(); });
    DialogKit::setOutline(_lblTime, DialogKit::TITLE_OUTLINE_COLOR, kTimeOutline);
    DialogKit::setText(DialogKit::find(_btnSpin, "img_coin/label_0"), DialogKit::format("x %d", SPIN_COST));
    DialogKit::onClick(_btnSpin, [this] { onSpinPressed(); });
    DialogKit::onClick(_btnGiftGet, [this] { onGiftGet(); });

    _spinner.initWithNode(DialogKit::require(_root, "spinner", kLayout), data()->getCurrentSpinnerState());
    refresh();
    BridgeRegistry::registerRewardHandler(VIDEO_PLACEMENT, [this](int) { onVideoRewardGift(); });
    _videoOwner = this;
    FirebaseAnalyticsHelper::setCurrentDialog("spinner_dlg");
    return true;
}

SpinDialog::~SpinDialog() { unregisterVideoHandler(); }

void SpinDialog::bindNodes() {
    _btnClose = DialogKit::require(_root, "btn_close", kLayout);
    _resCoin = DialogKit::require(_root, "spinItem/lbl_res_coin", kLayout);
    _resImage = DialogKit::require(_root, "spinItem/img_coin", kLayout);
    _lblTime = DialogKit::require(_root, "lbl_time", kLayout);
    _btnGet = DialogKit::require(_root, "btn_get", kLayout);
    _btnSpin = DialogKit::require(_root, "btn_spin", kLayout);
    _btnGiftGet = DialogKit::require(_root, "btn_giftget", kLayout);
    _gift1 = DialogKit::require(_root, "gift1", kLayout);
    _gift2 = DialogKit::require(_root, "gift2", kLayout);
    _proNode = DialogKit::require(_root, "pro_node", kLayout);
    _proBar = DialogKit::require(_root, "pro_node/pro_bar", kLayout);
    _proBar1 = DialogKit::require(_root, "pro_node/pro_bar1", kLayout);
}

// The player data checks the stored state when it loads; a state outside 0..2 set later is
// taken as the start of the video cycle rather than indexing past the prize tables.
int SpinDialog::storedState() {
    const int state = data()->getCurrentSpinnerState();
    if (state >= 0 && state < Spinner::STATE_COUNT) return state;
    eng::log("SpinDialog: wheel state %d is none of 0..2; the cycle restarts with video spins", state);
    data()->setCurrentSpinnerState(1);
    return 1;
}

bool SpinDialog::playAnimation(const char* name) {
    return _action && _action->play(name, false);
}

void SpinDialog::refresh() {
    if (_action) _root->stopAction(_action.get());
    _action = eng::LayoutLoader::createTimeline(kLayout);
    if (_action) _root->runAction(_action.get());
    playAnimation("idle");

    const int state = storedState();
    _spinner.setState(state);
    eng::Node* movie = DialogKit::find(_btnSpin, "img_movie");
    DialogKit::setShown(movie, state == 1);
    DialogKit::setShown(DialogKit::find(_btnSpin, "img_coin"), state == 2);
    if (state == 0) {
        DialogKit::setShown(_proNode, false);
        return;
    }
    DialogKit::setShown(_lblTime, false);
    DialogKit::setEnabled(_btnSpin, true);
    DialogKit::setShown(_proNode, true);
    if (state == 1) {
        const bool video = VumoBridge::hasRewardVideoAds();
        DialogKit::setEnabled(_btnSpin, video);
        DialogKit::setShown(DialogKit::find(movie, "img_disable"), !video);
        DialogKit::setShown(_proBar, true);
        DialogKit::setShown(_proBar1, false);
        setPercent(_proBar, data()->getSpinnerMovieStep() * kPercentPerStep);
    } else {
        DialogKit::setShown(_proBar, false);
        DialogKit::setShown(_proBar1, true);
        setPercent(_proBar1, data()->getSpinnerCoinStep() * kPercentPerStep);
    }
}

void SpinDialog::onSpinPressed() {
    // The cycle bonus on screen is taken first; a spin meanwhile would start the next cycle.
    if (_spinning || _bonusPending) return;
    if (storedState() == 1) {
        if (VumoBridge::hasRewardVideoAds()) VumoBridge::showRewardVideoAds(VIDEO_PLACEMENT);
        return;
    }
    doSpin();
}

void SpinDialog::onVideoRewardGift() {
    // A video pays one spin of the video state, and only while the wheel stands still: a second
    // report of the same video, or one arriving after the wheel left the video state, is dropped.
    if (_spinning || storedState() != 1) {
        eng::log("SpinDialog: a spin video arrived while the wheel %s; ignored",
                 _spinning ? "was turning" : "was not in its video state");
        return;
    }
    doSpin();
}

void SpinDialog::doSpin() {
    if (_spinning) return;
    const int state = storedState();
    if (state == 2) {
        if (data()->getCoin() < SPIN_COST) {
            if (CoinShopDialog* shop = CoinShopDialog::create()) shop->show(getParent(), kCoinShopZ);
            return;
        }
        DialogKit::setEnabled(_btnClose, false);
        data()->plusCoin(-SPIN_COST);
    } else {
        DialogKit::setEnabled(_btnClose, false);
    }
    _spinning = true;
    const int segment = Math::random(Spinner::SEGMENT_COUNT, Spinner::WEIGHTS);
    const int amount = Spinner::prizeOf(state, segment).amount;
    DialogKit::setEnabled(_btnSpin, false);
    _spinner.doSpin(315.0f - 45.0f * static_cast<float>(segment), [this, amount, segment] { showWon(amount, segment); });
}

void SpinDialog::showWon(int amount, int segment) {
    const int state = storedState();
    const Spinner::Prize& prize = Spinner::prizeOf(state, segment);
    DialogKit::setText(_resCoin, DialogKit::format(prize.kind == PrizeGrant::KIND_UNLIMITED_MINUTES ? "%dm" : "+%d", amount));
    setImage(_resImage, PrizeGrant::imageOf(prize.kind));
    auto bindCollect = [this, amount, segment] {
        _collectPending = true;
        DialogKit::onClick(_btnGet, [this, amount, segment] { doCollect(amount, segment); });
    };
    if (playAnimation("getaction")) {
        _action->setAnimationEndCallFunc("getaction", bindCollect);
    } else {
        bindCollect();  // no animation to wait for: the prize can be taken at once
    }
    if (state == 1) setPercent(_proBar, (data()->getSpinnerMovieStep() + 1) * kPercentPerStep);
    if (state == 2) setPercent(_proBar1, (data()->getSpinnerCoinStep() + 1) * kPercentPerStep);
}

void SpinDialog::doCollect(int amount, int segment) {
    // One prize per spin: the button stays on screen until the dialog moves on, and a second
    // press must not pay again.
    if (!_collectPending) return;
    _collectPending = false;
    DialogKit::onClick(_btnGet, nullptr);
    DialogKit::setEnabled(_btnClose, true);
    DialogKit::setEnabled(_btnSpin, true);
    const int state = storedState();
    coinPerformAction(segment, amount, [this, state] { afterGrant(state); });
}

void SpinDialog::coinPerformAction(int segment, int amount, std::function<void()> then) {
    PrizeGrant::grant(Spinner::prizeOf(storedState(), segment).kind, amount);
    if (LevelSelectScene::_instance) LevelSelectScene::_instance->refresh(true);
    runAction(eng::Sequence::create(eng::DelayTime::create(kThenDelay), eng::CallFunc::create([this, then = std::move(then)] {
        _spinning = false;
        if (then) then();
    })));
}

void SpinDialog::afterGrant(int state) {
    if (state == 0) {
        data()->setCurrentSpinnerState(1);
        refresh();
        return;
    }
    const bool lastOfCycle = (state == 1 ? data()->getSpinnerMovieStep() : data()->getSpinnerCoinStep()) == GameData::SPINNER_CYCLE_STEPS;
    if (lastOfCycle) {
        setPercent(state == 1 ? _proBar : _proBar1, 100.0f);
        playAnimation("getgift");
        showCycleBonus(state);
    } else {
        close();
    }
    if (state == 1) {
        data()->plusSpinnerMovieStep();
    } else {
        data()->plusSpinnerCoinStep();
    }
}

void SpinDialog::showCycleBonus(int state) {
    _bonusPending = true;
    const bool videoCycle = state == 1;
    setImage(_gift1, videoCycle ? "new/images/jinb_1.png" : "new/img/daoju_shuazi1.png");
    DialogKit::setText(DialogKit::find(_gift1, "lbl_gift"), DialogKit::format("x %d", videoCycle ? kVideoBonusCoins : kBonusBoosters));
    setImage(_gift2, videoCycle ? "new/img/daoju_huojian2.png" : "new/img/daoju_caiqiu.png");
    DialogKit::setText(DialogKit::find(_gift2, "lbl_gift"), DialogKit::format("x %d", kBonusBoosters));
}

void SpinDialog::grantCycleBonus() {
    if (!_bonusPending) return;
    _bonusPending = false;
    // The bonus is shown before the step that ends the cycle moves the wheel on, so the state is
    // already 2 after the video cycle and 1 after the coin cycle.
    if (data()->getCurrentSpinnerState() == 2) {
        data()->plusCoin(kVideoBonusCoins);
        PrizeGrant::grantBoosters(BoosterType::Missile, kBonusBoosters);
    } else {
        PrizeGrant::grantBoosters(BoosterType::RainbowBall, kBonusBoosters);
        PrizeGrant::grantBoosters(BoosterType::PickColor, kBonusBoosters);
    }
    if (LevelSelectScene::_instance) LevelSelectScene::_instance->refresh(true);
}

void SpinDialog::onGiftGet() {
    if (!_bonusPending) return;
    grantCycleBonus();
    close();
}

void SpinDialog::close(eng::FiniteTimeAction* action) {
    // From the moment the dialog starts to leave no video may start a spin on it.
    unregisterVideoHandler();
    // A bonus on screen is the player's even when the dialog is closed without collecting it.
    grantCycleBonus();
    Popup::close(action);
}

void SpinDialog::onClose() {
    unregisterVideoHandler();
    Popup::onClose();
}

// Only the dialog whose handler is registered takes it away: an older wheel going away after
// a newer one opened must leave the newer one listening.
void SpinDialog::unregisterVideoHandler() {
    if (_videoOwner != this) return;
    _videoOwner = nullptr;
    BridgeRegistry::unregisterRewardHandler(VIDEO_PLACEMENT);
}
