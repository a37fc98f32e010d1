/*
 * Runs one store purchase whose goods depend on how far the player has come. A click disables the
 * buy button and asks the store; the answer enters through onPayFinish, which either enables the
 * button again or pays the goods of the current stage. After the first stage the dialog stays open
 * and showStage swaps the pictures. After the second the goods are already paid when the flights
 * start, and the rocket's landing closes the dialog.
 */
#include "scenes/FirstBuyThingsDlg.h"
#include "cache/Particle.h"
#include "core/GameClock.h"
#include "core/ParabolicSpline1To.h"
#include "data/GameData.h"
#include "engine/actions/BezierTo.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseRate.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/sprites/Sprite.h"
#include "platform/FirebaseAnalyticsHelper.h"
#include "platform/VumoBridge.h"
#include "scenes/LevelSelectScene.h"
#include "scenes/RewardFlight.h"
#include "scenes/StoreProducts.h"
#include "ui/DialogKit.h"

namespace {
constexpr const char* kLayout = "new/Scene/FirstBuyThingsDlg.csb";
constexpr int kFirstStageJewels = 10;
constexpr int kFirstStageLives = 5;
constexpr int kSecondStageJewels = 30;
// Delay plus flight put the close 1.0 s after the payment; the 0.5 s turn runs inside the flight
// and does not lengthen it.
constexpr float kRocketDelay = 0.3f;
constexpr float kRocketFlight = 0.7f;
constexpr float kRocketTurn = 0.5f;
// A world x; flyStarterPack converts it to the dialog's own space.
constexpr float kRocketTargetX = 720.0f;
// The rocket's arc: its top this far above the start, its landing this far below it.
constexpr float kRocketRise = 160.0f;
constexpr float kRocketDrop = 240.0f;

// An empty node stands in for a picture that does not load, so the flights need no null checks and
// the rocket's callback still runs and closes the dialog.
eng::Node* picture(const char* file) {
    eng::Node* node = eng::Sprite::create(file);
    return node ? node : eng::Node::create();
}
}  // namespace

FirstBuyThingsDlg* FirstBuyThingsDlg::_instance = nullptr;

FirstBuyThingsDlg* FirstBuyThingsDlg::create() {
    auto* dialog = new FirstBuyThingsDlg();
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    // Only an initialised dialog enters the autorelease pool; the failed one above is in no pool
    // yet and is deleted directly.
    dialog->autorelease();
    return dialog;
}

bool FirstBuyThingsDlg::init() {
    _root = initWithLayout(kLayout, true);
    if (!_root) return false;
    // Published only once the layout is loaded, so a dialog that failed to open is not found
    // through the pointer.
    _instance = this;
    DialogKit::bindButton(DialogKit::require(_root, "dlg/btn_close", kLayout), [this] { close(); });
    DialogKit::setTitleOutline(DialogKit::find(_root, "dlg/lbl_title"));
    DialogKit::bindButton(DialogKit::require(_root, "dlg/btn_buy", kLayout), [this] { onClickBuy(); });
    DialogKit::setText(DialogKit::require(_root, "dlg/btn_buy/lbl_cost", kLayout),
                       StoreProducts::formatPrice(StoreProducts::firstPurchasePack().price));
    showStage();
    FirebaseAnalyticsHelper::setCurrentDialog("first_buy");
    return true;
}

FirstBuyThingsDlg::~FirstBuyThingsDlg() {
    // A newer dialog may have taken the pointer over; an older one going away must leave it alone.
    if (_instance == this) _instance = nullptr;
}

void FirstBuyThingsDlg::showStage() {
    // The first stage keeps the layout's own choice of pictures.
    if (GameData::getInstance()->getIsFirstGift()) return;
    DialogKit::setShown(DialogKit::require(_root, "dlg/1", kLayout), false);
    DialogKit::setShown(DialogKit::require(_root, "dlg/2", kLayout), false);
    DialogKit::setShown(DialogKit::require(_root, "dlg/4", kLayout), true);
    DialogKit::setShown(DialogKit::require(_root, "dlg/5", kLayout), true);
}

void FirstBuyThingsDlg::onClickBuy() {
    // One purchase at a time: the button waits for the store's answer.
    DialogKit::setEnabled(DialogKit::find(_root, "dlg/btn_buy"), false);
    VumoBridge::buyProduct(StoreProducts::firstPurchasePack().productId);
}

void FirstBuyThingsDlg::onPayFinish(int result) {
    if (result < 0) {
        DialogKit::setEnabled(DialogKit::find(_root, "dlg/btn_buy"), true);
        return;
    }
    if (GameData::getInstance()->getIsFirstGift()) {
        payFirstStage();
    } else {
        paySecondStage();
    }
}

void FirstBuyThingsDlg::grantUnlimitedLives(int seconds) {
    GameData* data = GameData::getInstance();
    // The last energy time doubles as the end of an unlimited period. Granting 7200 s at time 1000
    // ends it at 8200; a second grant at 2000 finds lives already unlimited and moves the end to
    // 15400, so no paid time is lost.
    const GameClock::Seconds from = data->isUnlimitedEnergy() ? data->getLastEnergyTime() : GameClock::now();
    // The end is stored before the lives change: the map's energy listener reads it at once, and
    // an old time in the past would make it end the period immediately.
    data->setLastEnergyTime(from + seconds);
    data->plusEnergy(GameData::UNLIMITED_ENERGY);
}

void FirstBuyThingsDlg::payFirstStage() {
    GameData* data = GameData::getInstance();
    // The stage moves on before the goods are paid: a run stopped in between can lose this
    // pack's goods but never hand out the first stage a second time.
    data->setIsFirstGift();
    data->plusJewel(kFirstStageJewels);
    data->plusBoosterCount(BoosterType::Missile, 1, true);
    data->plusEnergy(kFirstStageLives);
    // The dialog stays open, now offering the starter pack.
    showStage();
    DialogKit::setEnabled(DialogKit::find(_root, "dlg/btn_buy"), true);
}

void FirstBuyThingsDlg::paySecondStage() {
    GameData* data = GameData::getInstance();
    // Sold out first, for the same reason as the first stage's flag.
    data->setStarterPack();
    data->plusJewel(kSecondStageJewels);
    data->plusBoosterCount(BoosterType::Missile, 1, true);
    grantUnlimitedLives(UNLIMITED_SECONDS);
    if (LevelSelectScene::_instance) LevelSelectScene::_instance->refreshStarterPack();
    // The buy button stays disabled here, since the dialog closes when the rocket lands.
    flyStarterPack();
}

void FirstBuyThingsDlg::flyStarterPack() {
    struct Kind {
        const char* file;
        const char* from;
        eng::Node* target;
    };
    const Kind kinds[] = {{"new/images/baoshi.png", "dlg/1", RewardFlight::jewelCounter()},
                          {"new/images/heart.png", "dlg/2", RewardFlight::energyCounter()}};
    for (const Kind& kind : kinds) {
        // In the second stage showStage has hidden "dlg/1" and "dlg/2"; here they only supply the
        // start points.
        const eng::Vec2 from = convertToNodeSpace(RewardFlight::worldCentre(DialogKit::find(_root, kind.from)));
        const eng::Vec2 to = convertToNodeSpace(RewardFlight::worldCentre(kind.target));
        for (int i = 0; i < RewardFlight::COUNT; ++i) {
            eng::Node* item = picture(kind.file);
            if (eng::Node* trail = Particle::create(RewardFlight::PARTICLE)) item->addChild(trail);
            item->setPosition(from);
            addChild(item, RewardFlight::Z_ORDER);
            const eng::Vec2 mid = (from + to) * 0.5f;
            // The two control points lie around the middle of the way and bend the path. From
            // (100, 100) to (500, 900) the middle is (300, 500), which gives (180, 580) and (360,
            // 660).
            eng::BezierConfig curve{mid + eng::Vec2(-120.0f, 80.0f), mid + eng::Vec2(60.0f, 160.0f), to};
            // Item i waits i staggers, so the pictures leave one after another, and each removes
            // itself at the end of its curve.
            item->runAction(eng::Sequence::create(eng::DelayTime::create(RewardFlight::STAGGER * static_cast<float>(i)),
                                                  eng::BezierTo::create(RewardFlight::TRAVEL_TIME, curve),
                                                  eng::RemoveSelf::create()));
        }
    }
    eng::Node* rocket = picture("new/images/daoju_huojian2.png");
    const eng::Vec2 start = convertToNodeSpace(RewardFlight::worldCentre(DialogKit::find(_root, "dlg/3")));
    // Both points are in the dialog's space. With a start y of 600, and world y 0 converting to 0,
    // the rocket peaks at 760 and lands at 360.
    const eng::Vec2 end = convertToNodeSpace(eng::Vec2(kRocketTargetX, 0.0f)) + eng::Vec2(0.0f, start.y - kRocketDrop);
    rocket->setPosition(start);
    addChild(rocket, RewardFlight::Z_ORDER);
    auto* flight = eng::EaseIn::create(ParabolicSpline1To::create(kRocketFlight, start, end, start.y + kRocketRise), 2.0f);
    // The close hangs on this sequence, so the rocket has to be on the running dialog for the
    // dialog to go away by itself.
    rocket->runAction(eng::Sequence::create(eng::DelayTime::create(kRocketDelay),
                                            eng::Spawn::create(flight, eng::RotateTo::create(kRocketTurn, 180.0f)),
                                            eng::CallFunc::create([this, rocket] {
                                                rocket->removeFromParent();
                                                close();
                                            })));
}
