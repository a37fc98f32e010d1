// The board's geometry on a full field: one shot traced, a same-colour group searched and the
// isolation check, on the real level scene with 15 full lines (160 bubbles). The isolation
// check is measured against a plain flood fill of the same grid (BM_FlatFloodFillOnFullBoard)
// and reports `vsFloodFill`, the ratio of the two measured in the same run. `allocsPerCall`
// and the shot turn's `maxAllocsPerFrame` count heap allocations.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include "board/Board.h"
#include "bubbles/BubbleList.h"
#include "bubbles/BubbleSprite.h"
#include "bubbles/SpawnManager.h"
#include "core/GameClock.h"
#include "core/IntVec2.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Scene.h"
#include "gameplay/GamePlayLayer.h"
#include "core/GameState.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "sim/RunTeardown.h"
#include "sim/ShotBot.h"
#include "support/AllocationCounter.h"
#include "ui/Popup.h"

namespace fs = std::filesystem;

namespace {

constexpr int FULL_LINES = 15;
// A level number without a tutorial, so that nothing covers the field at the first shot.
constexpr int FULL_LEVEL = 900;
constexpr float FRAME_STEP = 1.0f / 60.0f;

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
        std::ofstream(_root + "data/levels/level" + std::to_string(FULL_LEVEL) + ".txt")
            << "{\"mode\": 1, \"move_count\": 30, \"target_count\": 1, \"map\": \"" << fullMap()
            << "\", \"overlap\": \"\", \"cannon_bubbles\": \"1_25/2_25/3_25/4_25\", \"random_bubbles\": \"1_25/2_25/3_25/4_25\","
               " \"star_scores\": [1, 2, 3], \"star_rewards\": [1, 2, 3]}";
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setSearchPaths({_root + "data/", BUBBLE_SOURCE_ASSETS, BUBBLE_GENERATED_ASSETS});
        files->setWritablePath(_root);
        std::srand(1);
        GameClock::setFake(1704067200);
        _app = std::make_unique<eng::HeadlessApp>();
        // As the preload screen does: the score labels wait in their pool.
        SpawnManager::getInstance()->preloadResources();
        LevelManager::getInstance()->load();
        LevelManager::getInstance()->setCurrentLevel(FULL_LEVEL);
        _app->runScene(GamePlayLayer::createScene());
        board = GamePlayLayer::_instance->board;
        _app->stepUntil([] { return GameState::_state == GameState::WAITING; }, 600);
    }
    ~FullBoard() {
        RunTeardown::dropLevel();
        _app.reset();
        RunTeardown::dropPlayer();
        eng::FileUtils::destroyInstance();
        fs::remove_all(_root);
    }

    eng::HeadlessApp& app() { return *_app; }

    // The full field again on a new level scene in the same run, as the game's retry builds
    // it: the engine's caches and the spawn pools stay warm. The player's state goes on (its
    // draws too), so the cannon's colours and the bot's aim may differ from the first time.
    void restart() {
        GamePlayLayer::onDestroy();
        GameState::reset();
        LevelManager::getInstance()->setCurrentLevel(FULL_LEVEL);
        LevelManager::getInstance()->getCurrentLevel()->initBubbleCollection();
        _app->runScene(GamePlayLayer::createScene());
        board = GamePlayLayer::_instance->board;
        _app->stepUntil([] { return GameState::_state == GameState::WAITING; }, 600);
    }

    Board* board = nullptr;

private:
    std::string _root;
    std::unique_ptr<eng::HeadlessApp> _app;
};

// The yardstick of the isolation check: a breadth-first flood fill over the same grid with a
// flat visited array, one component from every bubble not yet reached, held by line 0. It
// keeps its buffers, so after the first call it allocates nothing.
class FlatFloodFill {
public:
    // Bubbles that would fall.
    int run(const Board& board) {
        const int lines = board.lastCol + 1;
        _visited.assign(static_cast<size_t>(std::max(lines, 0)) * Board::COLUMN_COUNT, 0);
        int falling = 0;
        for (int y = board.lastCol; y >= 0; --y) {
            for (int x = 0; x < Board::getCellCount(y); ++x) {
                if (board.getBubble(x, y) && !_visited[index(x, y)]) falling += fillFrom(board, x, y);
            }
        }
        return falling;
    }

private:
    static size_t index(int x, int y) { return static_cast<size_t>(y) * Board::COLUMN_COUNT + x; }

    int fillFrom(const Board& board, int x, int y) {
        _queue.clear();
        _queue.push_back(IntVec2(x, y));
        _visited[index(x, y)] = 1;
        bool anchored = false;
        for (size_t i = 0; i < _queue.size(); ++i) {
            const IntVec2 cell = _queue[i];
            anchored = anchored || cell.y == 0;
            for (int d = 0; d < Board::DIRECTION_COUNT; ++d) {
                int nx = 0;
                int ny = 0;
                Board::getNeighborPos(cell.x, cell.y, d, nx, ny);
                if (!board.getBubble(nx, ny) || _visited[index(nx, ny)]) continue;
                _visited[index(nx, ny)] = 1;
                _queue.push_back(IntVec2(nx, ny));
            }
        }
        return anchored ? 0 : static_cast<int>(_queue.size());
    }

    std::vector<char> _visited;
    std::vector<IntVec2> _queue;
};

// Seconds per call of `fn`, the best of a few rounds (the least disturbed by other work).
template <typename Fn>
double bestSecondsPerCall(Fn&& fn) {
    constexpr int ROUNDS = 7;
    constexpr int CALLS = 300;
    double best = 1e9;
    for (int round = 0; round < ROUNDS; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < CALLS; ++i) fn();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count() / CALLS);
    }
    return best;
}

bool dialogOpen(GamePlayLayer* layer) {
    for (eng::Node* child : layer->getChildren()) {
        if (dynamic_cast<Popup*>(child)) return true;
    }
    return false;
}

benchmark::Counter perIteration(const benchsupport::AllocationScope& allocations) {
    return benchmark::Counter(static_cast<double>(allocations.count()), benchmark::Counter::kAvgIterations);
}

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
    BubbleList group;
    const Board::BubbleFilter sameColor = [color](BubbleSprite* bubble) {
        return !bubble->exploding && bubble->getColor() == color;
    };
    const benchsupport::AllocationScope allocations;
    for (auto _ : state) {
        group.bubbles.clear();
        group.delays.clear();
        group.add(start, 0.0f);
        field.board->getNeighborBubblesRecursive(start, group, sameColor, 1);
        benchmark::DoNotOptimize(group.count());
    }
    state.counters["allocsPerCall"] = perIteration(allocations);
    state.counters["members"] = group.count();
}
BENCHMARK(BM_MatchGroupOnFullBoard)->Unit(benchmark::kMicrosecond);

void BM_IsolationOnFullBoard(benchmark::State& state) {
    FullBoard field;
    // Every bubble hangs from line 0, so the check registers nothing and the field stays. A
    // check that found nothing is not repeated until a cell is stored again: each call here
    // follows a store of a bubble into its own cell, so every call walks the whole field.
    BubbleSprite* kept = field.board->getBubble(0, 0);
    const auto fullCheck = [&field, kept] {
        field.board->setBubble(0, 0, kept);
        field.board->checkIsolation();
    };
    const benchsupport::AllocationScope allocations;
    for (auto _ : state) {
        fullCheck();
        benchmark::DoNotOptimize(field.board->groups.count);
    }
    state.counters["allocsPerCall"] = perIteration(allocations);
    FlatFloodFill fill;
    const double isolation = bestSecondsPerCall(fullCheck);
    const double flood = bestSecondsPerCall([&field, &fill] { benchmark::DoNotOptimize(fill.run(*field.board)); });
    state.counters["vsFloodFill"] = isolation / flood;
}
BENCHMARK(BM_IsolationOnFullBoard)->Unit(benchmark::kMicrosecond);

void BM_FlatFloodFillOnFullBoard(benchmark::State& state) {
    FullBoard field;
    FlatFloodFill fill;
    fill.run(*field.board);
    const benchsupport::AllocationScope allocations;
    for (auto _ : state) benchmark::DoNotOptimize(fill.run(*field.board));
    state.counters["allocsPerCall"] = perIteration(allocations);
}
BENCHMARK(BM_FlatFloodFillOnFullBoard)->Unit(benchmark::kMicrosecond);

void BM_ExplosionSearchOnFullBoard(benchmark::State& state) {
    FullBoard field;
    // What every frame of a resolving turn runs once nothing is pending: no start point, no
    // mud, then the isolation check.
    const benchsupport::AllocationScope allocations;
    for (auto _ : state) {
        field.board->getExplosionPossibilities();
        benchmark::DoNotOptimize(field.board->groups.count);
    }
    state.counters["allocsPerCall"] = perIteration(allocations);
}
BENCHMARK(BM_ExplosionSearchOnFullBoard)->Unit(benchmark::kMicrosecond);

// One whole shot turn on the full field, fired by touches at the bot's aim: from the press to
// the turn coming back to the player. Counts the heap allocations of every frame: the whole
// frame (engine, layer and board; `maxAllocsPerFrame` is the worst frame) and the board's own
// turn machine (matching, explosions, isolation, scrolling; `maxBoardAllocsPerFrame`). To count
// the board apart, its update is taken off the scheduler and called once after each frame's
// step with the same fixed step.
// The first iteration plays on a fresh player and app, where every picture, sound and effect is
// used for the first time: its figures are the `firstTurn...` counters. Every later iteration
// plays a turn on the full field built again in the same run (the game's retry), as a player
// meets it from the second level on; the other counters are those turns.
void BM_ShotTurnOnFullBoard(benchmark::State& state) {
    struct Counts {
        double frames = 0.0;
        double allocations = 0.0;
        double worstFrame = 0.0;
        double boardAllocations = 0.0;
        double worstBoardFrame = 0.0;
    };
    Counts first;
    Counts later;
    std::unique_ptr<FullBoard> field;
    for (auto _ : state) {
        state.PauseTiming();
        Counts& counts = field ? later : first;
        if (field) {
            field->restart();
        } else {
            field = std::make_unique<FullBoard>();
        }
        GamePlayLayer* layer = GamePlayLayer::_instance;
        eng::HeadlessApp& app = field->app();
        // The goal banner takes every touch while it is shown.
        app.stepUntil([layer] { return layer->cannonReady && layer->currentBubble && !dialogOpen(layer); }, 1200);
        ShotBot bot;
        const float angle = bot.chooseAngle(*field->board, layer->level->mode, layer->currentBubble->kind,
                                            layer->nextBubble ? layer->nextBubble->kind : BubbleKind());
        const eng::Vec2 release = ShotBot::aimPoint(layer->cannonPos, angle);
        const eng::Vec2 press = layer->cannonPos + (release - layer->cannonPos) * 0.6f;
        state.ResumeTiming();
        Board* board = field->board;
        board->unscheduleUpdate();
        auto countedStep = [&] {
            benchsupport::FrameScope frame;
            app.step();
            const benchsupport::AllocationScope boardPart;
            board->update(FRAME_STEP);
            const double made = static_cast<double>(frame.count());
            const double byBoard = static_cast<double>(boardPart.count());
            counts.allocations += made;
            counts.worstFrame = std::max(counts.worstFrame, made);
            counts.boardAllocations += byBoard;
            counts.worstBoardFrame = std::max(counts.worstBoardFrame, byBoard);
            counts.frames += 1.0;
        };
        app.touchDown(press);
        countedStep();
        app.touchMove(release);
        countedStep();
        app.touchUp(release);
        countedStep();
        for (int i = 0; i < 1200 && GameState::_state != GameState::WAITING; ++i) countedStep();
    }
    field.reset();
    const double laterTurns = std::max(1.0, static_cast<double>(state.iterations()) - 1.0);
    state.counters["framesPerTurn"] = later.frames / laterTurns;
    state.counters["allocsPerFrame"] = later.allocations / std::max(later.frames, 1.0);
    state.counters["maxAllocsPerFrame"] = later.worstFrame;
    state.counters["boardAllocsPerFrame"] = later.boardAllocations / std::max(later.frames, 1.0);
    state.counters["maxBoardAllocsPerFrame"] = later.worstBoardFrame;
    state.counters["firstTurnFrames"] = first.frames;
    state.counters["firstTurnAllocsPerFrame"] = first.allocations / std::max(first.frames, 1.0);
    state.counters["firstTurnMaxAllocs"] = first.worstFrame;
    state.counters["firstTurnMaxBoardAllocs"] = first.worstBoardFrame;
}
BENCHMARK(BM_ShotTurnOnFullBoard)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace
