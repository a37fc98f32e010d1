#pragma once
#include <set>
#include <string>
#include "engine/base/RefPtr.h"
#include "sim/CampaignBot.h"
#include "sim/CampaignPlan.h"
#include "sim/LevelAttempts.h"

class CampaignTrace;
class GameDriver;
class GamePlayLayer;
class LevelSelectScene;
class Popup;
class SimTrace;
namespace eng {
class Node;
}

// The bot's play of the whole game from launch: title, map, start dialog, level, end dialogs
// and back to the map, level after level, by taps on the buttons on screen (found by their
// layout names) and, inside a level, shots aimed by the ShotBot and fired by a drag. Every
// dialog that can come up is answered from the tap plan (CampaignPlan). With no lives left it
// waits on the map for the refill, on the game clock.
//
// The campaign is stuck when nothing on screen changes (screen, dialogs, lives, coins, top
// level, shots) for `stuckFrames` frames while it keeps trying, or at once when the level's
// board says its turn has stalled.
class Campaign {
public:
    // Three minutes of game time without a change.
    static constexpr unsigned STUCK_FRAMES = 60u * 60u * 3u;
    // A wait on the map for lives longer than a whole refill from none is stuck too.
    static constexpr int MAX_LIFE_WAIT_SECONDS = 5 * 1800 + 120;
    // The map's lives are waited for in steps of this many game seconds.
    static constexpr int LIFE_WAIT_STEP_SECONDS = 30;

    struct Config {
        int levels = 1;
        CampaignPlan::Spend spend = CampaignPlan::Spend::Never;
        unsigned stuckFrames = STUCK_FRAMES;
        // The bot's aiming error (a standard deviation in degrees) and the seed of its draws.
        float aimNoise = 0.0f;
        unsigned seed = 1;
    };

    struct Result {
        bool done = false;  // `levels` levels were passed
        int passed = 0;     // levels won during the run
        int topLevel = 0;   // the player's top level at the end
        int attempts = 0;   // level scenes played
        int coins = 0;
        int jewels = 0;
        int lives = 0;
        double simSeconds = 0.0;
        double wallSeconds = 0.0;
        // Where a stuck run stopped: "LevelMap under SpinDialog at top level 7".
        std::string stuckAt;
    };

    // `trace` and `levelTrace` may be null. The driver must be launched.
    Campaign(GameDriver& driver, const Config& config, CampaignTrace* trace, SimTrace* levelTrace);
    ~Campaign();
    Campaign(const Campaign&) = delete;
    Campaign& operator=(const Campaign&) = delete;

    // Plays until `levels` levels are passed or the run is stuck. The closing line of the
    // trace is the caller's (CampaignTrace::campaign), written from the result.
    Result run();

private:
    // One decision and its frames.
    void act();
    void answerDialog(Popup* top);
    void onMap(LevelSelectScene& map);
    void inLevel(GamePlayLayer* layer);
    // Taps the first step of `plan` that is allowed and on screen under `root`.
    bool tapPlanned(const CampaignPlan::DialogPlan& plan, Popup* root);
    eng::Node* levelButton(LevelSelectScene& map, int level);
    // What is on screen and in the purse; a change is progress.
    std::string signature();
    CampaignPlan::Purse purse() const;
    // "LevelMap under SpinDialog at top level 7 (level 7: state 2, ...)".
    std::string where();
    std::string describeLevel();
    void fill(Result& result) const;

    GameDriver& _driver;
    Config _config;
    CampaignTrace* _trace;
    CampaignBot _bot;
    LevelAttempts _levels;
    int _lifeWait = 0;
    // The dialog the `once` steps were pressed in, and those steps.
    eng::RefPtr<Popup> _planDialog;
    std::set<std::string> _pressed;
};
