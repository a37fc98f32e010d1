#pragma once
#include <string>
#include <vector>
#include "sim/CampaignPlan.h"

// What the simulator was asked to do.
struct SimOptions {
    // The --level argument as given: a level number or the path of a level file.
    std::string level;
    bool levelIsNumber = false;
    int levelNumber = 0;
    unsigned seed = 1;
    std::vector<float> shots;
    bool bot = false;
    // --aim-noise DEG: the bot's aiming error, a standard deviation in degrees (0: exact).
    float aimNoise = 0.0f;
    int runs = 1;
    bool runsGiven = false;
    bool trace = false;
    std::string dataDir;
    // --campaign N: the whole game from launch until N levels are passed (0: single levels).
    int campaignLevels = 0;
    CampaignPlan::Spend spend = CampaignPlan::Spend::Never;
    // --spin DAYS: days of the spin wheel played headless (0: no wheel run).
    int spinDays = 0;
    // --challenge: one challenge run from the map to its bonus, played by the bot.
    bool challenge = false;
    // --replay FILE: plays a level attempt's input log again; --update then writes the
    // outcome, frames and trace hash played into the log's end line.
    std::string replayFile;
    bool update = false;
    // --record FILE: a single level run also writes its input log there.
    std::string recordFile;
};

// bubble-sim --level FILE|NUMBER [--seed N] [--shots A1,A2,...] [--bot] [--aim-noise DEG]
//            [--runs K] [--trace] [--data DIR]
// bubble-sim --campaign N --bot [--seed S] [--aim-noise DEG] [--spend never|affordable] [--trace]
//            [--data DIR]
// bubble-sim --spin DAYS [--seed S] [--data DIR]
// bubble-sim --challenge --bot [--seed S] [--trace] [--data DIR]
// bubble-sim --replay FILE [--trace] [--update] [--data DIR]
// (a single level run takes --record FILE too)
class SimCommandLine {
public:
    static constexpr int USAGE_ERROR_STATUS = 2;
    // The barrel turns at most this far either side of straight up.
    static constexpr float MAX_AIM_DEGREES = 80.0f;
    static constexpr int MAX_CAMPAIGN_LEVELS = 100000;
    static constexpr int MAX_SPIN_DAYS = 100000;

    // False with a one-line `error` for an unknown option, a missing or malformed value, an
    // aim outside -80..80, or a run with nothing to fire (neither --shots nor --bot).
    static bool parse(const std::vector<std::string>& args, SimOptions& options, std::string& error);
    static std::string usage();

private:
    // A campaign wants --bot and none of the single-level options; --spend wants a campaign.
    static bool checkCampaign(const SimOptions& options, bool haveLevel, std::string& error);
    // The wheel's days go with the seed and the data folder only.
    static bool checkSpin(const SimOptions& options, bool haveLevel, bool spendGiven, std::string& error);
    // The challenge goes with --bot, the seed, the trace and the data folder only.
    static bool checkChallenge(const SimOptions& options, bool haveLevel, bool spendGiven, std::string& error);
    // A replay goes with the trace, the update and the data folder only; --update and
    // --record each want their own kind of run.
    static bool checkReplay(const SimOptions& options, bool haveLevel, bool spendGiven, std::string& error);
};
