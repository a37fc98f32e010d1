/*
 * Supplies the current time from the system or from a pinned value, and works out local calendar
 * values for any time passed in. Two atomics hold the pin: a flag and the time it selects.
 */
#include "core/GameClock.h"
#include <atomic>
#include <cstdlib>

namespace {

std::atomic<bool> gFake{false};
std::atomic<GameClock::Seconds> gFakeTime{0};

}  // namespace

GameClock::Seconds GameClock::now() {
    if (gFake.load()) return gFakeTime.load();
    return static_cast<Seconds>(std::time(nullptr));
}

void GameClock::setFake(Seconds t) {
    // The time goes in before the flag, so a reader that sees the flag never gets an older pinned
    // time.
    gFakeTime.store(t);
    gFake.store(true);
}

void GameClock::advance(Seconds s) {
    // On the running clock this first pins the present moment, then moves it.
    if (!gFake.load()) setFake(now());
    gFakeTime.fetch_add(s);
}

void GameClock::clearFake() { gFake.store(false); }

bool GameClock::isFake() { return gFake.load(); }

std::tm GameClock::localTime(Seconds t) {
    std::time_t value = static_cast<std::time_t>(t);
    std::tm fields{};
    localtime_r(&value, &fields);
    return fields;
}

GameClock::Seconds GameClock::startOfLocalDay(Seconds t) {
    std::tm fields = localTime(t);
    fields.tm_hour = 0;
    fields.tm_min = 0;
    fields.tm_sec = 0;
    fields.tm_isdst = -1;  // let mktime find whether midnight itself was summer time
    return static_cast<Seconds>(std::mktime(&fields));
}

GameClock::Seconds GameClock::secondsToNextLocalMidnight(Seconds t) {
    std::tm fields = localTime(t);
    // mktime normalises a day past the month's end: 32 January becomes 1 February.
    fields.tm_mday += 1;
    fields.tm_hour = 0;
    fields.tm_min = 0;
    fields.tm_sec = 0;
    fields.tm_isdst = -1;
    // 23:59:50 gives 10; midnight itself gives the whole day ahead, not 0.
    return static_cast<Seconds>(std::mktime(&fields)) - t;
}

int GameClock::localWeekday(Seconds t) { return localTime(t).tm_wday; }

void GameClock::setTimeZone(const std::string& name) {
    if (name.empty()) {
        unsetenv("TZ");
    } else {
        setenv("TZ", name.c_str(), 1);
    }
    // localtime_r need not reread TZ by itself.
    tzset();
}
