#pragma once
#include <cstdint>
#include <ctime>
#include <string>

// The wall clock of the game's persisted time stamps and calendar rules: whole seconds since
// the epoch. Frame timing never comes from here (that is the `dt` of the frame loop); this is
// for play-time totals, life refills, daily resets and weekly windows.
//
// Tests pin the clock with setFake(t) and move it with advance(s); clearFake() returns to
// time(nullptr). Calendar helpers use the process's local time zone (the TZ variable); tests
// pick one with setTimeZone("UTC") or a POSIX rule such as "JST-9" (no zone database needed)
// and restore with setTimeZone("") (TZ unset: the system zone). Reads are thread-safe; set
// the fake time from the main thread.
class GameClock {
public:
    using Seconds = int64_t;
    static constexpr Seconds SECONDS_PER_DAY = 86400;

    static Seconds now();

    static void setFake(Seconds t);
    static void advance(Seconds s);
    static void clearFake();
    static bool isFake();

    // Local calendar fields of `t` (localtime_r, so TZ is honoured).
    static std::tm localTime(Seconds t);
    // Local midnight that starts the day holding `t`.
    static Seconds startOfLocalDay(Seconds t);
    // Seconds from `t` to the next local midnight (1..86400, more or less on a DST change).
    static Seconds secondsToNextLocalMidnight(Seconds t);
    // 0 Sunday .. 6 Saturday, local time.
    static int localWeekday(Seconds t);

    // Sets TZ (an empty name unsets it) and calls tzset().
    static void setTimeZone(const std::string& name);
};
