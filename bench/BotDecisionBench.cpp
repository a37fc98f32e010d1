// One decision of the simulator's bot on a full board of a shipped level, on the real level
// scene waiting for its first shot: every aim of the fan traced and every landing scored.
// Read the median of the repetitions; `allocsPerDecision` counts heap allocations.
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include "board/Board.h"
#include "bubbles/BubbleSprite.h"
#include "core/GameClock.h"
#include "core/GameState.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Scene.h"
#include "gameplay/GamePlayLayer.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "sim/RunTeardown.h"
#include "sim/ShotBot.h"
#include "support/AllocationCounter.h"

namespace fs = std::filesystem;

namespace {

// A shipped level on the real level scene, waiting for the first shot.
class ShippedLevel {
public:
    explicit ShippedLevel(int number) {
        std::string pattern = (fs::temp_directory_path() / "botdecision-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        _root = pattern + "/";
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setSearchPaths({BUBBLE_SOURCE_ASSETS, BUBBLE_GENERATED_ASSETS});
        files->setWritablePath(_root);
        std::srand(1);
        GameClock::setFake(1704067200);
        GameState::reset();
        Level::resetDrawState();
        _app = std::make_unique<eng::HeadlessApp>();
        _app->director().setRenderer(nullptr);
        LevelManager* manager = LevelManager::getInstance();
        manager->load();
        if (!manager->setCurrentLevel(number)) return;
        manager->getCurrentLevel()->initBubbleCollection();
        _app->runScene(GamePlayLayer::createScene());
        layer = GamePlayLayer::_instance;
        if (!layer) return;
        _app->stepUntil([this] { return GameState::_state == GameState::WAITING && layer->currentBubble; }, 1200);
    }
    ~ShippedLevel() {
        RunTeardown::dropLevel();
        _app.reset();
        RunTeardown::dropPlayer();
        eng::FileUtils::destroyInstance();
        fs::remove_all(_root);
    }
    bool ready() const { return layer && layer->currentBubble && GameState::_state == GameState::WAITING; }

    GamePlayLayer* layer = nullptr;

private:
    std::string _root;
    std::unique_ptr<eng::HeadlessApp> _app;
};

void BM_BotDecisionOnFullBoard(benchmark::State& state) {
    ShippedLevel shipped(static_cast<int>(state.range(0)));
    if (!shipped.ready()) {
        state.SkipWithError("the level does not reach its first shot");
        return;
    }
    Board& board = *shipped.layer->board;
    const LevelMode mode = shipped.layer->level->mode;
    const BubbleKind shot = shipped.layer->currentBubble->kind;
    const BubbleKind next = shipped.layer->nextBubble ? shipped.layer->nextBubble->kind : BubbleKind();
    ShotBot bot;
    float angle = 0.0f;
    // One decision first, so the bot's own buffers are as a run has them after its first shot.
    angle = bot.chooseAngle(board, mode, shot, next);
    const benchsupport::AllocationScope allocations;
    for (auto _ : state) {
        angle = bot.chooseAngle(board, mode, shot, next);
        benchmark::DoNotOptimize(angle);
    }
    state.counters["allocsPerDecision"] =
        benchmark::Counter(static_cast<double>(allocations.count()), benchmark::Counter::kAvgIterations);
    state.counters["aims"] = 2.0 * std::lround(ShotBot::MAX_ANGLE / ShotBot::ANGLE_STEP) + 1.0;
    state.counters["bubbles"] = board.getBubbleCount();
    state.counters["angle"] = angle;
}
// 856: a birds level whose 126 bubbles fill the field; 650: a chomper level as full, which
// swings and so traces every bubble.
BENCHMARK(BM_BotDecisionOnFullBoard)
    ->Arg(856)
    ->Arg(650)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->DisplayAggregatesOnly(true);

}  // namespace
