// The whole game played from launch by the campaign bot, headless: preload, title, map, start
// dialogs, levels and end dialogs. The counter `realTimeFactor` is game seconds per wall
// second (one core); a campaign over the shipped levels must stay above 200.
#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <system_error>
#include "engine/files/FileUtils.h"
#include "engine/platform/HeadlessApp.h"
#include "sim/Campaign.h"
#include "sim/GameDriver.h"

namespace fs = std::filesystem;

namespace {

// As bubble-sim does: the stored settings sync to disk at every change, free in memory.
fs::path scratchRoot() {
    std::error_code ec;
    return fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
}

void BM_CampaignFromLaunch(benchmark::State& state) {
    std::string pattern = (scratchRoot() / "campaignbench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    eng::FileUtils::getInstance()->setSearchPaths({BUBBLE_SOURCE_ASSETS, BUBBLE_GENERATED_ASSETS});
    double simSeconds = 0.0;
    int passed = 0;
    unsigned seed = 1;
    for (auto _ : state) {
        const std::string dir = pattern + "/seed-" + std::to_string(seed) + "/";
        fs::create_directories(dir);
        eng::HeadlessApp app;
        app.director().setRenderer(nullptr);
        GameDriver driver(app.director());
        GameDriver::Config config;
        config.dataDir = dir;
        config.seed = seed++;
        std::string error;
        if (!driver.launch(config, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        Campaign::Config campaign;
        campaign.levels = static_cast<int>(state.range(0));
        Campaign::Result result = Campaign(driver, campaign, nullptr, nullptr).run();
        simSeconds += result.simSeconds;
        passed += result.passed;
    }
    state.counters["realTimeFactor"] = benchmark::Counter(simSeconds, benchmark::Counter::kIsRate);
    state.counters["levelsPassed"] = benchmark::Counter(passed, benchmark::Counter::kAvgIterations);
    eng::FileUtils::destroyInstance();
    fs::remove_all(pattern);
}
BENCHMARK(BM_CampaignFromLaunch)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
