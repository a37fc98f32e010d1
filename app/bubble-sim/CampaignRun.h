#pragma once
#include <string>
#include <vector>

struct SimOptions;

// `bubble-sim --campaign N --bot`: the whole game played from launch by the campaign bot (see
// Campaign.h) on a new player, headless and without drawing. Prints the trace lines when asked
// and always the closing summary line; returns the exit status: 0 when N levels were passed,
// 1 when the bot got stuck (or the game could not start).
class CampaignRun {
public:
    static constexpr int STUCK_STATUS = 1;

    static int run(const SimOptions& options, const std::vector<std::string>& dataRoots);
};
