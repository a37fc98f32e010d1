#include "scenes/AppDelegate.h"
#include <algorithm>
#include <cstdlib>
#include <memory>
#include "cache/SoundManager.h"
#include "core/GameClock.h"
#include "core/Math.h"
#include "data/GameData.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "gameplay/GamePlayLayer.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "platform/DesktopHost.h"
#include "platform/VumoBridge.h"

AppDelegate::AppDelegate(const Launch& launch) : _launch(launch) {}

AppDelegate::~AppDelegate() { VumoBridge::setHost(nullptr); }

bool AppDelegate::applicationDidFinishLaunching() {
    if (!eng::Director::getInstance()) {
        eng::log("AppDelegate: no window and Director to launch into");
        return false;
    }
    setUpDirector();
    VumoBridge::setHost(std::make_unique<DesktopHost>());
    warmUp();
    return runFirstScene();
}

// The design area is stretched over the window (exact fit); the scaled layers restore the
// proportions. The engine draws at one design unit per point, so there is no content scale.
void AppDelegate::setUpDirector() {
    eng::Director* director = eng::Director::getInstance();
    director->setAnimationInterval(FRAME_INTERVAL);
    director->setDesignResolutionSize(DESIGN_WIDTH, DESIGN_HEIGHT, eng::ResolutionPolicy::ExactFit);
}

// What the preload scene does before the first screen, until that scene exists: seed the
// random numbers, let sound follow the stored switches and read the level index.
void AppDelegate::warmUp() {
    if (_launch.repeatable) {
        std::srand(REPEATABLE_SEED);
    } else {
        Math::randomize();
    }
    GameData* data = GameData::getInstance();
    SoundManager* sound = SoundManager::getInstance();
    sound->setMusicCanPlay(data->getMusic());
    sound->setSoundCanPlay(data->getSound());
    LevelManager* levels = LevelManager::getInstance();
    if (levels->levelCount == 0) levels->load();
}

int AppDelegate::getFirstLevel() const {
    int count = LevelManager::getInstance()->levelCount;
    if (count < 1) return 0;
    if (_launch.level > 0) return _launch.level <= count ? _launch.level : 0;
    return std::clamp(GameData::getInstance()->getTopLevel(), 1, count);
}

// Until the title scene and the world map exist, the game opens straight into a level.
bool AppDelegate::runFirstScene() {
    int level = getFirstLevel();
    LevelManager* levels = LevelManager::getInstance();
    if (level == 0 || !levels->setCurrentLevel(level)) {
        eng::log("AppDelegate: level %d cannot be opened (%d levels)", _launch.level > 0 ? _launch.level : level,
                 int(levels->levelCount));
        return false;
    }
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
