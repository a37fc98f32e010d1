/*
 * Spreads the launch work over many frames so that the bar can move between steps: update()
 * compares a frame counter with fixed frame numbers, runs the step that is due, and finally hands
 * over to the title scene. The steps are static and work on singletons and the fixed seed alone,
 * so prepare() can run the same ones in one call without any scene. On both paths the daily reset
 * comes after the quest set-up.
 */
#include "scenes/PreloadScene.h"
#include <cstdlib>
#include "bubbles/SpawnManager.h"
#include "cache/SoundManager.h"
#include "core/Math.h"
#include "data/AchievementManager.h"
#include "data/DailyReset.h"
#include "data/GameData.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LoadingBar.h"
#include "level/LevelManager.h"
#include "platform/AdsControl.h"
#include "scenes/StartScene.h"
#include "ui/DialogKit.h"

namespace {
// Bar percent per counted frame: once 100 frames have run, the bar stands at 50.
constexpr float kPercentPerFrame = 0.5f;
constexpr float kFirstStartDifficulty = 0.6f;
constexpr float kAdsDelay = 1.0f;
constexpr int kAdsPlacement = 0;
}  // namespace

// Zero means "no fixed seed", so 0 itself can't be chosen as a repeatable seed.
unsigned PreloadScene::_fixedSeed = 0;

eng::Scene* PreloadScene::createScene() {
    PreloadScene* layer = create();
    if (!layer) return nullptr;
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(layer);
    return scene;
}

PreloadScene* PreloadScene::create() {
    auto* layer = new PreloadScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool PreloadScene::init() {
    if (!ScaledLayer::init()) return false;
    // Without its layout the preload still runs its steps: only the bar is missing.
    if (eng::Node* layout = eng::LayoutLoader::createNode(LAYOUT_FILE)) {
        addRootChild(this, layout, 0);
        DialogKit::require(layout, "root/logo", LAYOUT_FILE);
        _loadingBar = dynamic_cast<eng::ui::LoadingBar*>(DialogKit::require(layout, "root/loadingbar", LAYOUT_FILE));
    }
    if (_loadingBar) _loadingBar->setPercent(0.0f);
    _frameCount = 0;
    scheduleUpdate();
    return true;
}

void PreloadScene::update(float) {
    const int c = _frameCount;
    if (c == SEED_FRAME) seedAndPreload();
    if (c == SOUND_FRAME) setUpSound();
    if (c == QUESTS_FRAME) {
        setUpQuests();
        refresh();
    }
    if (c == LAST_FRAME) finish();
    _frameCount = c + 1;
    if (_loadingBar) _loadingBar->setPercent(float(_frameCount) * kPercentPerFrame);
}

void PreloadScene::prepare() {
    seedAndPreload();
    setUpSound();
    setUpQuests();
    refresh();
}

void PreloadScene::refresh() { DailyReset::refresh(); }

// The level index is read here too: the title scene and the map count the levels.
void PreloadScene::seedAndPreload() {
    if (_fixedSeed != 0) {
        std::srand(_fixedSeed);
    } else {
        Math::randomize();
    }
    SpawnManager::getInstance()->preloadResources();
    LevelManager* levels = LevelManager::getInstance();
    // Loads only while the index is empty, so calling this step again doesn't read the levels
    // twice.
    if (levels->levelCount == 0) levels->load();
}

void PreloadScene::setUpSound() {
    GameData* data = GameData::getInstance();
    SoundManager* sound = SoundManager::getInstance();
    sound->setMusicCanPlay(data->getMusic());
    sound->setSoundCanPlay(data->getSound());
}

void PreloadScene::setUpQuests() {
    GameData* data = GameData::getInstance();
    AchievementManager* quests = AchievementManager::getInstance();
    if (data->isFirst()) {
        data->setFirst();
        quests->resetAllTasks(kFirstStartDifficulty);
    } else {
        quests->load();
    }
}

void PreloadScene::finish() {
    // Stopped before anything else, so no step runs again even when the title scene fails to
    // build; the preload scene then stays up with a full bar.
    unscheduleUpdate();
    if (_loadingBar) _loadingBar->setPercent(100.0f);
    // The comparison is strict: top level 50 requests no ad, 51 does.
    if (GameData::getInstance()->getTopLevel() > ADS_TOP_LEVEL) AdsControl::delayFullAds(kAdsDelay, kAdsPlacement);
    eng::Scene* title = StartScene::createScene();
    if (!title) {
        eng::log("PreloadScene: the title scene cannot be built");
        return;
    }
    eng::Director::getInstance()->replaceScene(title);
}
