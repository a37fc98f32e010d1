// The board's geometry on a full field: one shot traced, a same-colour group searched and the
// isolation check, on the real level scene with 15 full lines (160 bubbles).
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include "board/Board.h"
#include "bubbles/BubbleList.h"
#include "bubbles/BubbleSprite.h"
#include "bubbles/SpawnManager.h"
#include "core/GameClock.h"
#include "data/GameData.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/storage/SettingsStore.h"
#include "gameplay/GamePlayLayer.h"
#include "core/GameState.h"
#include "level/Level.h"
#include "level/LevelManager.h"

namespace fs = std::filesystem;

namespace {

constexpr int FULL_LINES = 15;

std::string fullMap() {
    std::string map;
    for (int y = 0; y < FULL_LINES; ++y) {
        for (int x = 0; x < Board::getCellCount(y); ++x) {
            int color = 1 + (x / 2 + y) % 4;
            map += std::to_string(x) + "_" + std::to_string(y) + "_1" + std::to_string(color) + "/";
        }
    }
    return map;
}

// A level scene on a full field, waiting for the first shot.
class FullBoard {
public:
    FullBoard() {
        std::string pattern = (fs::temp_directory_path() / "boardbench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        _root = pattern + "/";
        fs::create_directories(_root + "data/levels");
        std::ofstream(_root + "data/levels/level1.txt")
            << "{\"mode\": 1, \"move_count\": 30, \"target_count\": 1, \"map\": \"" << fullMap()
            << "\", \"overlap\": \"\", \"cannon_bubbles\": \"1_25/2_25/3_25/4_25\", \"random_bubbles\": \"1_25/2_25/3_25/4_25\","
               " \"star_scores\": [1, 2, 3], \"star_rewards\": [1, 2, 3]}";
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setSearchPaths({_root + "data/", BUBBLE_SOURCE_ASSETS, BUBBLE_GENERATED_ASSETS});
        files->setWritablePath(_root);
        std::srand(1);
        GameClock::setFake(1704067200);
        _app = std::make_unique<eng::HeadlessApp>();
        LevelManager::getInstance()->load();
        LevelManager::getInstance()->setCurrentLevel(1);
        _app->runScene(GamePlayLayer::createScene());
        board = GamePlayLayer::_instance->board;
        _app->stepUntil([] { return GameState::_state == GameState::WAITING; }, 600);
    }
    ~FullBoard() {
        SpawnManager::destroyInstance();
        eng::SpriteFrameCache::destroyInstance();
        _app.reset();
        LevelManager::destroyInstance();
        GameData::destroyInstance();
        eng::SettingsStore::destroyInstance();
        GameState::reset();
        GameClock::clearFake();
        eng::FileUtils::destroyInstance();
        fs::remove_all(_root);
    }

    Board* board = nullptr;

private:
    std::string _root;
    std::unique_ptr<eng::HeadlessApp> _app;
};

void BM_TraceShotOnFullBoard(benchmark::State& state) {
    FullBoard field;
    Board::ShotTrace trace;
    float angle = -70.0f;
    for (auto _ : state) {
        field.board->traceShotAtAngle(angle, trace);
        benchmark::DoNotOptimize(trace.x);
        angle = angle >= 70.0f ? -70.0f : angle + 7.0f;
    }
    state.counters["bubbles"] = field.board->getBubbleCount();
}
BENCHMARK(BM_TraceShotOnFullBoard)->Unit(benchmark::kMicrosecond);

void BM_MatchGroupOnFullBoard(benchmark::State& state) {
    FullBoard field;
    BubbleSprite* start = field.board->getBubble(4, FULL_LINES - 1);
    const BubbleColor color = start->getColor();
    for (auto _ : state) {
        BubbleList group;
        group.add(start, 0.0f);
        field.board->getNeighborBubblesRecursive(
            start, group, [color](BubbleSprite* bubble) { return !bubble->exploding && bubble->getColor() == color; }, 1);
        benchmark::DoNotOptimize(group.count());
    }
}
BENCHMARK(BM_MatchGroupOnFullBoard)->Unit(benchmark::kMicrosecond);

void BM_IsolationOnFullBoard(benchmark::State& state) {
    FullBoard field;
    // Every bubble hangs from line 0, so the check registers nothing and the field stays.
    for (auto _ : state) {
        field.board->checkIsolation();
        benchmark::DoNotOptimize(field.board->groups.count);
    }
}
BENCHMARK(BM_IsolationOnFullBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
