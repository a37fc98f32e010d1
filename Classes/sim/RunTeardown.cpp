#include "sim/RunTeardown.h"
#include "bubbles/SpawnManager.h"
#include "cache/SoundManager.h"
#include "cache/spine/SpineDataManager.h"
#include "core/GameClock.h"
#include "core/GameState.h"
#include "data/AchievementManager.h"
#include "data/GameData.h"
#include "data/Localization.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/storage/SettingsStore.h"
#include "level/LevelManager.h"

void RunTeardown::dropLevel() {
    SoundManager::getInstance()->setMusicStop();
    SpawnManager::destroyInstance();
    eng::SpriteFrameCache::destroyInstance();
}

void RunTeardown::dropPlayer() {
    LevelManager::destroyInstance();
    AchievementManager::destroyInstance();
    GameData::destroyInstance();
    Localization::destroyInstance();
    SoundManager::destroyInstance();
    SpineDataManager::destroyInstance();
    eng::SettingsStore::destroyInstance();
    GameState::reset();
    GameClock::clearFake();
}
