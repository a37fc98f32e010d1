/*
 * Assembles the level scene and drives it from the opening cover to the frame that hands over a
 * finished level. createScene wraps a layer in a physics scene; init loads the layout, moves its
 * parts into the layer, then makes the board and the aiming lines from what was loaded. Once the
 * cover has opened, input is registered and the goal banner shown. From startGame on, update fires
 * waiting shots and clears bodies that left the field. The level reports its changes through
 * callbacks installed here, and the static flags of GameState decide whether a frame does
 * anything.
 */
#include "gameplay/GamePlayLayer.h"
#include <algorithm>
#include <string>
#include "board/Board.h"
#include "cache/Particle.h"
#include "cache/SoundManager.h"
#include "cache/spine/Spine.h"
#include "bubbles/BubbleFruit.h"
#include "bubbles/BubbleSprite.h"
#include "bubbles/SpawnManager.h"
#include "core/LevelMode.h"
#include "data/GameData.h"
#include "engine/actions/RotateBy.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/base/Log.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/NodeSearch.h"
#include "engine/layout/Timeline.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "core/GameState.h"
#include "gameplay/HintLine.h"
#include "gameplay/LabelEffectLayer.h"
#include "level/LevelManager.h"
#include "platform/FirebaseAnalyticsHelper.h"
#include "ui/DialogKit.h"

// Does not own the layer. init sets it once a level is found, and the destructor clears it if it
// still points at the dying layer.
GamePlayLayer* GamePlayLayer::_instance = nullptr;

namespace {
constexpr const char* LAYOUT = "new/Scene/GameScene.csb";
constexpr const char* CHARACTER_LAYOUT = "new/Scene/character.csb";
// These share one scale with the board at 4: aiming lines at 2 pass beneath it, while effects at
// 6, scores at 7 and words at 9 cover it.
constexpr int EFFECT_Z_ORDER = 6;
constexpr int SCORE_Z_ORDER = 7;
constexpr int LABEL_EFFECT_Z_ORDER = 9;
constexpr int HINT_LINE_Z_ORDER = 2;
// Top levels that unlock the rocket, the rainbow ball and the brush.
constexpr int BOOSTER_UNLOCK_LEVELS[BOOSTER_TYPE_COUNT] = {6, 15, 30};
constexpr float HERO_PIG_SCALE = 0.55f;
constexpr float FRIEND_SCALE = 0.7f;

// Gives null both for a missing node and for one of another type, so the loaders test each result
// before using it.
template <typename T>
T* find(eng::Node* root, const std::string& name) {
    return dynamic_cast<T*>(eng::seekNodeByName(root, name));
}
}  // namespace

eng::Scene* GamePlayLayer::createScene() {
    if (onCreateScene) onCreateScene();
    // The layer comes before the scene, so a level that cannot be loaded returns null without a
    // scene having been made.
    GamePlayLayer* layer = createLayer();
    if (!layer) return nullptr;
    eng::Scene* scene = eng::Scene::createWithPhysics();
    scene->getPhysicsWorld()->setGravity(eng::Vec2(0.0f, GRAVITY_Y));
    scene->getPhysicsWorld()->setSubsteps(PHYSICS_SUBSTEPS);
    scene->addChild(layer);
    return scene;
}

GamePlayLayer* GamePlayLayer::createLayer() {
    GamePlayLayer* layer = new GamePlayLayer();
    // A layer that fails late in init has already taken _instance; deleting it here runs the
    // destructor, which clears the pointer again.
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void GamePlayLayer::onDestroy() {
    GameData* data = GameData::getInstance();
    // Static, as the listeners are held by GameData: no live layer is needed to drop them.
    for (int i = 0; i < BOOSTER_TYPE_COUNT; ++i) data->setBoosterListener(static_cast<BoosterType>(i), nullptr);
}

GamePlayLayer::~GamePlayLayer() {
    // A layer left without onDestroy (a test, the simulator, a scene torn down) must not leave
    // GameData calling into its freed buttons.
    for (BoosterButton& button : boosterButtons) button.onDestroy();
    // Dialogs and the host's callbacks reach the level through _instance: once the level scene
    // is gone it must not point at freed memory. A restart's new layer has already taken it.
    if (_instance == this) _instance = nullptr;
    if (eng::Director* director = eng::Director::getInstance()) {
        director->getTextureCache()->removeUnusedTextures();
    }
}

// The order matters. The layout comes before the board, which takes cannonPos and the target
// picture's place from it, and the board comes before the hint lines, which read its
// hintReflectLength. The level's listeners go in after the labels and the board they act on exist.
bool GamePlayLayer::init() {
    if (!ScaledLayer::init()) return false;
    level = LevelManager::getInstance()->getCurrentLevel();
    if (!level) {
        eng::log("GamePlayLayer: no current level");
        return false;
    }
    _instance = this;
    spawnManager = SpawnManager::getInstance();
    friendPoints = 0;
    teachBooster = -1;
    SoundManager::getInstance()->playMusic(normalMusic(), true);
    effectLayer = eng::Layer::create();
    addChild(effectLayer, EFFECT_Z_ORDER);
    overlay.init(this, OVERLAY_Z_ORDER);
    overlay.reset(false, -1, false);
    loadFromCsb();
    createBoard();
    if (!board) return false;
    reserveFallingNodes();
    reserveTurnFeedback();
    scoreLayer = eng::Layer::create();
    addChild(scoreLayer, SCORE_Z_ORDER);
    labelEffectLayer = LabelEffectLayer::create();
    addChild(labelEffectLayer, LABEL_EFFECT_Z_ORDER);
    createNoticeLabel();
    bonusAngle = 0.0f;
    createHintLines();
    installLevelListeners();
    cannonReady = false;
    preparedBooster = NO_BOOSTER;
    starsShown = 0;
    // The layer keeps its own copy of the three star thresholds.
    std::copy(std::begin(level->starScores), std::end(level->starScores), starScores);
    setFever(FeverMode::None);
    refreshFriendBubble();
    friendThrowing = false;
    FirebaseAnalyticsHelper::setCurrentScene("GamePlay");
    return true;
}

int GamePlayLayer::normalMusic() const { return isWeaselLevel() ? 5 : 2; }

bool GamePlayLayer::isWeaselLevel() const { return level && level->mode == LevelMode::BeatWeasel; }

// Moves a node while keeping its position values, which from then on count from the layer's origin
// and no longer from the old parent's. A missing node is logged and gives null, so the level can
// still be built without it.
eng::Node* GamePlayLayer::takeNode(eng::Node* root, const std::string& name, int z) {
    eng::Node* node = eng::seekNodeByName(root, name);
    if (!node) {
        eng::log("GamePlayLayer: layout node \"%s\" is missing", name.c_str());
        return nullptr;
    }
    // The old parent may hold the last reference. Without this retain, removing the node could
    // free it before addChild takes it; the release then leaves the layer as the holder.
    node->retain();
    node->removeFromParentAndCleanup(false);
    addChild(node, z);
    node->release();
    return node;
}

void GamePlayLayer::loadFromCsb() {
    eng::Node* root = eng::LayoutLoader::createNode(LAYOUT);
    // With no layout the empty node stands in as root: the lookups find nothing and take their
    // missing-node branches.
    if (!root) root = eng::Node::create();
    int mode = static_cast<int>(level->mode);
    // Both holders are taken first, since the fever stars go into bubbleEffectHolder and
    // loadFriendGauge searches tikoHolder.
    tikoHolder = takeNode(root, "tb5_tiko_supereffect", 6);
    bubbleEffectHolder = takeNode(root, "tb5_bubble_effect", 6);
    background = takeNode(root, "bg", 0);
    if (auto* image = dynamic_cast<eng::ui::ImageView*>(background)) {
        image->loadTexture("new/bg/background" + std::to_string(mode) + ".jpg");
    }
    feverLayer = eng::LayerColor::create(eng::Color4B(0, 0, 0, 0));
    addChild(feverLayer, 0);
    for (int i = 0; i < 2; ++i) {
        feverStars[i] = eng::Node::create();
        std::string file = "new/particles/FeverEffect_Star" + std::to_string(i + 1) + ".plist";
        if (eng::ParticleSystem* stars = Particle::create(file)) feverStars[i]->addChild(stars);
        feverStars[i]->setVisible(false);
        if (bubbleEffectHolder) bubbleEffectHolder->addChild(feverStars[i], 0);
    }
    loadTopBar(root);
    loadScoreBarGeometry();
    loadBottomBar(root);
    loadFriendGauge();
    loadCannon(root);
    loadCharacters(root);
}

void GamePlayLayer::loadTopBar(eng::Node* root) {
    topBar = eng::seekNodeByName(root, "top_bar");
    if (topBar) {
        addChildLayout(topBar, Fit, topBar->getPosition(), Top, 0, 5);
    } else {
        eng::log("GamePlayLayer: layout node \"top_bar\" is missing");
    }
    int mode = static_cast<int>(level->mode);
    // From here on the widgets are searched inside the bar and not in the whole layout, so a
    // missing bar costs its widgets too.
    imgTarget = find<eng::Node>(topBar, "img_target");
    if (auto* image = dynamic_cast<eng::ui::ImageView*>(imgTarget)) {
        image->loadTexture("new/ui/target_" + std::to_string(mode) + ".png");
    }
    lblTargetCur = find<eng::ui::Text>(topBar, "lbl_target_cur");
    if (lblTargetCur) lblTargetCur->setString("0 / " + std::to_string(level->targetCount));
    targetDone = find<eng::Node>(topBar, "target_done");
    if (targetDone) targetDone->setVisible(false);
    progScore = find<eng::ui::LoadingBar>(topBar, "prog_score");
    if (progScore) progScore->setPercent(0.0f);
    for (int i = 0; i < 3; ++i) {
        // Index 0 looks for "star1_1" and index 2 for "star3_1"; the marks stay hidden at the
        // start.
        starMarks[i] = find<eng::Node>(topBar, "star" + std::to_string(i + 1) + "_1");
        if (starMarks[i]) starMarks[i]->setVisible(false);
    }
    lblScore = find<eng::ui::Text>(topBar, "lbl_score");
    lblLevel = find<eng::ui::Text>(topBar, "lbl_level");
    if (lblLevel) {
        std::string title = level->isChallenge ? DialogKit::format("Challenge %d", level->levelNumber)
                                               : DialogKit::format("Level %d", level->levelNumber);
        // The key carries the mode's number, so mode 2 asks for
        // "ingame_startpopup_clearcondition_2_n". An empty answer leaves the title alone, without
        // the two spaces.
        std::string goal = DialogKit::localized(("ingame_startpopup_clearcondition_" + std::to_string(mode) + "_n").c_str());
        lblLevel->setString(goal.empty() ? title : title + "  " + goal);
    }
}

// Turns the star marks into shares of the bar's width: the first from the left edge, the others
// from the mark before. With a bar 400 wide centred at x 200 and marks at 200, 300 and 380, the
// left edge is 0 and the shares are 50, 25 and 20. They are lengths of sections, so the third
// star's place on the bar is their sum, 95.
void GamePlayLayer::loadScoreBarGeometry() {
    if (!progScore || !starMarks[0] || !starMarks[1] || !starMarks[2]) return;
    float w = progScore->getContentSize().width;
    // A zero width would divide by zero below; the shares then keep their initial zeros.
    if (w <= 0.0f) return;
    // Half the width is taken off because the bar's position is treated as its centre. The marks
    // must be placed in the same coordinates as the bar.
    float left = progScore->getPositionX() - w / 2.0f;
    float x1 = starMarks[0]->getPositionX();
    float x2 = starMarks[1]->getPositionX();
    float x3 = starMarks[2]->getPositionX();
    starMarkPercents[0] = (x1 - left) / w * 100.0f;
    starMarkPercents[1] = (x2 - x1) / w * 100.0f;
    starMarkPercents[2] = (x3 - x2) / w * 100.0f;
}

void GamePlayLayer::loadBottomBar(eng::Node* root) {
    bottomBar = eng::seekNodeByName(root, "bottom_bar");
    if (bottomBar) {
        bottomBar->setPositionY(0.0f);
        addChildLayout(bottomBar, Fit, bottomBar->getPosition(), Bottom, 0, 6);
    } else {
        eng::log("GamePlayLayer: layout node \"bottom_bar\" is missing");
    }
    btnSetting = find<eng::Node>(bottomBar, "btn_setting");
    if (auto* button = dynamic_cast<eng::ui::Button*>(btnSetting)) {
        button->addClickEventListener([this](eng::Ref*) { onSettingsPressed(); });
    }
    GameData* data = GameData::getInstance();
    for (int i = 0; i < BOOSTER_TYPE_COUNT; ++i) {
        eng::Node* button = find<eng::Node>(bottomBar, "btn_booster" + std::to_string(i + 1));
        BoosterType type = static_cast<BoosterType>(i);
        // Compared with the top level, not the level being played: at top level 15 the first two
        // boosters are enabled and the third, at 30, is not. Replaying an early level therefore
        // keeps them enabled.
        if (data->getTopLevel() >= BOOSTER_UNLOCK_LEVELS[i]) data->setBoosterEnabled(type);
        boosterButtons[i].init(type, button, this);
    }
}

void GamePlayLayer::loadFriendGauge() {
    if (tikoHolder) tiko.init(tikoHolder);
    friendGauge = find<eng::Node>(tikoHolder, "pro_node");
    friendBar = find<eng::ui::LoadingBar>(friendGauge, "pro_bar");
    friendLabel = find<eng::ui::Text>(friendGauge, "lbl_count");
    if (friendLabel) friendLabel->setString("0/" + std::to_string(level->friendTarget));
}

void GamePlayLayer::loadCannon(eng::Node* root) {
    eng::Node* cannonNode = takeNode(root, "or40_cannon", 1);
    if (cannonNode && cannon.init(cannonNode)) {
        // The seat's origin in world coordinates. createBoard copies it to the board, so the
        // cannon has to be loaded first.
        cannonPos = cannon.getSeat()->convertToWorldSpaceAR(eng::Vec2::ZERO);
        // The moves listener fires only on a change: the full budget shows from the start.
        cannon.setBubbleCount(level->remainMove);
        // The cannon and the switch button stay hidden until showBottomBar.
        cannonNode->setVisible(false);
    }
    switchButton = takeNode(root, "btn_bubble_switch", 1);
    if (switchButton) {
        switchButton->runAction(eng::RotateBy::create(0.2f, 180.0f));
        switchButton->setVisible(false);
        adjustNodeScale(switchButton, Fit);
        if (auto* button = dynamic_cast<eng::ui::Button*>(switchButton)) {
            button->addClickEventListener([this](eng::Ref*) {
                // A press is ignored while friendThrowing is set, so the two cannon bubbles do not
                // trade places during the throw.
                if (!friendThrowing) switchCannonBubbles();
            });
        }
    }
    if (eng::Node* next = eng::seekNodeByName(root, "bubble_2")) nextBubblePos = next->getPosition();
}

void GamePlayLayer::loadCharacters(eng::Node* root) {
    imgCombo = takeNode(root, "img_combo", 8);
    if (imgCombo) {
        comboNumber = find<eng::ui::Text>(imgCombo, "number");
        comboHome = imgCombo->getPosition();
        imgCombo->setVisible(false);
        adjustNodeScale(imgCombo, Fit);
    }
    foxNode = takeNode(root, "or49_fox", 1);
    if (isWeaselLevel() && foxNode) {
        fox.init(foxNode, level);
        // Both points are fixed offsets from the node's place at load time: a node at (100, 300)
        // gives a hit point of (100, 550) and a throw point of (130, 450). Moving the node later
        // does not move them.
        foxHitPoint = foxNode->getPosition() + eng::Vec2(0.0f, 250.0f);
        foxThrowPoint = foxNode->getPosition() + eng::Vec2(30.0f, 150.0f);
    } else if (foxNode) {
        // In other modes the node is hidden and fox stays unbound, which is why the fox calls
        // further down test the mode first.
        foxNode->setVisible(false);
    }
    potsNode = takeNode(root, "pots", 5);
    if (potsNode) potsNode->setPositionY(0.0f);
    pots.init(potsNode);
    heroPigNode = takeNode(root, "or51_heroPig", 5);
    heroPigButton = takeNode(root, "bt5", 5);
    if (heroPigNode) {
        heroPigNode->setVisible(false);
        heroPig = Spine::create("xiaozhu");
        if (heroPig) {
            heroPig->setAnimation(0, "stand", true);
            heroPig->setScale(HERO_PIG_SCALE);
            heroPigNode->addChild(heroPig);
        }
    }
    if (heroPigButton) heroPigButton->setVisible(false);
    if (auto* button = dynamic_cast<eng::ui::Button*>(heroPigButton)) {
        button->addClickEventListener([this](eng::Ref*) { onHeroPigPressed(); });
    }
    friendNode = takeNode(root, "friendnode", 5);
    friendCharacter = eng::LayoutLoader::createNode(CHARACTER_LAYOUT);
    friendTimeline = eng::LayoutLoader::createTimeline(CHARACTER_LAYOUT);
    if (friendCharacter && friendNode) {
        friendCharacter->setVisible(false);
        friendCharacter->setScale(FRIEND_SCALE);
        if (friendTimeline) friendCharacter->runAction(friendTimeline);
        friendNode->addChild(friendCharacter);
    }
}

void GamePlayLayer::createBoard() {
    board = Board::create(this);
    if (!board || !board->initWithLevel(level, this)) {
        eng::log("GamePlayLayer: the board of level %d cannot be made", level->levelNumber);
        // init reads the null as failure and gives up the whole layer.
        board = nullptr;
        return;
    }
    if (imgTarget && imgTarget->getParent()) {
        // Converted to world space because the picture sits inside the top bar, while the board is
        // a child of the layer.
        eng::Vec2 origin = imgTarget->getParent()->convertToWorldSpace(imgTarget->getPosition());
        board->targetAnchorRect = eng::Rect(origin.x, origin.y, imgTarget->getContentSize().width,
                                            imgTarget->getContentSize().height);
    }
    board->cannonPos = cannonPos;
    addChild(board, BOARD_Z_ORDER);
}

// One line per colour, with the colour's number as its index, so a bubble's colour picks its line
// directly. The long-aim start item is read once here and holds for all of them.
void GamePlayLayer::createHintLines() {
    bool longAim = level->startItems[static_cast<int>(LevelItem::LongAim)];
    for (int i = 0; i < HINT_LINE_COUNT; ++i) {
        hintLines[i] = HintLine::create();
        hintLines[i]->initWithColor(static_cast<BubbleColor>(i), board->hintReflectLength, longAim);
        addChild(hintLines[i], HINT_LINE_Z_ORDER);
    }
    activeHintLine = nullptr;
}

// These run on changes only, so the starting values are written by the loaders. A change of moves
// first updates the counter and then calls createCannonBubbles; a change of the colours calls
// checkCannonBubbles.
void GamePlayLayer::installLevelListeners() {
    level->onMoveChanged = [this](int moves) {
        cannon.setBubbleCount(moves);
        createCannonBubbles();
    };
    level->onTargetChanged = [this](int done) { onTargetChanged(done); };
    level->onScoreChanged = [this](int score) { updateScore(score); };
    level->onColorsChanged = [this] { checkCannonBubbles(); };
}

void GamePlayLayer::onTargetChanged(int done) {
    int total = level->targetCount;
    // Capped at the total, so 12 done of 10 reads "10/10".
    if (lblTargetCur) lblTargetCur->setString(std::to_string(std::min(done, total)) + "/" + std::to_string(total));
    // True when exactly one target is left: with 3 targets the weasel takes fright at 2 done.
    if (isWeaselLevel() && done + 1 == total) fox.doAfraid();
}

void GamePlayLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // Keys, touches and contacts are registered in the callback, so nothing reaches the layer
    // while the cover is still opening. The goal banner follows for the same reason.
    overlay.open([this] {
        registerListeners();
        showLevelTargetDlg();
    });
}

void GamePlayLayer::registerListeners() {
    eng::EventDispatcher* dispatcher = getEventDispatcher();
    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](eng::KeyCode key, eng::Event* event) {
        // Keeps the back key from listeners further down the order, even when onKeyReleased then
        // decides to do nothing.
        if (key == eng::KeyCode::Back || key == eng::KeyCode::Backspace) event->stopPropagation();
        onKeyReleased(key);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
    auto* touches = eng::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
    touches->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
    touches->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    touches->onTouchCancelled = [this](eng::Touch* t, eng::Event* e) { onTouchCancelled(t, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
    // The parent is the scene only because createScene adds the layer to it directly. Under
    // another parent the cast gives null and the contact listener is not installed.
    eng::Scene* scene = dynamic_cast<eng::Scene*>(getParent());
    if (scene && scene->getPhysicsWorld()) {
        scene->getPhysicsWorld()->setContactBeginListener(
            [this](eng::PhysicsContact& contact) { return onContactBegin(contact); }, this);
    }
}

// The GameState flags are static and outlive a layer, so the values of the previous level are
// reset before update is scheduled. Otherwise the first frame could see the old end flag and call
// endGame at once.
void GamePlayLayer::startGame() {
    GameState::_isPaused = false;
    GameState::_isEnded = false;
    GameState::_isBonusTime = false;
    GameState::_state = GameState::STARTING;
    scheduleUpdate();
    // Energy is spent here, when play begins, and not when the scene is made; challenges cost
    // none.
    if (!level->isChallenge) GameData::getInstance()->plusEnergy(-1);
    createCannonBubbles();
    // Both bubbles exist from now on but stay out of sight until showBottomBar. In DefeatChomper
    // levels that happens right away; in other modes the call comes later.
    if (currentBubble) currentBubble->setVisible(false);
    if (nextBubble) nextBubble->setVisible(false);
    if (level->mode == LevelMode::DefeatChomper) showBottomBar();
    board->startLevel();
    cannonReady = true;
    continuePressed = false;
}

void GamePlayLayer::showBottomBar() {
    if (currentBubble) currentBubble->setVisible(true);
    if (nextBubble) nextBubble->setVisible(true);
    // Drops the pots from 5 to 1, below the board at 4, while the bottom bar's holder goes to 5,
    // above it.
    if (potsNode) potsNode->setLocalZOrder(1);
    // The bar sits in the holder addChildLayout made; the holder is what the layer orders.
    if (bottomBar && bottomBar->getParent()) bottomBar->getParent()->setLocalZOrder(5);
    if (cannon.getNode()) cannon.getNode()->setVisible(true);
    if (switchButton) switchButton->setVisible(true);
}

// The order counts: a pause stops everything, the end of the level is handed over once, then a
// waiting shot is fired, and last the bodies are swept. During bonus time the end flag may be set
// already; the frame still goes on, so the bonus bodies are cleared too.
void GamePlayLayer::update(float) {
    if (GameState::_isPaused) return;
    // Once per level: a resume after the end (the settings' back button) must not pay again.
    if (GameState::_isEnded && !GameState::_isBonusTime && !endHandled) {
        // Set before the call, so that whatever endGame starts cannot lead back into this branch.
        endHandled = true;
        endGame();
        return;
    }
    firePendingShot();
    eng::Scene* scene = dynamic_cast<eng::Scene*>(getParent());
    if (!scene || !scene->getPhysicsWorld()) return;
    float top = board->getTopHeight();
    // Walked without a fresh copy of the body list each frame; destroying bodies meanwhile is safe.
    scene->getPhysicsWorld()->forEachBody([top](eng::PhysicsBody* body) {
        eng::Node* node = body->getNode();
        if (!body->isEnabled() || !node) return;
        eng::Vec2 p = node->convertToWorldSpaceAR(eng::Vec2::ZERO);
        // The field is 720 wide and reaches from 0 to the board's top, edges included, in world
        // coordinates. A body at (360, -5) has left it and is destroyed; one at (720, 0) stays.
        if (p.x >= 0.0f && p.x <= 720.0f && p.y >= 0.0f && p.y <= top) return;
        int tag = body->getTag();
        // Bodies with other tags are left alone wherever they are. The tag is only a number, so
        // the cast confirms the type before onDestroy is called.
        if (tag == static_cast<int>(PhysicsTag::Bubble)) {
            if (auto* bubble = dynamic_cast<BubbleSprite*>(node)) bubble->onDestroy();
        } else if (tag == static_cast<int>(PhysicsTag::Fruit) || tag == static_cast<int>(PhysicsTag::ShotFruit)) {
            if (auto* fruit = dynamic_cast<BubbleFruit*>(node)) fruit->onDestroy();
        }
    });
}

void GamePlayLayer::pauseGame(bool) {
    // Pauses do not nest: a second call returns here, and a single resumeGame ends them both. The
    // same test keeps the music and the board from being paused twice.
    if (GameState::_isPaused) return;
    GameState::_isPaused = true;
    pause();
    board->pause();
    SoundManager::getInstance()->setMusicPause();
}

void GamePlayLayer::resumeGame() {
    if (!GameState::_isPaused) return;
    GameState::_isPaused = false;
    // Undoes the steps of pauseGame in the same order; the flag is cleared first, so update passes
    // its first test again.
    resume();
    board->resume();
    SoundManager::getInstance()->setMusicResume();
}

void GamePlayLayer::onKeyReleased(eng::KeyCode key) {
    if (key == eng::KeyCode::Back || key == eng::KeyCode::Backspace) {
        // The back key opens the pause menu, as the settings button does, while a level is
        // played; open dialogs take the key before the layer sees it.
        if (GameState::_isPaused || GameState::_isEnded || GameState::_state < GameState::WAITING) return;
        onSettingsPressed();
        return;
    }
    if (key != eng::KeyCode::Digit1) return;
    level->decRemainMove(100);
}

// Reachable through BoardHost in any mode; outside weasel levels the fox was never bound, so the
// call does nothing.
void GamePlayLayer::foxDoLaugh() {
    if (isWeaselLevel()) fox.doLaugh();
}

void GamePlayLayer::foxOnHit() {
    if (isWeaselLevel()) fox.onHit();
}
