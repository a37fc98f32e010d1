#include "data/DailyReset.h"
#include <cstdio>
#include "data/GameData.h"
#include "engine/base/Log.h"
#include "engine/storage/SettingsStore.h"

namespace {
constexpr const char* kLastResetDayKey = "dailyresetday";
}

std::string DailyReset::markerKey(GameClock::Seconds t) {
    const std::tm day = GameClock::localTime(t);
    char key[MARKER_BUFFER_SIZE];
    std::snprintf(key, sizeof key, "%dY_%dM_%dD_everyDay", day.tm_year, day.tm_mon, day.tm_mday);
    return key;
}

int DailyReset::dayNumber(GameClock::Seconds t) {
    const std::tm day = GameClock::localTime(t);
    return (day.tm_year + 1900) * 10000 + (day.tm_mon + 1) * 100 + day.tm_mday;
}

bool DailyReset::refresh() {
    eng::SettingsStore* store = eng::SettingsStore::getInstance();
    const GameClock::Seconds now = GameClock::now();
    const std::string marker = markerKey(now);
    if (store->getBoolForKey(marker, false)) return false;

    const int today = dayNumber(now);
    const int lastReset = store->getIntegerForKey(kLastResetDayKey, 0);
    if (today <= lastReset) {
        eng::log("DailyReset: today %d is not after the last reset day %d (clock set back?); no reset", today, lastReset);
        return false;
    }
    // Written without a flush of their own: the GameData setters below flush.
    store->setBoolForKey(marker, true);
    store->setIntegerForKey(kLastResetDayKey, today);

    GameData* data = GameData::getInstance();
    data->setFreeToday(true);
    data->setWatchAdForFree(true);
    data->resetTodayInGameTimes();
    data->resetIsMovieWatch();
    data->setIsFirstInToday(true);
    data->plusWatchCoinRewardCount(-GameData::MAX_COIN_REWARD_VIDEOS);
    data->setStartCoinRewardTime(0);
    data->setFirstWinToday(false);
    data->setSpinFirstToday();
    return true;
}
