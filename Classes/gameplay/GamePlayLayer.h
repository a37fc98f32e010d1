#pragma once
// GamePlayLayer is split over several source files by area, as its parts are large:
//   GamePlayLayer.cpp          construction, layout, start of play, per-frame update, pause
//   GamePlayLayerCannon.cpp    aiming, firing, the cannon bubbles, friend gauge, fruit cannon
//   GamePlayLayerPhysics.cpp   falling bodies, baskets and their contacts
//   GamePlayLayerFeedback.cpp  fever, score bar, combo, words and effects
//   GamePlayLayerFlow.cpp      the goal banner, tutorials, the end of a level, settings, hero pig
//   GamePlayLayerControls.cpp  which presses belong to the bars and buttons, notices, booster tutorial
#include <cstdint>
#include <functional>
#include <string>
#include "board/BoardHost.h"
#include "core/BoosterType.h"
#include "core/BubbleColor.h"
#include "core/FeverMode.h"
#include "engine/base/Vec2.h"
#include "gameplay/BoosterButton.h"
#include "gameplay/Cannon.h"
#include "gameplay/Fox.h"
#include "gameplay/Pots.h"
#include "gameplay/Tiko.h"
#include "scenes/LoadingScreen.h"
#include "ui/ScaledLayer.h"

namespace eng {
namespace ui {
class LoadingBar;
class Text;
}  // namespace ui
class Event;
class LayerColor;
class PhysicsContact;
class Scene;
class SkeletonAnimation;
class Timeline;
class Touch;
enum class KeyCode : int;
}
class Board;
class BubbleFruit;
class BubbleSprite;
class HintLine;
class LabelEffectLayer;
class Level;
class Popup;
class SpawnManager;

// The layer of the level scene: builds the scene from "new/Scene/GameScene.csb", owns the
// board (a child at z-order 4) and the cannon, takes the touches and physics contacts, shows
// score, targets, friend gauge, fever and characters, and runs a level from the goal banner
// until the board declares it won or lost. The board reaches it through BoardHost.
//
// The fields are public: the boosters, the dialogs and the tests read them directly.
class GamePlayLayer : public pro::ScaledLayer, public BoardHost {
public:
    static constexpr int POPUP_Z_ORDER = 10;
    static constexpr int BOARD_Z_ORDER = 4;
    static constexpr int NO_BOOSTER = 3;
    static constexpr float GRAVITY_Y = -2500.0f;
    static constexpr int PHYSICS_SUBSTEPS = 10;
    // A press must be this far above the cannon to aim.
    static constexpr float AIM_MIN_HEIGHT = 25.0f;
    static constexpr float CANNON_MOVE_SECONDS = 0.2f;
    static constexpr float CANNON_BUBBLE_SCALE = 1.1f;
    static constexpr float NEXT_BUBBLE_SCALE = 0.7f;
    static constexpr int CANNON_BUBBLE_Z_ORDER = 7;
    static constexpr int SPECIAL_BUBBLE_Z_ORDER = 3;
    // The engine's key code of the digit 1 (eng::KeyCode::Digit1): a tester's key that spends
    // every move.
    static constexpr int KEY_LOSE_MOVES = 77;
    static constexpr int OVERLAY_Z_ORDER = 1000;
    static constexpr int HINT_LINE_COUNT = BUBBLE_COLOR_COUNT;

    // The live layer: the one most recently constructed; null once it is destroyed (unless a
    // newer layer has taken its place).
    static GamePlayLayer* _instance;

    // A scene with a physics world (gravity (0, -2500), 10 substeps) holding a new layer of
    // LevelManager's current level; null without a current level.
    static eng::Scene* createScene();
    // Runs first in every createScene(), before the level draws a colour: every level attempt
    // (from the map, a retry, a restart, a level opened on the command line) starts here, and
    // the desktop game begins the attempt's input log and seeds it. Empty: none.
    static inline std::function<void()> onCreateScene;
    static GamePlayLayer* createLayer();
    static int getPopupZOrder() { return POPUP_Z_ORDER; }
    // Drops GameData's booster-stock listeners; called before the layer is left.
    static void onDestroy();

    ~GamePlayLayer() override;
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void update(float dt) override;

    // --- flow (GamePlayLayer.cpp, GamePlayLayerFlow.cpp) --------------------------------------
    void startGame();
    void pauseGame(bool flag = true);
    void resumeGame();
    void showTeach();
    void showBottomBar() override;
    void endGame();
    void onGameFailed() override;
    void showLevelSuccessDlg();
    void restartGame();
    void transitionMapScene();
    void outofMovesOnContinueCallFunc();
    void outofMovesOnQuitCallFunc();
    void showHeroPig() override;
    void HideHeroPig_Fail();
    void HideHeroPig_Buy();
    void doWorriedSpine() override;
    void closeButtonTouch() {}
    void refresh(BoosterType) {}
    void onKeyReleased(eng::KeyCode key);
    // The settings button: pauses play and opens the in-level settings.
    void onSettingsPressed();
    // The hero pig's "+5" button.
    void onHeroPigPressed();
    // Starts the guided first use of booster 0..2 (the tutorial hand on its button).
    void startBoosterTeach(int booster);
    // Removes the booster tutorial's hand and shade.
    void endBoosterTeach();
    // A short line of text above the board saying why a press did nothing.
    void showNotice(const std::string& text);
    // Whether a press at this world point lands on one of the level's bars or controls, which
    // never aims the cannon.
    bool isOnControl(const eng::Vec2& worldPoint) const;

    // --- cannon (GamePlayLayerCannon.cpp) -----------------------------------------------------
    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);
    void onTouchCancelled(eng::Touch* touch, eng::Event* event);
    bool showHintLine(eng::Touch* touch);
    void hideHintLine();
    void shootBubble(const eng::Vec2& target);
    void createCannonBubbles();
    void loadCannonWithBubble();
    void switchCannonBubbles();
    void pushBackCannonBubbles(std::function<void()> then);
    void checkCannonBubbles();
    void removeCannonBalls() override;
    void plusFriendBubble(BubbleColor color) override;
    void refreshFriendBubble();
    void checkFriendBubble() override;
    void prepareFriendBubble();
    void startBonusTime() override;
    void prepareFruits();
    void shootFruit() override;

    // --- boosters -----------------------------------------------------------------------------
    bool canUseBooster(BoosterType type) const;
    void prepareBooster(BoosterType type);
    void cancelBooster(BoosterType type);
    void shootBoosterMissile(float angle);
    void refreshBoosterButtonAddBooster(BoosterType type);
    // The brush's colour was chosen: the brush flies from `brush` to the cannon and paints.
    void onSelectColorFunc(BubbleColor colour, eng::Node* brush);

    // --- physics (GamePlayLayerPhysics.cpp) ---------------------------------------------------
    void addBubbleOrFruit(eng::Node* node, const eng::Vec2& worldPosition, float scale, PhysicsTag tag) override;
    bool onContactBegin(eng::PhysicsContact& contact);
    void onContactBubble(eng::Node* bubble, eng::Node* basket);
    void onContactFruit(eng::Node* fruit, eng::Node* basket);
    // Fruits and falling bodies for every bubble of the board, made with the scene, and the
    // turn's particle effects read.
    void reserveFallingNodes();

    // --- feedback (GamePlayLayerFeedback.cpp) -------------------------------------------------
    // What the busiest turn's feedback needs, made with the scene: the actions' memory, the
    // effect sounds, the score labels of a large pop.
    void reserveTurnFeedback();
    void setFever(FeverMode mode) override;
    void updateScore(int score);
    void showScoreLabel(const eng::Vec2& position, int score, BubbleColor color, float delay) override;
    void showCombo(int count) override;
    void showLabelEffect(const std::string& name) override;
    void addEffect(const eng::Vec2& position, const std::string& file, Callback then, float delay,
                   float rotation, bool useBoardScale) override;
    void addEffect(eng::Node* node, const eng::Vec2& position, eng::Action* action, float delay,
                   bool useBoardScale) override;
    void addEffect(eng::Node* node, const eng::Vec2& position, float scale, eng::Action* action,
                   float delay) override;
    void addSpineEffect(const eng::Vec2& position, eng::SkeletonAnimation* animation, Callback then,
                        float delay, float rotation, bool useBoardScale) override;
    void addSpineEffect(eng::SkeletonAnimation* animation, const eng::Vec2& position, float rotation) override;
    void addSpineEffect(eng::SkeletonAnimation* animation, const eng::Vec2& position, eng::Action* action,
                        float rotation) override;
    void addSpineEffect(eng::Node* node, Callback then, float delay) override;
    void attachSpineEffect(eng::SkeletonAnimation* animation, const eng::Vec2& position, eng::Action* action,
                           float rotation) override;

    // --- BoardHost geometry and characters ----------------------------------------------------
    eng::Vec2 getCannonPos() const override { return cannonPos; }
    eng::Vec2 getFoxThrowPoint() const override { return foxThrowPoint; }
    eng::Vec2 getFoxHitPoint() const override { return foxHitPoint; }
    eng::Node* getPhysicsParent() override { return this; }
    eng::Node* getEffectLayer() override { return effectLayer; }
    void tikoDoVictory() override { tiko.doVictory(); }
    bool foxIsAngry() const override { return isWeaselLevel() && fox.isAngry(); }
    void foxDoLaugh() override;
    void foxOnHit() override;

    bool isWeaselLevel() const;

    // --- fields -------------------------------------------------------------------------------
    Level* level = nullptr;
    Board* board = nullptr;
    SpawnManager* spawnManager = nullptr;
    Cannon cannon;
    Pots pots;
    Tiko tiko;
    Fox fox;
    BoosterButton boosterButtons[BOOSTER_TYPE_COUNT];

    // Layout nodes.
    eng::Node* tikoHolder = nullptr;
    eng::Node* bubbleEffectHolder = nullptr;
    eng::Node* background = nullptr;
    eng::LayerColor* feverLayer = nullptr;
    eng::Node* feverStars[2] = {};
    eng::Node* topBar = nullptr;
    eng::Node* imgTarget = nullptr;
    eng::ui::Text* lblTargetCur = nullptr;
    eng::Node* targetDone = nullptr;
    eng::ui::LoadingBar* progScore = nullptr;
    eng::Node* starMarks[3] = {};
    eng::ui::Text* lblScore = nullptr;
    eng::Node* bottomBar = nullptr;
    eng::Node* btnSetting = nullptr;
    eng::Node* friendGauge = nullptr;
    eng::ui::LoadingBar* friendBar = nullptr;
    eng::ui::Text* friendLabel = nullptr;
    eng::Node* switchButton = nullptr;
    eng::Node* imgCombo = nullptr;
    eng::ui::Text* comboNumber = nullptr;
    eng::Vec2 comboHome;
    eng::Node* foxNode = nullptr;
    eng::Node* potsNode = nullptr;
    eng::Node* heroPigNode = nullptr;
    eng::Node* heroPigButton = nullptr;
    eng::SkeletonAnimation* heroPig = nullptr;
    eng::Node* friendNode = nullptr;
    eng::Node* friendCharacter = nullptr;
    eng::Timeline* friendTimeline = nullptr;

    eng::Vec2 cannonPos;
    eng::Vec2 nextBubblePos;
    BubbleSprite* currentBubble = nullptr;
    BubbleSprite* nextBubble = nullptr;
    bool cannonReady = false;
    int preparedBooster = NO_BOOSTER;
    eng::Node* missileNode = nullptr;
    BubbleFruit* currentFruit = nullptr;
    BubbleFruit* nextFruit = nullptr;
    float bonusAngle = 0.0f;
    int32_t starScores[3] = {};
    float starMarkPercents[3] = {};
    int starsShown = 0;
    bool touchActive = false;
    bool aimShown = false;
    HintLine* hintLines[HINT_LINE_COUNT] = {};
    HintLine* activeHintLine = nullptr;
    int friendPoints = 0;
    bool friendThrowing = false;
    int teachBooster = -1;
    bool continuePressed = false;
    eng::Vec2 foxHitPoint;
    eng::Vec2 foxThrowPoint;
    FeverMode feverMode = FeverMode::None;
    eng::Layer* effectLayer = nullptr;
    eng::Layer* scoreLayer = nullptr;
    LabelEffectLayer* labelEffectLayer = nullptr;
    // The result the level end recorded: 0 while playing, 1 won, -1 lost.
    int levelResult = 0;
    // The per-frame update has handed the won level to endGame (it does so once per level).
    bool endHandled = false;
    // The level's number and goal in the top bar.
    eng::ui::Text* lblLevel = nullptr;
    eng::ui::Text* lblGoal = nullptr;
    eng::ui::Text* lblNotice = nullptr;
    // The retry dialog was left by its retry button (not closed toward the map).
    bool retryChosen = false;
    bool hasPendingShot = false;
    eng::Vec2 pendingShotTarget;
    // The cover shown while the scene changes (z-order 1000).
    LoadingScreen overlay;

protected:
    GamePlayLayer() = default;

private:
    // Construction (GamePlayLayer.cpp).
    void loadFromCsb();
    void loadTopBar(eng::Node* root);
    void loadScoreBarGeometry();
    void loadBottomBar(eng::Node* root);
    void loadCannon(eng::Node* root);
    void loadFriendGauge();
    void loadCharacters(eng::Node* root);
    void createBoard();
    void createHintLines();
    void installLevelListeners();
    void registerListeners();
    void createNoticeLabel();
    void onTargetChanged(int done);
    // Takes a layout node out of its parent and adds it to the layer; null stays null.
    eng::Node* takeNode(eng::Node* root, const std::string& name, int z);
    int normalMusic() const;

    // Cannon helpers (GamePlayLayerCannon.cpp).
    BubbleSprite* makeCannonBubble(bool inCannon);
    void placeSpecialInCannon(BubbleSprite* bubble);
    void placeFriendRainbow();
    void turnCannon(float angle);
    // A release the cannon could not take yet (the rainbow ball was still arriving) is fired
    // as soon as it is ready.
    void firePendingShot();
    eng::Vec2 cannonMidpoint() const;

    // Flow helpers (GamePlayLayerFlow.cpp).
    void showLevelTargetDlg();
    void showTutorialDialogs();
    bool winStreakHintDue() const;
    void showWinStreakHint();
    void showPopup(Popup* popup);
    void resumeOnBackKey(Popup* popup);
    void recordWin();
    void recordLoss();
    void showFirstWinOfTheDay();
    void showSuccessDialog();
    void showRetryDialog();
    void showOutofMovesDialog();
    // The player's top level, inside the win-streak period, with a streak of exactly 1: a loss
    // or a quit now would end the streak, so the warning comes first.
    bool streakAtStake() const;
    void onOutofMovesQuit();
    void onSettingsRestart();
    void onSettingsQuit();
    void leaveToMap();
    void quitChallenge();
    void hideHeroPig(const std::string& animation, bool move);
};
