#pragma once
#include <string>
#include "core/GameClock.h"

// The once-a-day reset of the daily offers, run by the start-up scene (as its refresh step)
// and nowhere else: a game left open past midnight gets the new day's reset at its next start.
//
// Each reset day leaves a marker "%dY_%dM_%dD_everyDay" (year from 1900, month from 0) in the
// stored settings, and "dailyresetday" keeps the latest reset day as yyyymmdd. A day not later
// than that one never resets, so setting the clock back by a day grants no second reset; a last
// reset day more than one day ahead of today is a clock that once ran ahead: it is logged and
// today's reset runs. Markers of later days are left alone and simply never match again early.
class DailyReset {
public:
    static constexpr int MARKER_BUFFER_SIZE = 50;

    // Runs the reset when today (local calendar) has not had one; true when it ran.
    static bool refresh();

    // The marker key of the local day holding `t`.
    static std::string markerKey(GameClock::Seconds t);
    // The local day holding `t` as yyyymmdd, which orders days.
    static int dayNumber(GameClock::Seconds t);
};
