#pragma once
#include <string>

class CampaignTrace;
class SimTrace;

// One run of the challenge played headless from launch: a player who has reached level
// START_TOP_LEVEL opens the world map, presses the map's challenge button, then the challenge
// screen's, plays each level of the run with the campaign's bot (shots by drags, dialogs by
// the campaign's tap plan, no spending) and, after the last level, collects the three gifts
// of the bonus. Everything is done by taps on the buttons on screen; the game clock moves with
// the frames only.
//
// The run ends at the bonus (done), at the first lost level (a lost challenge starts over),
// or stuck: nothing on screen changes for `stuckFrames` frames, or a level's board says its
// turn stalled. The caller sets the file search paths; the driver's teardown drops every game
// singleton before run() returns.
class ChallengeRun {
public:
    // A player this far into the game: the map opens from the title, not level 1.
    static constexpr int START_TOP_LEVEL = 300;
    // Three minutes of game time without a change.
    static constexpr unsigned STUCK_FRAMES = 60u * 60u * 3u;

    struct Config {
        unsigned seed = 1;
        // An existing writable folder, empty: the player is made there before launch.
        std::string dataDir;
        unsigned stuckFrames = STUCK_FRAMES;
    };

    struct Result {
        bool bonus = false;  // the bonus was reached and its gifts collected
        bool lost = false;   // a level of the run was lost
        int type = 0;        // the run's challenge type
        int levels = 0;      // the run's length: 3 for type 0, 5 for type 1
        int passed = 0;      // levels of the run won
        int gifts = 0;       // gifts seen landing in the player's stock
        int jewels = 0;      // the player's jewels at the end
        double simSeconds = 0.0;
        double wallSeconds = 0.0;
        // Where a stuck run stopped: "ChallengeScene under LevelStartDialog at index 1".
        std::string stuckAt;
    };

    // `trace` (scene and dialog lines) and `levelTrace` (the level lines) may be null. False
    // with `error` set when the game cannot be launched.
    static bool run(const Config& config, CampaignTrace* trace, SimTrace* levelTrace, Result& result,
                    std::string& error);
    // "challenge type=T levels=K passed=P gifts=G jewels=J simSeconds=S wallSeconds=W"
    static std::string format(const Result& result);
};
