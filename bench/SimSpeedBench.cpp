// One level played by the simulator's bot as `bubble-sim --level N --bot --runs K` plays each
// of its runs: the run's writable folder and new player, the level scene, the bot's shots to
// the end and the tear-down, after the simulator's own set-up (search paths, the level's check).
// `realTimeFactor` is game seconds per wall second on one core; the simulator should stay above
// 1,000 on every level. The second argument 1 stores the settings in a file as `--data DIR`
// does; 0 keeps them in memory, as the simulator does without it.
#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include "SimCommandLine.h"
#include "SimSetup.h"
#include "engine/files/FileUtils.h"
#include "sim/SimRun.h"

namespace fs = std::filesystem;

namespace {

void BM_SimRunWithSetUp(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const bool onDisk = state.range(1) != 0;
    std::string pattern = (fs::temp_directory_path() / "simspeed-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    SimOptions options;
    options.level = std::to_string(level);
    options.levelIsNumber = true;
    options.levelNumber = level;
    options.bot = true;
    if (onDisk) options.dataDir = pattern + "/data";
    double frames = 0.0;
    {
        SimSetup setup;
        std::string error;
        if (!setup.prepare(options, SimSetup::searchPaths("", BUBBLE_SOURCE_ASSETS, BUBBLE_GENERATED_ASSETS), error)) {
            state.SkipWithError(error.c_str());
        }
        SimRun::Config config;
        config.levelNumber = setup.levelNumber();
        config.bot = true;
        // A skip before the loop runs no iteration.
        for (auto _ : state) {
            config.dataDir = setup.runDataDir(config.seed);
            SimRun::Result result;
            if (config.dataDir.empty() || !SimRun::play(config, nullptr, result, error)) {
                state.SkipWithError(error.empty() ? "cannot make the run folder" : error.c_str());
                break;
            }
            frames += result.frames;
            ++config.seed;
        }
    }
    state.counters["realTimeFactor"] = benchmark::Counter(frames / 60.0, benchmark::Counter::kIsRate);
    eng::FileUtils::destroyInstance();
    std::error_code ec;
    fs::remove_all(pattern, ec);
}
BENCHMARK(BM_SimRunWithSetUp)
    ->ArgNames({"level", "onDisk"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({12, 0})
    ->Args({30, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
