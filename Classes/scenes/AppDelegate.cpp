#include "scenes/AppDelegate.h"
#include <algorithm>
#include <cstdlib>
#include <memory>
#include "bubbles/SpawnManager.h"
#include "cache/SoundManager.h"
#include "cache/spine/SpineDataManager.h"
#include "core/GameClock.h"
#include "core/GameState.h"
#include "data/AchievementManager.h"
#include "data/GameData.h"
#include "data/Localization.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "gameplay/GamePlayLayer.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "platform/DesktopHost.h"
#include "platform/VumoBridge.h"
#include "scenes/PreloadScene.h"
#include "scenes/StoreProducts.h"

AppDelegate::AppDelegate(const Launch& launch) : _launch(launch) {}

AppDelegate::~AppDelegate() { VumoBridge::setHost(nullptr); }

void AppDelegate::releaseServices() {
    SoundManager::getInstance()->setMusicStop();
    SpawnManager::destroyInstance();
    LevelManager::destroyInstance();
    AchievementManager::destroyInstance();
    GameData::destroyInstance();
    Localization::destroyInstance();
    SoundManager::destroyInstance();
    SpineDataManager::destroyInstance();
    eng::SettingsStore::destroyInstance();
    GameState::reset();
}

bool AppDelegate::applicationDidFinishLaunching() {
    if (!eng::Director::getInstance()) {
        eng::log("AppDelegate: no window and Director to launch into");
        return false;
    }
    setUpDirector();
    std::unique_ptr<HostPlatform> host = _launch.makeHost ? _launch.makeHost() : nullptr;
    VumoBridge::setHost(host ? std::move(host) : std::make_unique<DesktopHost>());
    // A purchase the host finishes with no shop open still pays, and goods a killed run left
    // pending are settled.
    StoreProducts::install();
    PreloadScene::setFixedSeed(_launch.repeatable ? REPEATABLE_SEED : 0);
    return runFirstScene();
}

// The design area is stretched over the window (exact fit); the scaled layers restore the
// proportions. The engine draws at one design unit per point, so there is no content scale.
void AppDelegate::setUpDirector() {
    eng::Director* director = eng::Director::getInstance();
    director->setAnimationInterval(FRAME_INTERVAL);
    director->setDesignResolutionSize(DESIGN_WIDTH, DESIGN_HEIGHT, eng::ResolutionPolicy::ExactFit);
}

bool AppDelegate::runFirstScene() {
    if (_launch.level > 0) return runLevelScene();
    eng::Scene* scene = PreloadScene::createScene();
    if (!scene) {
        eng::log("AppDelegate: the preload scene cannot be built");
        return false;
    }
    eng::Director::getInstance()->runWithScene(scene);
    return true;
}

int AppDelegate::getFirstLevel() const {
    int count = LevelManager::getInstance()->levelCount;
    if (count < 1) return 0;
    if (_launch.level > 0) return _launch.level <= count ? _launch.level : 0;
    return std::clamp(GameData::getInstance()->getTopLevel(), 1, count);
}

// A level asked for on the command line opens at once, after the preload's set-up. Repeatable
// runs seed again right before the level draws its colours, so its picture does not depend on
// what the set-up drew (a first start's quests).
bool AppDelegate::runLevelScene() {
    PreloadScene::prepare();
    int level = getFirstLevel();
    LevelManager* levels = LevelManager::getInstance();
    if (level == 0 || !levels->setCurrentLevel(level)) {
        eng::log("AppDelegate: level %d cannot be opened (%d levels)", _launch.level, int(levels->levelCount));
        return false;
    }
    if (_launch.repeatable) std::srand(REPEATABLE_SEED);
    levels->getCurrentLevel()->initBubbleCollection();
    eng::Scene* scene = GamePlayLayer::createScene();
    if (!scene) {
        eng::log("AppDelegate: the scene of level %d cannot be built", level);
        return false;
    }
    eng::Director::getInstance()->runWithScene(scene);
    return true;
}

Level* AppDelegate::currentLevel() { return LevelManager::getInstance()->getCurrentLevel(); }

void AppDelegate::applicationDidEnterBackground() {
    if (eng::Director* director = eng::Director::getInstance()) director->pause();
    if (GameData::getInstance()->getMusic()) SoundManager::getInstance()->setMusicPause();
    if (Level* level = currentLevel()) level->set_time(GameClock::now(), true);
}

void AppDelegate::applicationWillEnterForeground() {
    if (eng::Director* director = eng::Director::getInstance()) director->resume();
    if (GameData::getInstance()->getMusic()) SoundManager::getInstance()->setMusicResume();
    if (Level* level = currentLevel()) level->set_time(GameClock::now(), false);
}
