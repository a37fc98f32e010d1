#pragma once
#include <string>
#include <vector>

class SimTrace;

// One headless play of a level on the real level scene: the gameplay layer, its board, the
// physics world and the turn machine, stepped in 1/60 s frames. Shots are fired the way a
// player fires them: a press on the aim line more than 25 units above the cannon, a drag
// along it and a release. Each run seeds rand() and builds a fresh player, scene and physics
// world, so the same seed and shots give the same run.
//
// The caller sets the file search paths (where the level files are found); the run sets the
// writable folder to `dataDir` and pins the game clock, and tears every game singleton down
// again before it returns.
class SimRun {
public:
    // 20 minutes of play: a level that has not ended by then makes no progress.
    static constexpr unsigned DEFAULT_FRAME_CAP = 60u * 60u * 20u;

    struct Config {
        int levelNumber = 1;
        unsigned seed = 1;
        // Aims in degrees (0 up, clockwise positive), fired first, in order.
        std::vector<float> shots;
        // After the given shots, the bot plays on until the level ends.
        bool bot = false;
        // The bot's aiming error in degrees (standard deviation); 0 aims exactly.
        float aimNoise = 0.0f;
        // An existing writable folder for the run's stored settings and logs.
        std::string dataDir;
        unsigned frameCap = DEFAULT_FRAME_CAP;
        // Non-empty: the run's input log is written there as it plays (a replay plays it
        // again; the bot's aims go in with its touches).
        std::string replayPath;
    };

    // Stalled: the board's turn did not come back for Board::STALL_SECONDS of game time.
    enum class Outcome { Won, Lost, Unfinished, Stalled };

    struct Result {
        Outcome outcome = Outcome::Unfinished;
        int score = 0;
        int stars = 0;
        int movesUsed = 0;
        unsigned frames = 0;
    };

    static const char* outcomeName(Outcome outcome);

    // Plays one run; `trace` may be null. False with `error` set when the level cannot be
    // made current or its scene cannot be built (nothing is played then).
    static bool play(const Config& config, SimTrace* trace, Result& result, std::string& error);
};
