/*
 * Plays one campaign from launch and turns its outcome into console output and an exit status. The
 * writable folder and the search paths are set up before the app exists; a GameDriver then
 * launches the game in that folder and Campaign plays through the driver. Failures are reported on
 * stderr, the closing summary on stdout.
 */
#include "CampaignRun.h"
#include <cstdio>
#include <memory>
#include "RunFolder.h"
#include "SimCommandLine.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/HeadlessApp.h"
#include "sim/Campaign.h"
#include "sim/CampaignTrace.h"
#include "sim/GameDriver.h"
#include "sim/SimTrace.h"

namespace {

constexpr const char* PROGRAM = "bubble-sim";

// Feeds both the trace's closing entry and the summary line, so the two report the same numbers.
CampaignTrace::Totals totalsOf(const Campaign::Result& result) {
    CampaignTrace::Totals totals;
    totals.passed = result.passed;
    totals.topLevel = result.topLevel;
    totals.attempts = result.attempts;
    totals.coins = result.coins;
    totals.jewels = result.jewels;
    totals.lives = result.lives;
    totals.simSeconds = result.simSeconds;
    totals.wallSeconds = result.wallSeconds;
    return totals;
}

}  // namespace

int CampaignRun::run(const SimOptions& options, const std::vector<std::string>& dataRoots) {
    if (dataRoots.empty()) {
        std::fprintf(stderr, "%s: no game data: neither an assets folder beside the program nor the source tree's "
                             "assets exist\n", PROGRAM);
        return STUCK_STATUS;
    }
    // Declared outside the app's block so that it is destroyed after the driver and the app: a
    // temporary folder must not vanish while the game may still write there.
    RunFolder folder;
    std::string error;
    if (!folder.make(options.dataDir, "campaign", options.seed, error)) {
        std::fprintf(stderr, "%s: %s\n", PROGRAM, error.c_str());
        return STUCK_STATUS;
    }
    eng::FileUtils::getInstance()->setSearchPaths(dataRoots);
    // The result and the launch flag are read after the app is gone, so they live outside its
    // block.
    Campaign::Result result;
    bool launched = false;
    {
        eng::HeadlessApp app;
        // Nothing looks at the frames: skip walking the scene graph to draw them.
        app.director().setRenderer(nullptr);
        GameDriver driver(app.director());
        GameDriver::Config config;
        config.dataDir = folder.path();
        config.seed = options.seed;
        launched = driver.launch(config, error);
        if (launched) {
            SimTrace levelTrace(options.trace ? stdout : nullptr);
            CampaignTrace trace(stdout);
            Campaign::Config campaign;
            campaign.levels = options.campaignLevels;
            campaign.spend = options.spend;
            campaign.aimNoise = options.aimNoise;
            campaign.seed = options.seed;
            // Without --trace the campaign gets null for both traces.
            result = Campaign(driver, campaign, options.trace ? &trace : nullptr, options.trace ? &levelTrace : nullptr)
                         .run();
            trace.campaign(totalsOf(result));
        }
    }
    // A failed launch leaves the result at its defaults, so this returns before a summary is
    // printed.
    if (!launched) {
        std::fprintf(stderr, "%s: %s\n", PROGRAM, error.c_str());
        return STUCK_STATUS;
    }
    std::printf("%s\n", CampaignTrace::summary(totalsOf(result)).c_str());
    // A stuck campaign has still printed its summary; only this message and the exit status tell
    // it apart.
    if (!result.done) std::fprintf(stderr, "%s: stuck on %s\n", PROGRAM, result.stuckAt.c_str());
    std::fflush(stdout);
    return result.done ? 0 : STUCK_STATUS;
}
