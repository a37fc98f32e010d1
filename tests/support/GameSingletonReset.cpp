#include "support/GameSingletonReset.h"
#include "bubbles/SpawnManager.h"
#include "cache/SoundManager.h"
#include "cache/spine/SpineDataManager.h"
#include "core/GameClock.h"
#include "data/AchievementManager.h"
#include "data/GameData.h"
#include "data/Localization.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/storage/SettingsStore.h"
#include "gameplay/GamePlayLayer.h"
#include "core/GameState.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "ui/ScaledLayer.h"

namespace {
// Registered before main() runs; GoogleTest owns and deletes the listener at exit.
const bool REGISTERED = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new GameSingletonReset());
    return true;
}();

void releaseSpawnPools(bool directorAlive) {
    if (!SpawnManager::hasInstance()) return;
    // Without a Director, releasing pooled nodes would unregister them from its freed
    // scheduler: the manager is left as it is and the test that leaked it fails.
    if (!directorAlive && SpawnManager::getInstance()->getAdoptedCount() > 0) {
        ADD_FAILURE() << "SpawnManager outlived the HeadlessApp its pooled bubbles belong to: "
                         "destroy it before the HeadlessApp";
        return;
    }
    SpawnManager::destroyInstance();
}
}  // namespace

void GameSingletonReset::OnTestEnd(const ::testing::TestInfo&) { resetAll(); }

void GameSingletonReset::resetAll() {
    const bool directorAlive = eng::Director::getInstance() != nullptr;
    if (directorAlive) ADD_FAILURE() << "a HeadlessApp (Director) outlived its test";
    // Not cleared by the layer's destructor: the pointer would dangle into the next test.
    GamePlayLayer::_instance = nullptr;
    releaseSpawnPools(directorAlive);
    // Users of the settings store first, then the store; the audio backend after the sound
    // manager, whose music id belongs to it.
    LevelManager::destroyInstance();
    AchievementManager::destroyInstance();
    GameData::destroyInstance();
    Localization::destroyInstance();
    SoundManager::destroyInstance();
    SpineDataManager::destroyInstance();
    eng::SettingsStore::destroyInstance();
    eng::AudioEngine::end();
    GameState::reset();
    Level::resetDrawState();
    pro::ScaledLayer::resetValues();
    GameClock::clearFake();
}
