/*
 * Shows the title screen and decides where the play button leads. init() builds the layout, the
 * logo animation and the button, then sets up the loading cover at a far higher z-order. onPlay()
 * picks the next scene by the player's top level; the scene is built only in the cover's close
 * callback and handed to the Director by replaceWith().
 */
#include "scenes/StartScene.h"
#include "cache/SoundManager.h"
#include "cache/spine/Spine.h"
#include "data/GameData.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "gameplay/GamePlayLayer.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "platform/FirebaseAnalyticsHelper.h"
#include "scenes/LevelSelectScene.h"
#include "ui/DialogKit.h"

namespace {

constexpr const char* kTitleSkeleton = "fengmian";

// The scene builders run inside the cover's callback; replaceScene itself waits for the end
// of the frame.
void replaceWith(eng::Scene* scene, const char* what) {
    // On null the present scene stays on screen.
    if (!scene) {
        eng::log("StartScene: the %s cannot be built", what);
        return;
    }
    eng::Director::getInstance()->replaceScene(scene);
}

}  // namespace

eng::Scene* StartScene::createScene() {
    StartScene* layer = create();
    if (!layer) return nullptr;
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(layer);
    return scene;
}

StartScene* StartScene::create() {
    auto* layer = new StartScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool StartScene::init() {
    if (!ScaledLayer::init()) return false;
    _layout = eng::LayoutLoader::createNode(LAYOUT_FILE);
    if (!_layout) return false;
    addRootChild(this, _layout, 0);
    createTitleAnimation();
    SoundManager::getInstance()->playMusic(SoundManager::Cover, true);
    bindPlayButton();
    _loading.init(this, LOADING_Z);
    FirebaseAnalyticsHelper::setCurrentScene("Start");
    return true;
}

// "show" once, then "stand" for good. The switch is posted to the main-thread queue, like
// every completion listener of the game, and holds the node until it runs.
void StartScene::createTitleAnimation() {
    eng::Node* logo = DialogKit::require(_layout, "root/logo", LAYOUT_FILE);
    _title = Spine::create(kTitleSkeleton);
    if (!logo || !_title) return;
    logo->addChild(_title);
    _title->setAnimation(0, "show", false);
    // The listener captures a raw pointer because the node holds the listener: a counted reference
    // here would form a cycle and keep the node alive.
    _title->setCompleteListener([title = _title](int, const std::string&) {
        eng::RefPtr<eng::SkeletonAnimation> keep(title);
        // Posted, since clearing the listener within its own call could destroy the closure that
        // is still running.
        eng::Director::getInstance()->getScheduler()->performFunctionInMainThread([keep] {
            // Cleared first: "stand" loops, and each finished loop would otherwise post another
            // restart.
            keep->setCompleteListener(nullptr);
            keep->setAnimation(0, "stand", true);
        });
    });
}

void StartScene::bindPlayButton() {
    _playButton = DialogKit::require(_layout, "root/btn_play", LAYOUT_FILE);
    DialogKit::bindButton(_playButton, [this] { onPlay(); });
}

void StartScene::onPlay() {
    // A second press while the cover closes would build the next scene twice.
    if (_leaving) return;
    FirebaseAnalyticsHelper::clickButton("start_play");
    // A top level of 1 starts level 1 directly; 2 or more opens the map.
    if (GameData::getInstance()->getTopLevel() > 1) {
        _leaving = true;
        _loading.reset(false, 0, false);
        // The callback captures nothing, so it does not depend on this layer.
        _loading.close([] { replaceWith(LevelSelectScene::createScene(), "world map"); });
        return;
    }
    LevelManager* levels = LevelManager::getInstance();
    // Checked before _leaving is set, so after a failure the button still answers.
    if (!levels->setCurrentLevel(1)) {
        eng::log("StartScene: level 1 cannot be loaded (%d levels)", int(levels->levelCount));
        return;
    }
    // Prepared on the level just made current, before the cover's callback builds the level scene.
    levels->getCurrentLevel()->initBubbleCollection();
    _leaving = true;
    _loading.reset(false, 0, false);
    _loading.close([] { replaceWith(GamePlayLayer::createScene(), "level scene"); });
}
