// A whole level played by the simulator's bot on the real level scene, headless. The counter
// `realTimeFactor` is simulated seconds per wall second (one core); it should stay above 500.
#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include "engine/files/FileUtils.h"
#include "sim/SimRun.h"

namespace fs = std::filesystem;

namespace {

void BM_BotPlaysLevel(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "botbench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    const std::string dir = pattern + "/";
    eng::FileUtils::getInstance()->setSearchPaths({BUBBLE_SOURCE_ASSETS, BUBBLE_GENERATED_ASSETS});
    SimRun::Config config;
    config.levelNumber = static_cast<int>(state.range(0));
    config.bot = true;
    config.dataDir = dir;
    double frames = 0.0;
    for (auto _ : state) {
        SimRun::Result result;
        std::string error;
        if (!SimRun::play(config, nullptr, result, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        frames += result.frames;
        ++config.seed;
    }
    state.counters["simFramesPerSecond"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["realTimeFactor"] = benchmark::Counter(frames / 60.0, benchmark::Counter::kIsRate);
    eng::FileUtils::destroyInstance();
    fs::remove_all(dir);
}
BENCHMARK(BM_BotPlaysLevel)->Arg(1)->Arg(12)->Arg(30)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
