#include "engine/storage/SettingsStore.h"
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A store in a fresh temporary folder, removed with everything in it when the case ends.
class TempStore {
public:
    TempStore() {
        char pattern[] = "/tmp/settings-bench-XXXXXX";
        if (mkdtemp(pattern)) _dir = pattern;
        _store = eng::SettingsStore::open(_dir + "/settings.db");
    }
    ~TempStore() {
        eng::SettingsStore::destroyInstance();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    eng::SettingsStore* operator->() const { return _store; }

private:
    std::string _dir = "/tmp";
    eng::SettingsStore* _store = nullptr;
};

// Keys cycle over the game's star keys, so each write replaces a row as the game's do.
constexpr int kKeys = 1080;

void BM_SettingsIntegerWrite(benchmark::State& state) {
    TempStore store;
    int i = 0;
    for (auto _ : state) {
        store->setIntegerForKey("star" + std::to_string(i % kKeys + 1), i);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettingsIntegerWrite);

void BM_SettingsTextWrite(benchmark::State& state) {
    TempStore store;
    // The size of the game's largest value: a 1080-flag set.
    std::string flags(1080, '0');
    int i = 0;
    for (auto _ : state) {
        flags[static_cast<size_t>(i % kKeys)] = '1';
        store->setStringForKey(i % 2 ? "ismoviewatchprop" : "ismoviewatchbubble", flags);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettingsTextWrite);

void BM_SettingsIntegerRead(benchmark::State& state) {
    TempStore store;
    for (int i = 1; i <= kKeys; ++i) store->setIntegerForKey("star" + std::to_string(i), i % 4);
    const std::string key = "star17";
    for (auto _ : state) benchmark::DoNotOptimize(store->getIntegerForKey(key, 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettingsIntegerRead);

void BM_SettingsFlush(benchmark::State& state) {
    TempStore store;
    int i = 0;
    for (auto _ : state) {
        store->setIntegerForKey("coin", i++);
        store->flush();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettingsFlush);

}  // namespace
