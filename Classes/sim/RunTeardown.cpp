#include "sim/RunTeardown.h"
#include <cstdint>
#include "bubbles/SpawnManager.h"
#include "cache/SoundManager.h"
#include "cache/spine/SpineDataManager.h"
#include "core/GameClock.h"
#include "core/GameState.h"
#include "data/AchievementManager.h"
#include "data/GameData.h"
#include "data/Localization.h"
#include "engine/files/FileUtils.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/storage/SettingsStore.h"
#include "level/LevelManager.h"

namespace {
// The file lookups the kept skeletons were read under; 0 while no run loop keeps them.
std::uint64_t gSkeletonLookups = 0;

void dropSkeletonsUnlessReadUnder(std::uint64_t lookups) {
    if (lookups == eng::FileUtils::getInstance()->lookupGeneration()) return;
    SpineDataManager::destroyInstance();
    gSkeletonLookups = 0;
}
}  // namespace

void RunTeardown::startRun() {
    dropSkeletonsUnlessReadUnder(gSkeletonLookups);
    gSkeletonLookups = eng::FileUtils::getInstance()->lookupGeneration();
}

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
    // Read during this run under other lookups (or by a caller without startRun): not kept.
    dropSkeletonsUnlessReadUnder(gSkeletonLookups);
    eng::SettingsStore::destroyInstance();
    GameState::reset();
    GameClock::clearFake();
}
