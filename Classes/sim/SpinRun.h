#pragma once
#include <string>

// Days of the spin wheel played headless: each simulated day the game starts (the daily reset
// runs), the wheel is opened and every spin the day allows is taken: the free spin, the video
// spins while the host has videos, and the coin spins while the player holds 1000 coins, each
// prize and cycle bonus collected through the dialog's own buttons.
//
// The simulated host has VIDEOS_PER_DAY videos a day (one video cycle); a host with endless
// videos would make the day endless. Days start at 10:00 UTC from Monday 1 January 2024. The
// caller sets the file search paths; the run sets the writable folder to `dataDir` (the
// player's store lives there, so a run continues a player left in it) and tears every game
// singleton down again before it returns.
class SpinRun {
public:
    static constexpr int VIDEOS_PER_DAY = 5;

    struct Config {
        int days = 1;
        unsigned seed = 1;
        std::string dataDir;
    };

    struct Result {
        int days = 0;
        int spins = 0;
        int coins = 0;
        int jewels = 0;
        int lives = 0;  // 2147483647 while unlimited lives run
        int boosters[3] = {};
    };

    // False with `error` set when a day's wheel cannot be opened.
    static bool run(const Config& config, Result& result, std::string& error);
    // "spin days=D spins=N coins=C jewels=J lives=L boosters=B1,B2,B3"
    static std::string format(const Result& result);
};
