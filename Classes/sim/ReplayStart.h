#pragma once
#include <cstdint>
#include <string>
#include "sim/ReplayLog.h"

// What a level attempt starts from, taken right before its scene is built and made again
// before a replay builds it: the level file, the level's draws made before the scene (cannon
// quotas, friend target), the start items, the player data the level reads, the game clock and
// calendar, the run state and rand(). Game thread only.
class ReplayStart {
public:
    // Seeds rand() the way a replay seeds it: srand(seed), then the draws a fresh load of the
    // level and of its friend target make (the replay makes them for real), so the scene draws
    // from the same place in both. Also restarts the cannon's colour rotation, which otherwise
    // carries over from the level before, and gives the board's stall line the seed.
    static void seed(uint32_t seed, int levelNumber);

    // The current level's attempt as it stands now (after seed()). False with `error` when
    // there is no current level or its file cannot be read.
    static bool capture(uint32_t seed, ReplayLog::Header& out, std::string& error);

    // Makes the game what `header` says, right before the scene is built: checks that the level
    // file is the recorded one, makes the level current with the recorded draws, writes the
    // player data into the store (which must be a scratch one) and reloads it, pins the clock
    // and the time zone, and seeds. False with `error` one line when the level is missing or
    // its file changed.
    static bool apply(const ReplayLog::Header& header, std::string& error);

    // The build that capture() names in a log: its git commit and build type ("unknown"
    // until a program says).
    static void setBuild(const std::string& commit, const std::string& buildType);

    // True when the header's level is in this game's data with the file the log was made
    // with; false with `error` one line saying which is not so.
    static bool checkLevel(const ReplayLog::Header& header, std::string& error);

    // FNV-1a 64 of the file "levels/level<N>.txt" as found on the search paths; false when it
    // cannot be read.
    static bool levelHash(int levelNumber, std::string& out);

private:
    static inline std::string _commit = "unknown";
    static inline std::string _buildType = "unknown";
};
