#include "data/DailyReset.h"
#include <cstdio>
#include "data/GameData.h"
#include "engine/base/Log.h"
#include "engine/storage/SettingsStore.h"

namespace {

constexpr const char* kLastResetDayKey = "dailyresetday";

// Days since 1 January 1970 of a yyyymmdd day (the proleptic Gregorian calendar), so that days
// can be counted across months and years.
long long daysOf(int yyyymmdd) {
    long long y = yyyymmdd / 10000;
    const int m = yyyymmdd / 100 % 100;
    const int d = yyyymmdd % 100;
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yearOfEra = y - era * 400;
    const long long dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

}  // namespace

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
    // A last reset more than a day ahead of today means the clock once ran ahead (a start dated
    // years on); honouring it would lock every reset out until that day. It is replaced by today.
    // Up to a day ahead is a clock set back around midnight or a trip across time zones: no reset.
    if (lastReset > 0 && daysOf(lastReset) - daysOf(today) > 1) {
        eng::log("DailyReset: the last reset day %d lies after today %d (the clock ran ahead); today replaces it",
                 lastReset, today);
    } else if (today <= lastReset) {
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
