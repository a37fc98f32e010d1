#include "CampaignRun.h"
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include "SimCommandLine.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/HeadlessApp.h"
#include "sim/Campaign.h"
#include "sim/CampaignTrace.h"
#include "sim/GameDriver.h"
#include "sim/SimTrace.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* PROGRAM = "bubble-sim";

// The stored settings write through to disk at every change; in a folder in memory those
// syncs cost nothing, which is most of a campaign's wall time on a disk.
fs::path scratchRoot() {
    std::error_code ec;
    const fs::path memory = "/dev/shm";
    if (fs::is_directory(memory, ec) && access(memory.c_str(), W_OK) == 0) return memory;
    return fs::temp_directory_path(ec);
}

// A campaign starts as a new player: a fresh temporary folder, or "campaign-seed-S" under
// --data DIR, emptied first and kept afterwards.
class CampaignFolder {
public:
    ~CampaignFolder() {
        std::error_code ec;
        if (!_temporary.empty()) fs::remove_all(_temporary, ec);
    }
    bool make(const SimOptions& options, std::string& error) {
        std::error_code ec;
        if (options.dataDir.empty()) {
            std::string pattern = (scratchRoot() / "bubble-sim-campaign-XXXXXX").string();
            if (!mkdtemp(pattern.data())) {
                error = "cannot make a temporary folder";
                return false;
            }
            _temporary = pattern;
            _path = pattern + "/";
            return true;
        }
        std::string base = options.dataDir.back() == '/' ? options.dataDir : options.dataDir + "/";
        _path = base + "campaign-seed-" + std::to_string(options.seed) + "/";
        fs::remove_all(_path, ec);
        fs::create_directories(_path, ec);
        if (!fs::is_directory(_path, ec)) {
            error = options.dataDir + ": cannot be made a folder";
            return false;
        }
        return true;
    }
    const std::string& path() const { return _path; }

private:
    std::string _temporary;
    std::string _path;
};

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
    CampaignFolder folder;
    std::string error;
    if (!folder.make(options, error)) {
        std::fprintf(stderr, "%s: %s\n", PROGRAM, error.c_str());
        return STUCK_STATUS;
    }
    eng::FileUtils::getInstance()->setSearchPaths(dataRoots);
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
            result = Campaign(driver, campaign, options.trace ? &trace : nullptr, options.trace ? &levelTrace : nullptr)
                         .run();
            trace.campaign(totalsOf(result));
        }
    }
    if (!launched) {
        std::fprintf(stderr, "%s: %s\n", PROGRAM, error.c_str());
        return STUCK_STATUS;
    }
    std::printf("%s\n", CampaignTrace::summary(totalsOf(result)).c_str());
    if (!result.done) std::fprintf(stderr, "%s: stuck on %s\n", PROGRAM, result.stuckAt.c_str());
    std::fflush(stdout);
    return result.done ? 0 : STUCK_STATUS;
}
