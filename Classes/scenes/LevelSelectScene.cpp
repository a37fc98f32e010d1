/*
 * Runs the level map: a scrolling path, the top bar, the feature buttons and the way into a level.
 * A few layout segments serve the whole path: scrolling moves the segment at one end to the other
 * and renumbers it, with _referenceOffset recording where the window stands. A tap passes through
 * onSelectLevelIndex, the start dialog and startLevel to a scene pushed behind the loading cover.
 * GameData listeners feed the top bar; update drives the lives countdown and the button states.
 * Build the bars before the listeners and the path before refresh.
 */
#include "scenes/LevelSelectScene.h"
#include <algorithm>
#include <cmath>
#include <iterator>
#include "cache/SoundManager.h"
#include "cache/spine/Spine.h"
#include "core/GameClock.h"
#include "core/Math.h"
#include "data/AchievementManager.h"
#include "data/GameData.h"
#include "data/Localization.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/base/Log.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "gameplay/GamePlayLayer.h"
#include "gameplay/LevelStartDialog.h"
#include "level/LevelManager.h"
#include "platform/FirebaseAnalyticsHelper.h"
#include "platform/VumoBridge.h"
#include "scenes/BgSegment.h"
#include "scenes/ChallengeScene.h"
#include "scenes/CoinShopDialog.h"
#include "scenes/FirstBuyThingsDlg.h"
#include "scenes/FoxBoxShowInsideDlg.h"
#include "scenes/FoxGiftHintDlg.h"
#include "scenes/JewelShopDialog.h"
#include "scenes/LifeShopDialog.h"
#include "scenes/LoadingScreen.h"
#include "scenes/PiggyBankDlg.h"
#include "scenes/QuestsDialog.h"
#include "scenes/SlideLobbySettings.h"
#include "scenes/SpinDialog.h"
#include "scenes/WinStreakDialog.h"
#include "ui/DialogKit.h"
#include "ui/Popup.h"
#include "ui/StorageNotice.h"
#include "ui/Util.h"

LevelSelectScene* LevelSelectScene::_instance = nullptr;

namespace {

// Dialogs opened directly on the map use this z-order; queued ones go to the popup layer above it,
// and the loading cover lies over both.
constexpr int kDialogZ = 1;
constexpr int kPopupLayerZ = 2;
constexpr int kLoadingZ = 1000;
constexpr float kScrollInSeconds = 1.5f;
constexpr float kIndicatorMoveSeconds = 1.0f;
constexpr float kIndicatorPauseSeconds = 0.1f;
// The content reaches two thirds of a screen above the last level shown.
constexpr float kContentAboveLevel = 853.3333f;
// The first-visit scroll starts at level 15 and runs for players whose top level is at most 14, so
// it moves down the path.
constexpr int kFirstVisitLevel = 15;
constexpr int kFirstVisitMaxLevel = 14;

// Same order and length as the slots in buildFeatureButtons; a new button needs an entry in both.
constexpr const char* kFeatureButtons[] = {"btn_setting", "btn_purchaseFirst", "btn_streak",  "btn_spinner",
                                           "btn_piggy",   "btn_challenge",     "btn_foxGift", "btn_quest"};

// Moves a node out of the loaded layout into `parent`, keeping it alive across the move.
void moveNode(eng::Node* node, eng::Node* parent, int z) {
    if (!node || !parent) return;
    eng::RefPtr<eng::Node> keep(node);
    // Without clean-up, the node's running actions and callbacks survive the move.
    node->removeFromParentAndCleanup(false);
    parent->addChild(node, z);
}

bool sameLocalDay(GameClock::Seconds a, GameClock::Seconds b) {
    const std::tm ta = GameClock::localTime(a);
    const std::tm tb = GameClock::localTime(b);
    // Calendar days are compared, not 24-hour spans: 23:59 and 00:01 are two days although two
    // minutes apart.
    return ta.tm_year == tb.tm_year && ta.tm_yday == tb.tm_yday;
}

}  // namespace

eng::Scene* LevelSelectScene::createScene() {
    eng::Scene* scene = eng::Scene::create();
    LevelSelectScene* map = create();
    if (!scene || !map) return nullptr;
    scene->addChild(map);
    return scene;
}

LevelSelectScene* LevelSelectScene::create() {
    auto* map = new LevelSelectScene();
    if (!map->init()) {
        delete map;
        return nullptr;
    }
    map->autorelease();
    return map;
}

bool LevelSelectScene::init() {
    if (!ScaledLayer::init()) return false;
    Localization::getInstance()->registerLocalized(this);
    // Set before the listeners are installed; the destructor uses it to tell whether they still
    // belong to this map.
    _instance = this;
    SoundManager::getInstance()->playMusic(SoundManager::Cover, true);
    // Goal pictures are read afresh for each map and then cached while it lives.
    LevelButton::clearModeCache();
    // The map is the first screen that needs the level index; a start-up that skipped the
    // preload scene (a test, a tool) still gets the shipped levels.
    if (LevelManager::getInstance()->levelCount == 0) LevelManager::getInstance()->load();

    _layout = eng::LayoutLoader::createNode(LAYOUT);
    if (!_layout) _layout = eng::Node::create();  // the loader logged the file; the map still opens
    addChild(_layout, 0);
    // Queued dialogs go on a holder above the top bar and the feature buttons (z-order 1):
    // shown on the map itself at z-order 0 they would lie beneath the buttons, and a button
    // over a dialog's close button would take its taps.
    _popupLayer = eng::Node::create();
    addChild(_popupLayer, kPopupLayerZ);
    setPopupParent(_popupLayer);

    // Labels first, then listeners: installing them pushes the current values into the labels at
    // once.
    buildTopBar(_layout);
    installDataListeners();
    buildFeatureButtons(_layout);
    buildPath(_layout);
    buildIndicator();
    queueGreetings();

    // Needs the finished path, because it sizes the scroll content and centres a level by the
    // segments' heights.
    refresh(false);
    scheduleUpdate();
    _loading = new LoadingScreen();
    _loading->init(this, kLoadingZ);
    return true;
}

LevelSelectScene::~LevelSelectScene() {
    // The segment objects belong to the map and are deleted here; their nodes belong to the scene
    // tree.
    for (int i = 0; i < _segments.count; ++i) delete _segments[i];
    _segments.clear();
    delete _loading;
    // A map built before this one went (a scene replacing another map) has installed its own
    // listeners already; emptying them would leave its top bar frozen.
    if (_instance != this) return;
    removeDataListeners();
    _instance = nullptr;
}

// ---- building ---------------------------------------------------------------------------------

void LevelSelectScene::buildTopBar(eng::Node* layout) {
    eng::Node* topBar = DialogKit::require(layout, "top_bar", LAYOUT);
    if (topBar) addChildLayout(topBar, Fit, topBar->getPosition(), Top, 0, 1);

    _energyBar = DialogKit::require(topBar, "energy_bar", LAYOUT);
    // Has to run before the click is bound below, because it is what sets _energyPlus.
    bindEnergyBar(_energyBar);
    eng::Node* coinBar = _coinBar = DialogKit::require(topBar, "coin_bar", LAYOUT);
    eng::Node* jewelBar = _jewelBar = DialogKit::require(topBar, "jewel_bar", LAYOUT);
    _coinLabel = DialogKit::require(coinBar, "label", LAYOUT);
    _jewelLabel = DialogKit::require(jewelBar, "label", LAYOUT);

    DialogKit::onClick(_energyPlus, [this] {
        SoundManager::getInstance()->playEffectSound(SoundManager::Click);
        LifeShopDialog* shop = LifeShopDialog::create();
        // The lives shop is created empty and filled by initWithScene; a failed fill shows
        // nothing.
        if (shop && shop->initWithScene(this)) shop->show(this, kDialogZ);
    });
    DialogKit::onClick(DialogKit::require(coinBar, "btn_plus", LAYOUT), [this] {
        SoundManager::getInstance()->playEffectSound(SoundManager::Click);
        showOnMap(CoinShopDialog::create(), "CoinShopDialog");
    });
    DialogKit::onClick(DialogKit::require(jewelBar, "btn_plus", LAYOUT), [this] {
        SoundManager::getInstance()->playEffectSound(SoundManager::Click);
        showOnMap(JewelShopDialog::create(), "JewelShopDialog");
    });
}

void LevelSelectScene::bindEnergyBar(eng::Node* bar) {
    // A node of another type gives null here, so the code that writes to these two labels checks
    // them first.
    _energyLabel = dynamic_cast<eng::ui::Text*>(DialogKit::require(bar, "label", LAYOUT));
    _energyTimeLabel = dynamic_cast<eng::ui::Text*>(DialogKit::require(bar, "time", LAYOUT));
    _energyInfinite = DialogKit::require(bar, "infinite", LAYOUT);
    _energyPlus = DialogKit::require(bar, "btn_plus", LAYOUT);
}

void LevelSelectScene::installDataListeners() {
    GameData* data = GameData::getInstance();
    data->setEnergyListener([this](int energy) { onEnergyChanged(energy); });
    data->setCoinListener([this](int coin) { onCoinChanged(coin); });
    data->setJewelListener([this](int jewel) { onJewelChanged(jewel); });
    // Adding 0 changes no amount but makes the listeners run, which fills the labels with the
    // current values.
    data->plusEnergy(0);
    data->plusCoin(0);
    data->plusJewel(0);
}

void LevelSelectScene::removeDataListeners() {
    GameData* data = GameData::getInstance();
    data->setEnergyListener(nullptr);
    data->setCoinListener(nullptr);
    data->setJewelListener(nullptr);
}

eng::Node* LevelSelectScene::takeFeatureButton(eng::Node* layout, const char* name) {
    eng::Node* button = DialogKit::require(layout, name, LAYOUT);
    // Off the layout and onto the map at z-order 1, so the button stays above the scrolling path
    // at 0.
    moveNode(button, this, 1);
    adjustNodeScale(button, Fit);
    return button;
}

// Feature buttons sound the click and run the press feedback before they act.
void LevelSelectScene::bindFeature(eng::Node* button, std::function<void()> action) {
    DialogKit::bindButton(button, std::move(action));
}

void LevelSelectScene::playMarkLoop(eng::Node* button) {
    eng::Node* mark = DialogKit::require(button, "mark", LAYOUT);
    if (eng::Timeline* timeline = mark ? eng::Timeline::findOn(mark) : nullptr) timeline->gotoFrameAndPlay(0, true);
}

void LevelSelectScene::buildFeatureButtons(eng::Node* layout) {
    // Paired by index with kFeatureButtons. The loop runs to the length of the name list, so a
    // shorter slot list would be read past its end.
    eng::Node** slots[] = {&_btnSetting, &_btnPurchaseFirst, &_btnStreak,  &_btnSpinner,
                           &_btnPiggy,   &_btnChallenge,     &_btnFoxGift, &_btnQuest};
    for (size_t i = 0; i < std::size(kFeatureButtons); ++i) *slots[i] = takeFeatureButton(layout, kFeatureButtons[i]);

    if (eng::SkeletonAnimation* box = _btnPurchaseFirst ? Spine::create("boxbox") : nullptr) {
        const eng::Size size = _btnPurchaseFirst->getContentSize();
        box->setPosition(eng::Vec2(size.width / 2, size.height / 2));
        box->setAnimation(0, "yintong_2", true);
        _btnPurchaseFirst->addChild(box);
    }
    playMarkLoop(_btnSpinner);
    playMarkLoop(_btnQuest);

    DialogKit::onClick(_btnSetting, [this] { showSettings(); });
    DialogKit::onClick(_btnPurchaseFirst, [this] { showOnMap(FirstBuyThingsDlg::create(), "FirstBuyThingsDlg"); });
    bindFeature(_btnStreak, [this] { showWinStreakDlg(true); });
    bindFeature(_btnSpinner, [this] { showSpinnerDlg(); });
    bindFeature(_btnPiggy, [this] { showPiggyDlg(); });
    bindFeature(_btnChallenge, [this] { showChallengeScene(); });
    bindFeature(_btnFoxGift, [this] { showFoxGiftDlg(); });
    bindFeature(_btnQuest, [this] { showQuestDlg(); });
    // The purchase button may belong to an offer already sold, so it is hidden or shown as soon as
    // it exists.
    refreshStarterPack();
}

void LevelSelectScene::buildPath(eng::Node* layout) {
    _scrollView = eng::ui::ScrollView::create();
    _scrollView->setViewSize(eng::Size(VIEW_WIDTH, VIEW_HEIGHT));
    _scrollView->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
    addChild(_scrollView, 0);

    _bottomDecoration = DialogKit::require(layout, "map/seg0", LAYOUT);
    if (_bottomDecoration) {
        // Centred half its height below zero, so its top edge meets the bottom of the first
        // segment.
        _bottomDecoration->setPosition(eng::Vec2(VIEW_WIDTH / 2, -_bottomDecoration->getContentSize().height / 2));
        moveNode(_bottomDecoration, _scrollView, 0);
    }
    const LevelButton::SelectHandler onSelect = [this](eng::Ref* button) { onSelectLevel(button); };
    for (int i = 1; i <= 4; ++i) {
        eng::Node* node = DialogKit::require(layout, DialogKit::format("map/seg%d", i), LAYOUT);
        // A missing segment is skipped and the cycle becomes shorter; the heights and level counts
        // still agree because both are summed from the segments added.
        if (!node) continue;
        const float height = node->getContentSize().height * node->getScaleY();
        // Nodes are placed by their centres and stacked upwards. Heights of 1000 and 800 put the
        // first at y 500 and the second at 1000 + 400 = 1400.
        node->setPosition(eng::Vec2(VIEW_WIDTH / 2, _cycleHeight + height / 2));
        moveNode(node, _scrollView, 0);
        auto* segment = new BgSegment(i - 1, node, onSelect);
        // First levels continue from the levels counted so far: after a segment of 15 levels the
        // next one starts at 16.
        segment->setFirstLevel(_cycleLevels + 1);
        _segments.add(segment);
        _cycleHeight += segment->getHeight();
        _cycleLevels += segment->getLevelCount();
    }
    // The window starts a third of a cycle below the recycling point. With a cycle height of 3000
    // this is -1000, so the first segment moves up once the view has scrolled 2000.
    _referenceOffset = -_cycleHeight / 3;
    _mapLock = DialogKit::require(layout, "maplock", LAYOUT);
    moveNode(_mapLock, _scrollView, 1);
    // Told only once the path is built: the content moves while it is laid out.
    _scrollView->setDelegate(this);
}

void LevelSelectScene::buildIndicator() {
    _indicator = eng::LayoutLoader::createNode(INDICATOR_LAYOUT);
    // The map works without the marker; moveHeaderTo checks for it.
    if (!_indicator) return;
    _indicator->setScale(INDICATOR_SCALE);
    _scrollView->addChild(_indicator, 2);
    _indicatorTimeline = eng::LayoutLoader::createTimeline(INDICATOR_LAYOUT);
    // Attached here but not started; moveHeaderTo plays it once the marker has its place.
    if (_indicatorTimeline) _indicator->runAction(_indicatorTimeline);
}

void LevelSelectScene::queueGreetings() {
    GameData* data = GameData::getInstance();
    // The greetings enter the popup queue in this order. Forced, the win streak dialog skips its
    // once-a-day check.
    if (data->isWinStreakPeriodNow()) showWinStreakDlg(true);
    if (data->getCurrentSpinnerState() == 0) showSpinnerDlg();
    if (data->isFoxLevelGiftBoxDuration()) showFoxGiftDlg();
    // Compared for equality, so a piggy bank past this count brings no greeting.
    if (data->getCurrentPiggyCount() == PIGGY_GREETING_JEWELS) showPiggyDlg();
    AchievementManager* quests = AchievementManager::getInstance();
    for (int slot = 0; slot < AchievementManager::SLOT_COUNT; ++slot) {
        const AchievementTask* task = quests->getTask(slot);
        if (task && task->isDone()) {
            showQuestDlg();
            // One finished quest is enough; more of them must not queue the dialog again.
            break;
        }
    }
}

// ---- the path ---------------------------------------------------------------------------------

int LevelSelectScene::levelCount() const { return LevelManager::getInstance()->levelCount; }

// The level the map centres on: the one in play, or the top level (never past the last
// shipped level, so a top level from a longer game version shows the last level).
int LevelSelectScene::currentLevelOrTop() const {
    const int current = LevelManager::getInstance()->getLevelId();
    // A level already chosen wins over the top level, so the view returns to where the player was.
    if (current > 0) return current;
    return std::max(1, std::min(GameData::getInstance()->getTopLevel(), levelCount()));
}

void LevelSelectScene::refresh(bool force) {
    GameData* data = GameData::getInstance();
    const int count = levelCount();
    // Levels are laid open in whole blocks. With a block of 20, a top level of 47 gives 47 / 20 *
    // 20 + 19 = 59, and a top level of 60 moves the cap to 79.
    const int cap = data->getTopLevel() / LEVEL_BLOCK * LEVEL_BLOCK + LEVEL_BLOCK - 1;
    const int shown = std::min(count, cap);
    DialogKit::setShown(_mapLock, cap < count);
    if (_scrollView && shown >= 1) {
        const float top = std::floor(getOffsetForLevel(shown));
        // The content height has to be set before gotoLevel below, which clamps its target to it.
        _scrollView->setInnerContainerSize(eng::Size(VIEW_WIDTH, top + kContentAboveLevel));
        if (_mapLock) {
            // Within the last block nothing further is shipped, so the lock carries the
            // coming-soon picture instead.
            if (shown > count - LEVEL_BLOCK) {
                if (auto* image = dynamic_cast<eng::ui::ImageView*>(_mapLock)) image->loadTexture(COMING_SOON_IMAGE);
            }
            _mapLock->setPosition(eng::Vec2(VIEW_WIDTH / 2, top + LEVEL_SCREEN_Y + _mapLock->getContentSize().height / 2));
        }
    }
    gotoLevel(currentLevelOrTop());
    // Booster listeners installed by another screen are dropped here, so a booster change no
    // longer calls into it.
    for (int i = 0; i < BOOSTER_TYPE_COUNT; ++i) data->setBoosterListener(static_cast<BoosterType>(i), nullptr);
    refreshSegments(force);
    refreshEnergyTime();
    refreshWinStreak();
    refreshSpinner();
    refreshChallenge();
}

void LevelSelectScene::refreshSegments(bool force) {
    for (int i = 0; i < _segments.count; ++i) _segments[i]->refresh(force);
}

// Gives the height of a level's button on the whole path, independent of where the segments stand
// now. Heights of full cycles are added first, then the segments below the level, then the
// button's place in its segment.
float LevelSelectScene::getOffsetForLevel(int level, BgSegment** segment) const {
    if (segment) *segment = nullptr;
    if (_cycleLevels <= 0 || level < 1) return 0.0f;
    // With four segments of 15 levels, level 140 is cycle 2 with rest 20: two cycle heights, plus
    // the first segment's height, plus the place of button 5 in the second.
    const int cycle = level / _cycleLevels;
    int rest = level % _cycleLevels;
    float offset = _cycleHeight * static_cast<float>(cycle);
    // A multiple of the cycle length gives the top edge of its cycle, not the height of its
    // button; getPositionForLevel gives the button.
    if (rest == 0) {
        if (segment) *segment = _segments[_segments.count - 1];
        return offset;
    }
    // Recycling rotates the list, so the walk starts at the segment with index 0 wherever it
    // stands and wraps around at the end.
    int at = _segments.find([](BgSegment* s) { return s->getIndex() == 0; });
    if (at < 0) at = 0;
    for (int walked = 0; walked < _segments.count; ++walked) {
        BgSegment* s = _segments[(at + walked) % _segments.count];
        if (rest > s->getLevelCount()) {
            offset += s->getHeight();
            rest -= s->getLevelCount();
            continue;
        }
        if (segment) *segment = s;
        return offset + s->getButton(rest - 1)->getHolder()->getPositionY();
    }
    return offset;
}

eng::Vec2 LevelSelectScene::getPositionForLevel(int level, BgSegment** segment) const {
    if (segment) *segment = nullptr;
    if (_cycleLevels <= 0 || level < 1) return eng::Vec2::ZERO;
    // The last level of a cycle is the last level of the last segment of the cycle before.
    int cycle = level / _cycleLevels;
    int rest = level % _cycleLevels;
    if (rest == 0) {
        // With 60 levels in a cycle, level 120 divides into cycle 2 with rest 0, but its button is
        // number 60 of cycle 1.
        --cycle;
        rest = _cycleLevels;
    }
    float offset = _cycleHeight * static_cast<float>(cycle);
    int at = _segments.find([](BgSegment* s) { return s->getIndex() == 0; });
    if (at < 0) at = 0;
    for (int walked = 0; walked < _segments.count; ++walked) {
        BgSegment* s = _segments[(at + walked) % _segments.count];
        if (rest > s->getLevelCount()) {
            offset += s->getHeight();
            rest -= s->getLevelCount();
            continue;
        }
        if (segment) *segment = s;
        const eng::Node* holder = s->getButton(rest - 1)->getHolder();
        return eng::Vec2(holder->getPositionX(), offset + holder->getPositionY());
    }
    return eng::Vec2(VIEW_WIDTH / 2, offset);
}

// Moves the whole window by full cycles, down when negative. The order of the segments does not
// change, so a long jump needs no segment-by-segment recycling.
void LevelSelectScene::shiftCycles(int cycles) {
    if (cycles == 0) return;
    const float dy = _cycleHeight * static_cast<float>(cycles);
    for (int i = 0; i < _segments.count; ++i) {
        BgSegment* s = _segments[i];
        eng::Node* node = s->getNode();
        node->setPositionY(node->getPositionY() + dy);
        // Level numbers move together with the nodes; otherwise a segment would show the levels of
        // its old place.
        s->setFirstLevel(s->getFirstLevel() + _cycleLevels * cycles);
    }
    // The reference moves against the nodes, so the distance that scrollViewDidScroll measures
    // stays true for the new place.
    _referenceOffset -= dy;
}

void LevelSelectScene::gotoLevel(int level) {
    if (!_scrollView) return;
    const float maxOffset = std::max(0.0f, _scrollView->getInnerContainerSize().height - VIEW_HEIGHT);
    // Puts the level LEVEL_SCREEN_Y above the lower edge of the view, except near the ends of the
    // path, where the clamp keeps the view on the content.
    const float o = std::clamp(getOffsetForLevel(level) - LEVEL_SCREEN_Y, 0.0f, maxOffset);
    const float t = o + _referenceOffset;
    if (_cycleHeight > 0.0f && t > _cycleHeight) {
        // With a cycle height of 3000, a reference of -1000 and o = 9500, t is 8500 and the window
        // moves 2 cycles. The 2500 left over is less than a cycle and is left to recycling.
        shiftCycles(static_cast<int>(std::floor(t / _cycleHeight)));
    } else if (_cycleHeight > 0.0f && -t > _cycleHeight) {
        shiftCycles(-static_cast<int>(std::floor(-t / _cycleHeight)));
    }
    refreshSegments(false);
    // The content moves down as the view moves up, so scroll offsets are negative.
    _scrollView->setContentOffset(eng::Vec2(0.0f, -o), false);
}

void LevelSelectScene::scrollViewDidScroll(eng::ui::ScrollView* view) {
    // A cycle height of 0 would make the threshold 0, and recycling would never bring the distance
    // below it.
    if (!view || _segments.count == 0 || _cycleHeight <= 0.0f) return;
    const float threshold = _cycleHeight / 3;
    // Measures how far the view has moved from the window's reference. At a cycle height of 3000
    // the window follows once this reaches 1000 either way; both loops repeat because one fast
    // scroll can pass several segments.
    float d = _referenceOffset - view->getContentOffset().y;
    while (d >= threshold) recycleUp(), d = _referenceOffset - view->getContentOffset().y;
    // The window does not move below level 1, however far the view is pulled down.
    while (d < 0 && -d >= threshold && _segments[0]->getFirstLevel() > 1) {
        recycleDown();
        d = _referenceOffset - view->getContentOffset().y;
    }
}

// The bottom segment goes above the top one and shows the levels after it.
void LevelSelectScene::recycleUp() {
    BgSegment* bottom = _segments[0];
    BgSegment* top = _segments[_segments.count - 1];
    eng::Node* node = bottom->getNode();
    // Nodes are placed by their centres, so the distance between two neighbours is half of each
    // height.
    node->setPositionY(top->getNode()->getPositionY() + top->getHeight() / 2 + bottom->getHeight() / 2);
    // A top segment that starts at 46 with 15 levels gives the moved one 61. A first level of 0
    // there makes the numbering start at 1.
    bottom->setFirstLevel(top->getFirstLevel() == 0 ? 1 : top->getFirstLevel() + top->getLevelCount());
    bottom->refresh(false);
    _segments.removeAt(0);
    _segments.add(bottom);
    // The reference drops by the height moved, which also lowers the measured distance and lets
    // the scroll loop end.
    _referenceOffset -= bottom->getHeight();
}

// The top segment goes below the bottom one and shows the levels before it.
void LevelSelectScene::recycleDown() {
    BgSegment* bottom = _segments[0];
    BgSegment* top = _segments[_segments.count - 1];
    eng::Node* node = top->getNode();
    node->setPositionY(bottom->getNode()->getPositionY() - bottom->getHeight() / 2 - top->getHeight() / 2);
    // A bottom segment that starts at 61 makes a moved one of 15 levels start at 46.
    top->setFirstLevel(bottom->getFirstLevel() - top->getLevelCount());
    top->refresh(false);
    _segments.removeAt(_segments.count - 1);
    // The list is rebuilt with the moved segment in front, because index 0 must remain the lowest
    // one.
    List<BgSegment*> reordered;
    reordered.add(top);
    for (int i = 0; i < _segments.count; ++i) reordered.add(_segments[i]);
    _segments = std::move(reordered);
    _referenceOffset += top->getHeight();
}

BgSegment* LevelSelectScene::findSegmentShowing(int level) const {
    for (int i = 0; i < _segments.count; ++i) {
        // The first level belongs to the segment and the one after its last does not. A level
        // outside the current window gives null.
        BgSegment* s = _segments[i];
        if (level >= s->getFirstLevel() && level < s->getFirstLevel() + s->getLevelCount()) return s;
    }
    return nullptr;
}

void LevelSelectScene::moveHeaderTo(int level, bool animate) {
    GameData* data = GameData::getInstance();
    // The first-visit flag ends here, so enterMap has to read it before this call.
    if (data->isFirstLevelShow()) data->clearFirstLevelShow();
    if (!_indicator) {
        // Without a marker the first level still starts by itself for a new player.
        if (!animate && data->getTopLevel() == 1) startLevel(1, false);
        return;
    }
    const eng::Vec2 target = getPositionForLevel(level) + eng::Vec2(0.0f, INDICATOR_RAISE);
    eng::Timeline* timeline = _indicatorTimeline;
    if (animate) {
        // The marker rests on its first frame while it travels, then loops again once it has
        // arrived and paused for 0.1 s.
        if (timeline) timeline->gotoFrameAndPause(0);
        _indicator->runAction(eng::Sequence::create(eng::MoveTo::create(kIndicatorMoveSeconds, target),
                                                    eng::DelayTime::create(kIndicatorPauseSeconds),
                                                    eng::CallFunc::create([timeline] {
                                                        if (timeline) timeline->gotoFrameAndPlay(0, true);
                                                    })));
        return;
    }
    _indicator->setPosition(target);
    if (timeline) timeline->gotoFrameAndPlay(0, true);
    // A player still on level 1 goes straight into it, without the start dialog.
    if (data->getTopLevel() == 1) startLevel(1, false);
}

// ---- levels -----------------------------------------------------------------------------------

void LevelSelectScene::onSelectLevel(eng::Ref* button) {
    SoundManager::getInstance()->playEffectSound(SoundManager::Click);
    auto* node = dynamic_cast<eng::Node*>(button);
    // The button's tag is the level it shows, written by LevelButton::setLevel.
    if (node) onSelectLevelIndex(node->getTag(), false);
}

void LevelSelectScene::onSelectLevelIndex(int level, bool) {
    LevelManager* manager = LevelManager::getInstance();
    // A level the manager refuses ends the selection here, before the current level is used.
    if (!manager->setCurrentLevel(level)) return;
    Level* current = manager->getCurrentLevel();
    current->initBubbleCollection();
    GameData* data = GameData::getInstance();
    // Stricter than the box shown on the map: the gifts open only on the top level itself, so with
    // a top level of 20 a tap on 32 shows none.
    const bool giftLevel = data->isFoxLevelGiftBoxDuration() && level % FOX_GIFT_LEVEL_STEP == 0 && level == data->getTopLevel();
    if (!giftLevel) {
        openStartDialog(level);
        return;
    }
    // The gifts are set up once for a level, so opening it again shows the same ones.
    if (!current->hasFoxGift) current->initFoxGift();
    FoxBoxShowInsideDlg* gifts = FoxBoxShowInsideDlg::create();
    if (!gifts || !gifts->initWithRewards(current->foxGiftCount, current->foxGifts)) {
        // Gifts that cannot be shown must not block the level.
        openStartDialog(level);
        return;
    }
    // The start dialog waits until the gift box is closed, so the two do not overlap.
    gifts->addCloseListener([this, level](int) { openStartDialog(level); });
    gifts->show(this, kDialogZ);
}

void LevelSelectScene::openStartDialog(int level) {
    LevelStartDialog* dialog = LevelStartDialog::create();
    // The dialog is built from the manager's current level, so setCurrentLevel has to succeed
    // before this is called; `level` serves the play listener and the log.
    if (!dialog || !dialog->initWithLevel(LevelManager::getInstance()->getCurrentLevel())) {
        eng::log("LevelSelectScene: the start dialog of level %d did not open", level);
        return;
    }
    dialog->setOnPlayListener([this, level] { startLevel(level, true); });
    dialog->show(this, kDialogZ);
}

void LevelSelectScene::startLevel(int level, bool selected) {
    // `selected` says that the current level is already set, as it is after the start dialog;
    // otherwise it is set here.
    if (!selected && !LevelManager::getInstance()->setCurrentLevel(level)) return;
    GameData* data = GameData::getInstance();
    // Without a life the lives shop opens in place of the level, and the player has to choose the
    // level again afterwards.
    if (data->getEnergy() < 1) {
        LifeShopDialog* shop = LifeShopDialog::create();
        if (shop && shop->initWithScene(this)) shop->show(this, kDialogZ);
        return;
    }
    // Full lives have no countdown running, so the period starts as this level begins. Above the
    // cap none is started, since one life less still leaves the cap.
    if (data->getEnergy() == MAX_REGEN_ENERGY) startEnergyCountdown();
    coverAndPush([] { return GamePlayLayer::createScene(); });
}

// The scene is made inside the callback, after the cover has closed, so its building stays hidden.
// Without a cover it is pushed at once.
void LevelSelectScene::coverAndPush(std::function<eng::Scene*()> makeScene) {
    auto push = [makeScene = std::move(makeScene)] {
        eng::Director* director = eng::Director::getInstance();
        eng::Scene* scene = director ? makeScene() : nullptr;
        // A scene that could not be made is not pushed, and the map stays on top.
        if (scene) director->pushScene(scene);
    };
    if (!_loading) {
        push();
        return;
    }
    _loading->reset(false, -1, false);
    _loading->close(std::move(push));
}

void LevelSelectScene::showResultDlg() {
    LevelManager* manager = LevelManager::getInstance();
    const Level* current = manager->getCurrentLevel();
    // After a win the next level is selected as if tapped. The id is read after gotoNextLevel has
    // advanced it.
    if (current && current->isSuccess() && manager->gotoNextLevel()) onSelectLevelIndex(manager->getLevelId(), false);
}

// ---- feature buttons --------------------------------------------------------------------------

void LevelSelectScene::showOnMap(Popup* popup, const char* missingName) {
    if (!popup) {
        eng::log("LevelSelectScene: %s did not open", missingName);
        return;
    }
    popup->show(this, kDialogZ);
}

void LevelSelectScene::refreshStarterPack() { DialogKit::setShown(_btnPurchaseFirst, !GameData::getInstance()->getStarterPack()); }

void LevelSelectScene::refreshWinStreak() {
    GameData* data = GameData::getInstance();
    const bool period = data->isWinStreakPeriodNow();
    DialogKit::setShown(_btnStreak, period);
    if (period) {
        DialogKit::setText(DialogKit::find(_btnStreak, "time"),
                           Util::getTimeString(static_cast<int>(data->getWinStreakRemainTime())));
    } else if (data->getCurWinStreak() != 0) {
        data->clearCurWinStreak();
    }
}

void LevelSelectScene::refreshSpinner() {
    const GameData* data = GameData::getInstance();
    const int state = data->getCurrentSpinnerState();
    bool shown = data->isSpinnerDelayTime() && state != 0;
    // In state 1 the mark also needs a reward video to be ready; in state 0 it stays hidden.
    if (shown && state == 1) shown = VumoBridge::hasRewardVideoAds();
    DialogKit::setShown(DialogKit::find(_btnSpinner, "mark"), shown);
}

void LevelSelectScene::refreshFoxGiftBox() {
    const GameData* data = GameData::getInstance();
    const bool period = data->isFoxLevelGiftBoxDuration();
    DialogKit::setShown(_btnFoxGift, period);
    if (!period) return;  // outside the period a button's refresh has nothing to do
    DialogKit::setText(DialogKit::find(_btnFoxGift, "lbl_time"),
                       Util::getTimeDayString(static_cast<int>(data->getFoxLevelGiftBoxTime())));
    // The gift boxes on the path show the same countdown, so they are refreshed together with the
    // button.
    for (int i = 0; i < _segments.count; ++i) _segments[i]->refreshButtons();
}

void LevelSelectScene::refreshQuest() {
    AchievementManager* quests = AchievementManager::getInstance();
    bool done = false;
    // The search stops at the first finished quest, since one is enough for the mark.
    for (int slot = 0; slot < AchievementManager::SLOT_COUNT && !done; ++slot) {
        const AchievementTask* task = quests->getTask(slot);
        done = task && task->isDone();
    }
    DialogKit::setShown(DialogKit::find(_btnQuest, "mark"), done);
}

void LevelSelectScene::refreshChallenge() { DialogKit::setShown(_btnChallenge, GameData::getInstance()->isChallengeDuration()); }

void LevelSelectScene::showWinStreakDlg(bool force) {
    GameData* data = GameData::getInstance();
    if (!data->isWinStreakPeriodNow()) return;
    // Unforced, the dialog comes once per local day, and the day is noted before the dialog is
    // made.
    if (!force) {
        const GameClock::Seconds now = GameClock::now();
        if (sameLocalDay(data->getLastWinStreakShowTime(), now)) return;
        data->setLastWinStreakShowTime(now);
    }
    WinStreakDialog* dialog = WinStreakDialog::create();
    if (dialog && dialog->initWithScene(this)) registerPopupToShow(dialog);
}

void LevelSelectScene::showQuestDlg() {
    if (QuestsDialog* dialog = QuestsDialog::create()) registerPopupToShow(dialog);
}

void LevelSelectScene::showFoxGiftDlg() {
    if (FoxGiftHintDlg* dialog = FoxGiftHintDlg::create()) registerPopupToShow(dialog);
}

void LevelSelectScene::showSpinnerDlg() {
    if (SpinDialog* dialog = SpinDialog::create()) registerPopupToShow(dialog);
}

void LevelSelectScene::showPiggyDlg() {
    if (PiggyBankDlg* dialog = PiggyBankDlg::create()) registerPopupToShow(dialog);
}

void LevelSelectScene::showChallengeScene() {
    coverAndPush([] { return ChallengeScene::createScene(); });
}

void LevelSelectScene::showSettings() {
    SlideLobbySettings* panel = SlideLobbySettings::create();
    // Checked before the listeners are paused: leaving after that would keep the map deaf with no
    // panel to wake it.
    if (!panel || !getParent()) return;
    // The map hears nothing while the panel is open; closing the panel lets it hear again.
    getEventDispatcher()->pauseEventListenersForTarget(this, true);
    panel->show(this, getLocalZOrder());
}

void LevelSelectScene::showExitDlg() {
    if (eng::Director* director = eng::Director::getInstance()) director->end();
}

// ---- entering and keys ------------------------------------------------------------------------

void LevelSelectScene::onEnter() {
    ScaledLayer::onEnter();
    FirebaseAnalyticsHelper::setCurrentScene("LevelMap");
    // A store that cannot save tells the player once a run, on whichever screen comes first.
    StorageNotice::showIfNeeded(this);
}

void LevelSelectScene::onEnterTransitionDidFinish() {
    ScaledLayer::onEnterTransitionDidFinish();
    if (!_loading) {
        enterMap();
        return;
    }
    _loading->reset(false, -1, false);
    // The marker, the keys and the first-visit scroll wait until the cover has opened, so the
    // player sees them happen.
    _loading->open([this] { enterMap(); });
}

void LevelSelectScene::enterMap() {
    // The map is entered again when a pushed scene returns to it; the flag keeps a second listener
    // from handling each key twice.
    if (!_keyListening) {
        auto* listener = eng::EventListenerKeyboard::create();
        listener->onKeyReleased = [this](eng::KeyCode key, eng::Event* event) { onKeyReleased(key, event); };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
        _keyListening = true;
    }
    GameData* data = GameData::getInstance();
    LevelManager* manager = LevelManager::getInstance();
    const int reached = std::max(1, std::min(levelCount(), data->getTopLevel()));
    // New players first see the map from level 15 and then ride down to their own level.
    if (data->isFirstLevelShow() && reached <= kFirstVisitMaxLevel && _scrollView) {
        const int current = currentLevelOrTop();
        gotoLevel(kFirstVisitLevel);
        const float dy = getOffsetForLevel(kFirstVisitLevel) - getOffsetForLevel(current);
        // Offsets are negative, so adding the difference moves the view down. If level 15 lies at
        // 3000 and the current level at 200, y grows by 2800 within 1.5 s.
        _scrollView->setContentOffsetInDuration(_scrollView->getContentOffset() + eng::Vec2(0.0f, dy), kScrollInSeconds);
    }
    // The marker travels when the level last played is just below the top level: after winning
    // level 7 the top is 8, and 7 + 1 == 8. In other cases it is placed at once.
    moveHeaderTo(reached, manager->getLevelId() + 1 == data->getTopLevel());
}

void LevelSelectScene::onKeyReleased(eng::KeyCode key, eng::Event* event) {
    if (key == eng::KeyCode::Back || key == eng::KeyCode::Backspace) {
        event->stopPropagation();
        showExitDlg();
    } else if (key == eng::KeyCode::Tester) {
        event->stopPropagation();
        // A random number that is no valid level is refused by setCurrentLevel and does nothing.
        onSelectLevelIndex(Math::random(1, levelCount() + 1), false);
    }
}

void LevelSelectScene::onLanguageChanged() {
    if (GameData::getInstance()->getEnergy() > 4 && _energyTimeLabel) _energyTimeLabel->setString("MAX");
}

// ---- lives ------------------------------------------------------------------------------------

bool LevelSelectScene::countsDown() {
    const GameData* data = GameData::getInstance();
    // Unlimited lives count down to their end and lives below the cap to the next life; at the cap
    // nothing runs.
    return data->isUnlimitedEnergy() || data->getEnergy() < MAX_REGEN_ENERGY;
}

// Works the lives out again from the saved time, which also pays for time spent away from the map.
// The saved time means the end of the period while lives are unlimited, and otherwise the moment
// from which the next life is counted.
void LevelSelectScene::refreshEnergyTime() {
    GameData* data = GameData::getInstance();
    const GameClock::Seconds now = GameClock::now();
    // A "lasttime" left by a clock that once ran ahead would hold back every refill until then.
    data->repairLastEnergyTime();
    if (data->isUnlimitedEnergy()) {
        // "lasttime" holds the end of the unlimited period.
        const GameClock::Seconds left = data->getLastEnergyTime() - now;
        _energyTime = static_cast<float>(left);
        if (left <= 0) data->plusEnergy(-GameData::UNLIMITED_ENERGY);
    } else if (data->getEnergy() < MAX_REGEN_ENERGY) {
        const GameClock::Seconds last = data->getLastEnergyTime();
        const GameClock::Seconds elapsed = now - last;
        if (last == 0) {
            // Lives below the cap with no life ever counted: counting starts now, instead of a
            // countdown that would never run out.
            data->setLastEnergyTime(now);
            _energyTime = ENERGY_PERIOD;
        } else if (elapsed <= 0) {
            // "lasttime" in the future (the clock was set back): no lives, a full period.
            _energyTime = ENERGY_PERIOD;
        } else {
            // With a period of 1800 s and 4000 s elapsed, 2 lives are due and the countdown shows
            // 1800 - 400 = 1400 s.
            const GameClock::Seconds periods = elapsed / ENERGY_PERIOD;
            if (periods > 0) {
                // Waiting never fills beyond the cap: with room for 1 life, the 2 due become 1.
                const int room = MAX_REGEN_ENERGY - data->getEnergy();
                data->plusEnergy(static_cast<int>(std::min<GameClock::Seconds>(periods, room)));
                data->setLastEnergyTime(now);
            }
            if (data->getEnergy() < MAX_REGEN_ENERGY) _energyTime = static_cast<float>(ENERGY_PERIOD - elapsed % ENERGY_PERIOD);
        }
        if (data->getEnergy() < MAX_REGEN_ENERGY) {
            // A fresh accumulator gives the first second of the countdown its full length.
            _energyAccum = 0.0f;
            scheduleUpdate();
        }
    }
    updateEnergyTime();
}

void LevelSelectScene::update(float dt) {
    if (countsDown()) {
        _energyAccum += dt;
        if (_energyAccum >= 1.0f) {
            // The rest of the frame time carries over. After a frame of 2.5 s one step runs now
            // and the next follows on the next frame.
            _energyAccum -= 1.0f;
            energyStep();
        }
    }
    // The periods depend on the clock, so the buttons are checked each frame and appear or vanish
    // without the map being entered again.
    refreshWinStreak();
    refreshSpinner();
    refreshChallenge();
    refreshFoxGiftBox();
    refreshQuest();
}

// Takes one second off directly, past the accumulator, so the caller has to supply the rhythm.
void LevelSelectScene::onTick() {
    if (countsDown()) energyStep();
}

void LevelSelectScene::energyStep() {
    _energyTime -= 1.0f;
    // At zero or below, not only at exactly zero: a countdown that skipped past zero would
    // otherwise never grant its life.
    if (_energyTime <= 0.0f) {
        GameData* data = GameData::getInstance();
        data->plusEnergy(1);  // unlimited lives stay unlimited; their listener ends the period
        // The next period counts from this grant; with the old time left in place,
        // refreshEnergyTime would pay the same period again.
        data->setLastEnergyTime(GameClock::now());
        if (data->getEnergy() < MAX_REGEN_ENERGY) _energyTime = ENERGY_PERIOD;
    }
    updateEnergyTime();
}

// Sets the shown countdown and the saved time together, so that refreshEnergyTime later finds the
// same period.
void LevelSelectScene::startEnergyCountdown() {
    _energyTime = ENERGY_PERIOD;
    _energyAccum = 0.0f;
    scheduleUpdate();
    GameData::getInstance()->setLastEnergyTime(GameClock::now());
}

void LevelSelectScene::updateEnergyTime() {
    const int seconds = static_cast<int>(_energyTime);
    // The text shows "FULL" when nothing counts down; the listener below gets the seconds in
    // either case.
    if (_energyTimeLabel) _energyTimeLabel->setString(countsDown() ? Util::getTimeString(seconds) : "FULL");
    if (_energyTimeListener) {
        const EnergyTimeListener call = _energyTimeListener;  // it may replace itself
        call(seconds);
    }
}

// Runs on each change of the lives, also from inside refreshEnergyTime and energyStep when they
// add or take lives.
void LevelSelectScene::onEnergyChanged(int energy) {
    const bool unlimited = energy == GameData::UNLIMITED_ENERGY;
    if (_energyLabel) {
        _energyLabel->setVisible(!unlimited);
        if (!unlimited) _energyLabel->setString(DialogKit::format("%d", energy));
    }
    DialogKit::setShown(_energyPlus, !unlimited);
    DialogKit::setShown(_energyInfinite, unlimited);
    if (unlimited) {
        // Relies on the end of the unlimited period being stored before the lives were changed, as
        // grantUnlimitedLives does.
        refreshEnergyTime();
        scheduleUpdate();
    } else if (energy >= MAX_REGEN_ENERGY) {
        // Reaching the cap stops the countdown, so no later step would replace the time with
        // "FULL".
        updateEnergyTime();
    }
}

void LevelSelectScene::onCoinChanged(int coin) { DialogKit::setText(_coinLabel, DialogKit::format("%d", coin)); }

void LevelSelectScene::onJewelChanged(int jewel) { DialogKit::setText(_jewelLabel, DialogKit::format("%d", jewel)); }

eng::Node* LevelSelectScene::getEnergyCounter() const { return _energyLabel; }

eng::Node* LevelSelectScene::getMapNode(const std::string& name) const {
    const size_t slash = name.find('/');
    // "coin_bar/label" is split into the bar and the path below it. The bars are looked up through
    // members, and a name without a slash is a direct child of the map.
    if (slash == std::string::npos) return getChildByName(name);
    const std::string bar = name.substr(0, slash);
    eng::Node* barNode = bar == "energy_bar" ? _energyBar : bar == "coin_bar" ? _coinBar : bar == "jewel_bar" ? _jewelBar : nullptr;
    // Only the first slash splits the name, so the rest may itself be a path of several nodes.
    return DialogKit::find(barNode, name.substr(slash + 1));
}
