#pragma once
#include <functional>
#include <string>
#include "core/List.h"
#include "data/ILocalized.h"
#include "engine/base/Vec2.h"
#include "engine/events/KeyCode.h"
#include "engine/ui/ScrollViewDelegate.h"
#include "ui/PopupFrame.h"
#include "ui/ScaledLayer.h"

namespace eng {
class Event;
class Ref;
class Scene;
class Timeline;
namespace ui {
class ScrollView;
class Text;
}  // namespace ui
}  // namespace eng
class BgSegment;
class LoadingScreen;
class Popup;

// The world map: an endless vertical path of level buttons on four recycled segments, the top
// bar (lives with their countdown, coins, jewels), a column of feature buttons and the dialogs
// that greet the player, queued one after another.
//
// Numbering: the four segments hold N levels together (one cycle) and are H units tall. The
// scroll content is as tall as the levels the player may see; the segments are moved up or
// down by whole segments as the player scrolls (scrollViewDidScroll) or by whole cycles when
// the map jumps to a level (gotoLevel), and are relabelled with the levels they now show.
//
// The lives countdown runs only while the map's per-frame update runs; lives granted meanwhile
// go through GameData and the lives listener the map installs for its lifetime.
class LevelSelectScene : public pro::ScaledLayer,
                         public eng::ui::ScrollViewDelegate,
                         public ILocalized,
                         public PopupFrame {
public:
    using EnergyTimeListener = std::function<void(int seconds)>;

    static constexpr int MAX_REGEN_ENERGY = 5;  // lives refill up to this many
    static constexpr int ENERGY_PERIOD = 1800;  // seconds per regenerated life
    // The map shows the levels of the player's block of 15 and no further.
    static constexpr int LEVEL_BLOCK = 15;
    static constexpr int FOX_GIFT_LEVEL_STEP = 16;
    static constexpr int PIGGY_GREETING_JEWELS = 55;
    static constexpr float VIEW_WIDTH = 720.0f;
    static constexpr float VIEW_HEIGHT = 1280.0f;
    // A level the map goes to sits a third of the screen above the bottom edge.
    static constexpr float LEVEL_SCREEN_Y = 426.66666f;
    static constexpr float INDICATOR_SCALE = 0.8f;
    static constexpr float INDICATOR_RAISE = 60.0f;

    static constexpr const char* LAYOUT = "new/Scene/LevelSelectScene.csb";
    static constexpr const char* INDICATOR_LAYOUT = "new/Scene/LevelIndicator.csb";
    static constexpr const char* COMING_SOON_IMAGE = "new/Scene/cloud_comingsoon.png";

    // The live map, or null.
    static LevelSelectScene* _instance;

    // A new engine scene holding one map.
    static eng::Scene* createScene();
    static LevelSelectScene* create();
    bool init() override;
    ~LevelSelectScene() override;

    // ---- the path ----------------------------------------------------------------------------
    // Sets the visible extent (the block cap, the lock or coming-soon cloud), goes to the
    // current level and refreshes the segments (relabelled anyway when `force`), the lives
    // countdown and the feature buttons.
    void refresh(bool force);
    // Recycles a segment from one end of the path to the other as the content moves.
    void scrollViewDidScroll(eng::ui::ScrollView* view) override;
    // Content y of a level's holder; `segment` (when given) receives the segment that holds it.
    float getOffsetForLevel(int level, BgSegment** segment = nullptr) const;
    // The holder's point in scroll-content coordinates.
    eng::Vec2 getPositionForLevel(int level, BgSegment** segment = nullptr) const;
    // Shows `level` a third of the way up the screen, moving the segments by whole cycles.
    void gotoLevel(int level);
    // The level indicator goes to `level` (moving there when `animate`).
    void moveHeaderTo(int level, bool animate);

    // ---- levels ------------------------------------------------------------------------------
    // A level button was pressed: the click sound, then onSelectLevelIndex(its tag).
    void onSelectLevel(eng::Ref* button);
    // Makes `level` current and opens its start dialog (after the fox gift's rewards on a gift
    // level). `flag` has no effect.
    void onSelectLevelIndex(int level, bool flag);
    // Checks the lives and pushes the level scene; `selected` true: `level` is current already.
    void startLevel(int level, bool selected);
    // After a won level: the next level's start dialog, when there is a next level.
    void showResultDlg();

    // ---- feature buttons ---------------------------------------------------------------------
    void refreshStarterPack();
    void refreshWinStreak();
    void refreshSpinner();
    void refreshFoxGiftBox();
    void refreshQuest();
    void refreshChallenge();
    // Queues the win-streak dialog during the period; unless `force`, once a local day.
    void showWinStreakDlg(bool force);
    void showQuestDlg();
    void showFoxGiftDlg();
    void showSpinnerDlg();
    void showPiggyDlg();
    // Covers the map and pushes the challenge scene.
    void showChallengeScene();
    // Opens the settings side panel, the map sliding aside.
    void showSettings();
    // Ends the application.
    void showExitDlg();

    // ---- lives -------------------------------------------------------------------------------
    // Takes the lives nodes ("label", "time", "infinite", "btn_plus") of a top-bar "energy_bar".
    void bindEnergyBar(eng::Node* bar);
    // Catches the lives up from "lasttime" and sets the countdown.
    void refreshEnergyTime();
    // The countdown step, then the feature buttons.
    void update(float dt) override;
    // The one-second countdown step, without the accumulator.
    void onTick();
    // Shows the countdown (or "FULL") and tells the countdown listener.
    void updateEnergyTime();
    // A level started with full lives: the next life is counted from now.
    void startEnergyCountdown();
    // The top-bar listeners installed on the player data.
    void onEnergyChanged(int energy);
    void onCoinChanged(int coin);
    void onJewelChanged(int jewel);

    void setEnergyTimeListener(EnergyTimeListener listener) { _energyTimeListener = std::move(listener); }
    float getEnergyTime() const { return _energyTime; }
    eng::ui::Text* getEnergyTimeLabel() const { return _energyTimeLabel; }
    eng::ui::Text* getEnergyLabel() const { return _energyLabel; }

    // The "label" of each top-bar counter, the target of reward flights; null when absent.
    eng::Node* getEnergyCounter() const;
    eng::Node* getCoinCounter() const { return _coinLabel; }
    eng::Node* getJewelCounter() const { return _jewelLabel; }

    // ---- entering and keys -------------------------------------------------------------------
    // Reports the screen "LevelMap" each time the map becomes the running scene again.
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onLanguageChanged() override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event);

    // ---- state, for the screens that build on the map and for tests --------------------------
    eng::ui::ScrollView* getScrollView() const { return _scrollView; }
    const List<BgSegment*>& getSegments() const { return _segments; }
    int getCycleLevelCount() const { return _cycleLevels; }
    float getCycleHeight() const { return _cycleHeight; }
    float getReferenceOffset() const { return _referenceOffset; }
    eng::Node* getMapLock() const { return _mapLock; }
    eng::Node* getLevelIndicator() const { return _indicator; }
    eng::Node* getBottomDecoration() const { return _bottomDecoration; }
    // A feature button ("btn_setting", "btn_quest", ...) or a top-bar node ("coin_bar/btn_plus").
    eng::Node* getMapNode(const std::string& name) const;
    // The segment showing `level` now, or null.
    BgSegment* findSegmentShowing(int level) const;
    LoadingScreen* getLoadingScreen() const { return _loading; }
    // The node queued dialogs are shown on.
    eng::Node* getPopupLayer() const { return _popupLayer; }

protected:
    LevelSelectScene() = default;

private:
    static bool countsDown();
    void energyStep();

    void buildTopBar(eng::Node* layout);
    void buildFeatureButtons(eng::Node* layout);
    void buildPath(eng::Node* layout);
    void buildIndicator();
    void queueGreetings();
    eng::Node* takeFeatureButton(eng::Node* layout, const char* name);
    void bindFeature(eng::Node* button, std::function<void()> action);
    void playMarkLoop(eng::Node* button);
    void installDataListeners();
    void removeDataListeners();

    int levelCount() const;
    int currentLevelOrTop() const;
    // Moves every segment by `cycles` whole cycles (negative: down).
    void shiftCycles(int cycles);
    void recycleUp();
    void recycleDown();
    void refreshSegments(bool force);
    void enterMap();
    void openStartDialog(int level);
    void coverAndPush(std::function<eng::Scene*()> makeScene);
    void showOnMap(Popup* popup, const char* missingName);

    eng::Node* _layout = nullptr;
    eng::Node* _popupLayer = nullptr;
    eng::ui::ScrollView* _scrollView = nullptr;
    eng::Node* _bottomDecoration = nullptr;
    eng::Node* _mapLock = nullptr;
    eng::Node* _indicator = nullptr;
    eng::Timeline* _indicatorTimeline = nullptr;

    List<BgSegment*> _segments;  // bottom to top; owned
    int _cycleLevels = 0;        // N: the levels of the four segments together
    float _cycleHeight = 0.0f;   // H: their height together
    float _referenceOffset = 0.0f;

    float _energyTime = 0.0f;   // seconds to the next life (or to the end of unlimited lives)
    float _energyAccum = 0.0f;  // dt gathered toward the next one-second step
    eng::Node* _energyBar = nullptr;
    eng::ui::Text* _energyLabel = nullptr;
    eng::ui::Text* _energyTimeLabel = nullptr;
    eng::Node* _energyInfinite = nullptr;
    eng::Node* _energyPlus = nullptr;
    eng::Node* _coinBar = nullptr;
    eng::Node* _jewelBar = nullptr;
    eng::Node* _coinLabel = nullptr;
    eng::Node* _jewelLabel = nullptr;
    EnergyTimeListener _energyTimeListener;

    eng::Node* _btnSetting = nullptr;
    eng::Node* _btnPurchaseFirst = nullptr;
    eng::Node* _btnStreak = nullptr;
    eng::Node* _btnSpinner = nullptr;
    eng::Node* _btnPiggy = nullptr;
    eng::Node* _btnChallenge = nullptr;
    eng::Node* _btnFoxGift = nullptr;
    eng::Node* _btnQuest = nullptr;

    LoadingScreen* _loading = nullptr;  // owned
    bool _keyListening = false;
};
