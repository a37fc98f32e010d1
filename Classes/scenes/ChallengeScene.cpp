/*
 * Runs the challenge screen from the state kept in GameData (run type, index of the next level,
 * end of the rest) and the level numbers drawn in LevelManager. refresh() rebuilds the panels and
 * the marker list from that state, so it has to run before the indicator is placed for a new run.
 * onSelectLevelIndex() opens the start dialog and, on play, the game is pushed on top while this
 * scene stays alive underneath. On return, onOverlayOpened() compares the stored index with the
 * one played and walks forward after a win. The last marker is the bonus, which onGiftGet() pays
 * before switching the run type.
 */
#include "scenes/ChallengeScene.h"
#include <algorithm>
#include "cache/SoundManager.h"
#include "core/BoosterType.h"
#include "core/ChallengeLevelType.h"
#include "core/GameClock.h"
#include "data/GameData.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ImageView.h"
#include "gameplay/GamePlayLayer.h"
#include "gameplay/LevelStartDialog.h"
#include "level/LevelManager.h"
#include "scenes/ChallengeLevelButton.h"
#include "scenes/JewelShopDialog.h"
#include "scenes/LevelSelectScene.h"
#include "scenes/PrizeGrant.h"
#include "ui/DialogKit.h"
#include "ui/Util.h"

namespace {

constexpr const char* kLayout = "new/Scene/ChallengeScene.csb";
constexpr const char* kIndicatorLayout = "new/Scene/LevelIndicator.csb";
constexpr int kOverlayZ = 1000;
constexpr int kDialogZ = 1;
constexpr float kMoveSeconds = 1.0f;
constexpr float kMoveSettle = 0.1f;
constexpr int kGiftCount = 3;

// The layout's level nodes each run type uses, in play order.
constexpr const char* kType1Nodes[] = {"1", "2", "3", "4", "5"};
// The three-level run reuses nodes of the five-level path, so the same node can stand at different
// positions: "3" is position 2 of five but position 1 of three.
constexpr const char* kType0Nodes[] = {"1", "3", "5"};

GameData* data() { return GameData::getInstance(); }

}  // namespace

// The row is the run type, and each entry is kind, reserved 0, count. A type 0 run pays 500 coins,
// 30 minutes of unlimited lives and 3 boosters of kind 0; a type 1 run pays 1500 coins and 3
// boosters each of kinds 1 and 2.
const ChallengeScene::Gift ChallengeScene::gChallengeBonusLevelRewards[2][3] = {
    {{3, 0, 500}, {4, 0, 30}, {0, 0, 3}},
    {{3, 0, 1500}, {1, 0, 3}, {2, 0, 3}},
};

// Indexed by Gift::kind, so the order here must follow the kinds used in the reward table.
const char* const ChallengeScene::gChallengeGiftName[5] = {
    "new/img/daoju_huojian2.png", "new/img/daoju_caiqiu.png", "new/img/daoju_shuazi1.png",
    "new/images/jinb_1.png",      "new/images/dawuxian.png",
};

ChallengeScene* ChallengeScene::_instance = nullptr;

// When the layer cannot be built, the caller still gets a scene, just an empty one.
eng::Scene* ChallengeScene::createScene() {
    eng::Scene* scene = eng::Scene::create();
    if (ChallengeScene* layer = create()) scene->addChild(layer);
    return scene;
}

ChallengeScene* ChallengeScene::create() {
    auto* layer = new ChallengeScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// The stored run is checked first, because createChilds() and refresh() are followed by code that
// indexes by its type and level index. refresh() needs the nodes that createChilds() finds, so it
// comes last.
bool ChallengeScene::init() {
    if (!pro::ScaledLayer::init()) return false;
    _instance = this;
    checkStoredRun();
    LevelManager::getInstance()->resetChallengeLevels();
    createChilds();
    _overlay.init(this, kOverlayZ);
    refreshJewel();
    refresh();
    return true;
}

ChallengeScene::~ChallengeScene() {
    // A newer screen may already have registered itself; its pointer must survive the destruction
    // of an older one.
    if (_instance == this) _instance = nullptr;
}

int ChallengeScene::runLength() const { return challengeLevelCount(data()->getChallengeLevelType()); }

void ChallengeScene::checkStoredRun() {
    const int type = data()->getChallengeLevelType();
    const int index = data()->getChallengeLevelIndex();
    // An index equal to the run length is valid: all levels are won and the gifts are still to be
    // collected. For a run of 3, index 3 passes and index 4 starts a fresh run.
    if (challengeLevelCount(type) == 0 || index < 0 || index > challengeLevelCount(type)) {
        eng::log("ChallengeScene: stored challenge type %d with level index %d is no run; a fresh run starts", type, index);
        data()->initializeChallenge();
    }
}

bool ChallengeScene::isRunDrawn() const {
    const int length = runLength();
    const int32_t* levels = LevelManager::getInstance()->challengeLevels;
    for (int i = 0; i < length; ++i) {
        if (levels[i] < LevelManager::CHALLENGE_FIRST_LEVEL || levels[i] >= LevelManager::CHALLENGE_LEVEL_END) return false;
        // Searches only the entries before i, where "not found" is levels + i itself. For 310,
        // 455, 310 the search at i = 2 stops at entry 0, so the run counts as damaged.
        if (std::find(levels, levels + i, levels[i]) != levels + i) return false;
    }
    return true;
}

// Replacing the list also restarts the run, so the markers are rebuilt and the indicator goes back
// to the first one without a walk.
void ChallengeScene::ensureRunDrawn() {
    if (isRunDrawn()) return;
    eng::log("ChallengeScene: the drawn challenge levels are damaged; a fresh run is drawn");
    data()->resetChallenge();
    LevelManager::getInstance()->resetChallengeLevels();
    refresh();
    moveHeaderTo(0, true);
}

void ChallengeScene::createChilds() {
    _root = eng::LayoutLoader::createNode(kLayout);
    // Without the layout nothing is bound and the node pointers stay null, which is why later
    // methods check the indicator and the markers before using them.
    if (!_root) return;
    _root->setName("dlg");
    pro::ScaledLayer::addRootChild(this, _root, 0);
    _action = eng::LayoutLoader::createTimeline(kLayout);
    if (_action) _root->runAction(_action.get());
    playAnimation("idle");

    _jewelLabel = DialogKit::require(_root, "jewel_bar/label", kLayout);
    _part1 = DialogKit::require(_root, "part1", kLayout);
    _btnChallenge = DialogKit::require(_root, "part1/btn_challenge", kLayout);
    _part2 = DialogKit::require(_root, "part2", kLayout);
    _lblTime = DialogKit::require(_root, "part2/lbl_time", kLayout);
    _levels = DialogKit::require(_root, "levels", kLayout);
    _indicator = DialogKit::require(_root, "indicator", kLayout);
    if (_indicator) {
        _indicatorAction = eng::LayoutLoader::createTimeline(kIndicatorLayout);
        if (_indicatorAction) _indicator->runAction(_indicatorAction.get());
    }
    bindButtons();
}

void ChallengeScene::bindButtons() {
    DialogKit::bindButton(DialogKit::require(_root, "btn_back", kLayout), [this] { onBack(); });
    DialogKit::bindButton(_btnChallenge, [this] { onChallenge(); });
    DialogKit::bindButton(DialogKit::require(_root, "part2/btn_oncemore", kLayout), [this] { onOnceMore(); });
    DialogKit::bindButton(DialogKit::require(_root, "btn_giftget", kLayout), [this] { onGiftGet(); });
    DialogKit::bindButton(DialogKit::find(_root, "jewel_bar/btn_plus"), [this] { openJewelShop(); });
    // A marker plays only the level that is next in the run; the others are there to be seen.
    for (const char* name : kType1Nodes) {
        // Binding the five nodes once covers both run types, since type 0 uses a subset of them.
        // The handler captures the node, not a position, and looks the position up at the click
        // because refresh() rebuilds _markers when the type changes.
        eng::Node* node = DialogKit::require(_levels, name, kLayout);
        DialogKit::bindButton(ChallengeLevelButton(node).getButton(), [this, node] {
            const auto it = std::find(_markers.begin(), _markers.end(), node);
            const int index = static_cast<int>(it - _markers.begin());
            if (it != _markers.end() && index == data()->getChallengeLevelIndex()) onSelectLevelIndex(index);
        });
    }
}

bool ChallengeScene::playAnimation(const char* name) { return _action && _action->play(name, false); }

void ChallengeScene::refreshJewel() { DialogKit::setText(_jewelLabel, DialogKit::format("%d", data()->getJewel())); }

// Derives the whole display from the stored state, so it can be called after any change to it. It
// does not move the indicator; callers do that afterwards, when the new markers exist.
void ChallengeScene::refresh() {
    _waiting = GameClock::now() < data()->getChallengeNextTime();
    DialogKit::setShown(_part1, !_waiting);
    DialogKit::setShown(_indicator, !_waiting);
    DialogKit::setShown(_part2, _waiting);
    _timeAccum = 0.0f;
    if (_waiting) {
        // Frame updates are needed only for the countdown, so they run just while waiting.
        scheduleUpdate();
        showWaitingTime();
    } else {
        unscheduleUpdate();
    }
    playAnimation("idle");

    // All five nodes are hidden first, otherwise nodes "2" and "4" would stay visible when a
    // three-level run follows a five-level one.
    for (const char* name : kType1Nodes) DialogKit::setShown(DialogKit::find(_levels, name), false);
    _markers.clear();
    const bool five = data()->getChallengeLevelType() == static_cast<int>(ChallengeLevelType::FiveLevels);
    const int length = five ? 5 : 3;
    for (int i = 0; i < length; ++i) {
        eng::Node* node = DialogKit::find(_levels, five ? kType1Nodes[i] : kType0Nodes[i]);
        DialogKit::setShown(node, true);
        ChallengeLevelButton(node).setStringLevel(i + 1);
        _markers.add(node);
    }
    // The bonus lands at the position equal to the run length, so a stored index of "all levels
    // won" points straight at it: 3 in a run of 3, 5 in a run of 5.
    _markers.add(DialogKit::require(_levels, "bonus", kLayout));
    for (int i = 0; i < BOOSTER_TYPE_COUNT; ++i) data()->setBoosterListener(static_cast<BoosterType>(i), nullptr);
}

void ChallengeScene::update(float dt) {
    if (!_waiting) return;
    _timeAccum += dt;
    if (_timeAccum < 1.0f) return;
    // Subtracting instead of zeroing keeps the remainder: an accumulated 1.02 s leaves 0.02 s for
    // the next second, so the countdown does not drift.
    _timeAccum -= 1.0f;
    updateTime();
}

// Returns the seconds left, zero or negative once the rest is over. It can also rewrite the stored
// end time: with 14000 s left and the clock set back 3600 s, the difference is 17600, above 14440,
// so the end is moved to 14440 s from now.
GameClock::Seconds ChallengeScene::remainingWait() {
    const GameClock::Seconds left = data()->getChallengeNextTime() - GameClock::now();
    if (left <= REST_SECONDS) return left;
    // Longer than any rest can be: the clock was set back. The rest counts from now instead of
    // growing by the time the clock was moved.
    eng::log("ChallengeScene: the challenge rest ends %lld s from now, more than a rest lasts; it ends in %d s",
             static_cast<long long>(left), REST_SECONDS);
    data()->setChallengeNextTime(GameClock::now() + REST_SECONDS);
    return REST_SECONDS;
}

void ChallengeScene::showWaitingTime() {
    const GameClock::Seconds left = remainingWait();
    if (left > 0) DialogKit::setText(_lblTime, Util::getTimeString(static_cast<int>(left)));
}

// When the rest ends, a fresh run is stored before refresh() is called; the end time has passed by
// then, so refresh() swaps the waiting panel for the run and stops the updates.
void ChallengeScene::updateTime() {
    if (remainingWait() > 0) {
        showWaitingTime();
        return;
    }
    data()->initializeChallenge();
    refresh();
    moveHeaderTo(0, true);
}

// Also runs when the game scene above is popped, which is how a finished level leads back to
// onOverlayOpened().
void ChallengeScene::onEnterTransitionDidFinish() {
    pro::ScaledLayer::onEnterTransitionDidFinish();
    SoundManager::getInstance()->playMusic(SoundManager::Cover, true);
    _overlay.reset(false, 0, false);
    _overlay.open([this] { onOverlayOpened(); });
}

void ChallengeScene::onOverlayOpened() {
    const int index = data()->getChallengeLevelIndex();
    // A win shows as a stored index beyond the played one: played 1, stored 2 walks to marker 2.
    // After a loss, or on first entry with _playedIndex at -1, the indicator is simply placed.
    const bool won = _playedIndex >= 0 && index > _playedIndex;
    // Cleared at once so that a later opening does not treat the same win as new.
    _playedIndex = -1;
    if (won) {
        moveHeaderTo(index, false);
    } else {
        placeIndicator(index);
        playIndicator();
    }
}

eng::Vec2 ChallengeScene::markerPosition(int index) const {
    if (!_indicator || index < 0 || index >= _markers.count || !_markers[index]) return eng::Vec2(0, 0);
    eng::Node* marker = _markers[index];
    // Marker and indicator may have different parents, so the position goes through world space
    // into the indicator's parent space.
    const eng::Vec2 world = marker->getParent()->convertToWorldSpace(marker->getPosition());
    return _indicator->getParent()->convertToNodeSpace(world);
}

void ChallengeScene::placeIndicator(int index) {
    if (_indicator && index >= 0 && index < _markers.count) _indicator->setPosition(markerPosition(index));
}

void ChallengeScene::playIndicator() {
    if (_indicatorAction) _indicatorAction->gotoFrameAndPlay(0, true);
}

// The instant form only places the indicator. The walk takes 1.0 s plus 0.1 s to settle, then
// opens the gifts at the last marker or the start dialog at a level. An index outside the markers
// is ignored.
void ChallengeScene::moveHeaderTo(int index, bool instant) {
    if (!_indicator || index < 0 || index >= _markers.count) return;
    if (instant) {
        placeIndicator(index);
        playIndicator();
        return;
    }
    // Blocks onChallenge() and onSelectLevelIndex() until the walk's final callback.
    _moving = true;
    if (_indicatorAction) _indicatorAction->gotoFrameAndPause(0);
    const bool bonus = index == _markers.count - 1;
    _indicator->runAction(eng::Sequence::create(eng::MoveTo::create(kMoveSeconds, markerPosition(index)),
                                                eng::DelayTime::create(kMoveSettle),
                                                eng::CallFunc::create([this, index, bonus] {
                                                    // Must be cleared before onSelectLevelIndex() below,
                                                    // which returns at once while the flag is set.
                                                    _moving = false;
                                                    if (bonus) {
                                                        showLevelBonusDlg();
                                                        return;
                                                    }
                                                    playIndicator();
                                                    onSelectLevelIndex(index);
                                                })));
}

void ChallengeScene::onSelectLevelIndex(int index) {
    if (_moving || _waiting) return;
    if (index < 0 || index >= runLength()) {
        eng::log("ChallengeScene: no challenge level at position %d of a run of %d", index, runLength());
        return;
    }
    // The drawn numbers are checked before one is read. A damaged list is redrawn and the call
    // ends there, since the index asked for belonged to the old run; the player starts again from
    // the first marker.
    if (!isRunDrawn()) {
        ensureRunDrawn();
        return;
    }
    LevelManager* manager = LevelManager::getInstance();
    const int number = manager->challengeLevels[index];
    if (!manager->setCurrentLevel(number)) {
        eng::log("ChallengeScene: challenge level %d does not load", number);
        return;
    }
    Level* level = manager->getCurrentLevel();
    level->isChallenge = true;
    level->initBubbleCollection();
    LevelStartDialog* dialog = LevelStartDialog::create();
    if (!dialog) return;
    dialog->initWithLevel(level);
    dialog->setTitle(DialogKit::format("   Challenge %d", index + 1));
    dialog->setOnPlayListener([this, index] {
        // Remembered before the game covers this screen, so that onOverlayOpened() can tell a win
        // from a loss. The game scene is pushed only once the overlay has closed.
        _playedIndex = index;
        _overlay.reset(true, 1, false);
        _overlay.close([] { eng::Director::getInstance()->pushScene(GamePlayLayer::createScene()); });
    });
    dialog->show(this, kDialogZ);
}

void ChallengeScene::showLevelBonusDlg() {
    playAnimation("getgift");
    // The challenge button stays disabled until onGiftGet() enables it again, so the bonus cannot
    // be reopened while it is shown.
    DialogKit::setEnabled(_btnChallenge, false);
    // Any type other than 1 falls back to row 0, which keeps the index inside the reward table.
    const int type = data()->getChallengeLevelType() == 1 ? 1 : 0;
    for (int i = 0; i < kGiftCount; ++i) {
        const Gift& gift = gChallengeBonusLevelRewards[type][i];
        eng::Node* node = DialogKit::require(_root, DialogKit::format("gift%d", i + 1), kLayout);
        if (auto* image = DialogKit::findAs<eng::ui::ImageView>(node, "img")) image->loadTexture(gChallengeGiftName[gift.kind]);
        DialogKit::setText(DialogKit::find(node, "lbl_gift"), DialogKit::format("x %d", gift.count));
    }
}

// Pays the gifts, then stores the next run and redraws the screen. The type is read once at the
// top, so the later steps still refer to the finished run after the stored type has changed.
void ChallengeScene::onGiftGet() {
    const int type = data()->getChallengeLevelType();
    // The gifts are paid once, for a run whose every level is won.
    if (challengeLevelCount(type) == 0 || data()->getChallengeLevelIndex() != challengeLevelCount(type)) return;
    DialogKit::setEnabled(_btnChallenge, true);
    bool lives = false;
    for (const Gift& gift : gChallengeBonusLevelRewards[type]) {
        PrizeGrant::grant(gift.kind, gift.count);
        lives = lives || gift.kind == PrizeGrant::KIND_UNLIMITED_MINUTES;
    }
    if (lives && LevelSelectScene::_instance) LevelSelectScene::_instance->refresh(false);
    // Resetting the index is what stops a second payment: another click finds 0 instead of the run
    // length and returns at the check above.
    data()->setChallengeLevelIndex(0);
    // Run types alternate, 0 to 1 and 1 to 0; only a finished five-level run is followed by a
    // rest.
    data()->setChallengeLevelType(1 - type);
    if (type == 1) data()->setChallengeNextTime(GameClock::now() + REST_SECONDS);
    LevelManager::getInstance()->resetChallengeLevels();
    // The markers follow the new run's type, so the indicator is placed once they are rebuilt.
    refresh();
    moveHeaderTo(0, true);
}

void ChallengeScene::onBack() {
    // A second click during the closing overlay would otherwise pop another scene.
    if (_leaving) return;
    _leaving = true;
    // Playing a challenge replaced the manager's current level, so the player's top level is set
    // again before the map returns.
    LevelManager::getInstance()->setCurrentLevel(data()->getTopLevel());
    _overlay.reset(true, 1, false);
    _overlay.close([] { eng::Director::getInstance()->popScene(); });
}

void ChallengeScene::onChallenge() {
    if (_moving) return;
    const int index = data()->getChallengeLevelIndex();
    // An index at the run length means the gifts were not collected yet, so a player who left at
    // the bonus gets it offered again.
    if (index < runLength()) {
        onSelectLevelIndex(index);
    } else {
        showLevelBonusDlg();
    }
}

void ChallengeScene::onOnceMore() {
    if (!_waiting) return;
    // Exactly 50 jewels are enough; with 49 the shop opens and nothing is charged.
    if (data()->getJewel() < ONCE_MORE_JEWELS) {
        openJewelShop();
        return;
    }
    data()->plusJewel(-ONCE_MORE_JEWELS);
    refreshJewel();
    data()->initializeChallenge();
    // refresh() waits while now is before this time, so setting it to now ends the rest
    // immediately.
    data()->setChallengeNextTime(GameClock::now());
    // A drawn list that is still valid is kept; only a damaged one is drawn again.
    if (!isRunDrawn()) LevelManager::getInstance()->resetChallengeLevels();
    refresh();
    moveHeaderTo(0, true);
}

void ChallengeScene::onPlusJewel() {
    SoundManager::getInstance()->playEffectSound(SoundManager::Click);
    openJewelShop();
}

void ChallengeScene::openJewelShop() {
    JewelShopDialog* shop = JewelShopDialog::create();
    if (!shop) return;
    // Purchases change the jewel count while the shop covers this screen, so the label is read
    // again on closing.
    shop->addCloseListener([this](int) { refreshJewel(); });
    shop->show(this, kDialogZ);
}
