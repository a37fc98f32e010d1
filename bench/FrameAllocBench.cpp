// Heap allocations per frame of the real level scene, headless: a steady frame (the board idle,
// the aim line shown by a held touch, the characters idling), with and without the draw walk,
// and every frame of a shot turn (the release, the flight, matching, falling, until the cannon
// is loaded again). Counted by the replacement operator new in support/AllocationCounter.
//
//   build/bench/benchmarks --benchmark_filter=BM_Frame
//
// Counters: allocsPerFrame (mean over the measured frames), maxAllocsPerFrame (worst single
// frame), frames (how many were measured); the shot turns also firstTurnMaxAllocs (the worst
// frame of the run's first turn, which is left out of the others), levelEndMaxAllocs (the
// frame a turn ends the level in, which opens the end dialog; also left out of the others),
// levelEnds (how many) and actionMemoryKiB (what the actions' recycled memory grew to).
// BUBBLE_ALLOC_TRACE=<threshold> prints where the allocations of the frames above it come
// from (see support/AllocationCounter.h).
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include "board/Board.h"
#include "bubbles/BubbleSprite.h"
#include "bubbles/SpawnManager.h"
#include "core/GameClock.h"
#include "core/GameState.h"
#include "engine/actions/Action.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Scene.h"
#include "gameplay/GamePlayLayer.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "sim/RunTeardown.h"
#include "sim/ShotBot.h"
#include "support/AllocationCounter.h"
#include "ui/Popup.h"

namespace fs = std::filesystem;

namespace {

// Monday 1 January 2024, 12:00 UTC, as the simulator pins it.
constexpr GameClock::Seconds FIXED_NOW = 1704067200 + 12 * 3600;
// The goal banner, the drop-in of the cannon and the characters' entrances are over by then.
constexpr int SETTLE_FRAMES = 600;
// A turn that has not come back by then is counted as it stands and the level is rebuilt.
constexpr int TURN_FRAME_CAP = 60 * 60;
// The steady aim: up and a little to the right, with the press part-way along it.
constexpr float STEADY_AIM_DEGREES = 12.0f;
// The shot turns' aiming error (degrees): the exact bot wins level 45 in four shots.
constexpr float AIM_NOISE_DEGREES = 4.0f;

// One level scene, built as the world map opens it, torn down with every game singleton.
class LevelScene {
public:
    LevelScene(int levelNumber, bool drawWalk) : _levelNumber(levelNumber) {
        std::string pattern = (fs::temp_directory_path() / "framealloc-XXXXXX").string();
        if (mkdtemp(pattern.data())) _dir = pattern + "/";
        eng::FileUtils::getInstance()->setSearchPaths({BUBBLE_SOURCE_ASSETS, BUBBLE_GENERATED_ASSETS});
        eng::FileUtils::getInstance()->setWritablePath(_dir);
        std::srand(1);
        GameClock::setTimeZone("UTC");
        GameClock::setFake(FIXED_NOW);
        GameState::reset();
        Level::resetDrawState();
        _app = std::make_unique<eng::HeadlessApp>();
        if (!drawWalk) _app->director().setRenderer(nullptr);
        LevelManager::getInstance()->load();
        // As the preload screen does before any level: the atlases and the score-label pool.
        SpawnManager::getInstance()->preloadResources();
        start();
    }

    // Plays the level again in the same run, as the game's retry does: the engine's caches and
    // recycled lists stay warm, as they do from one level to the next.
    void restart() {
        GamePlayLayer::onDestroy();
        GameState::reset();
        start();
    }

    ~LevelScene() {
        RunTeardown::dropLevel();
        _app.reset();
        RunTeardown::dropPlayer();
        eng::FileUtils::destroyInstance();
        if (!_dir.empty()) fs::remove_all(_dir);
    }

    bool built() const { return _layer != nullptr && readyToShoot(); }

    eng::HeadlessApp& app() { return *_app; }
    GamePlayLayer* layer() const { return _layer; }

    bool readyToShoot() const {
        return GameState::_state == GameState::WAITING && _layer->cannonReady && _layer->currentBubble &&
               !GameState::_isPaused && !_layer->touchActive && !dialogOpen();
    }
    bool levelOver() const {
        return GameState::_state == GameState::WON || _layer->levelResult != 0 || dialogOpen();
    }
    bool dialogOpen() const {
        for (eng::Node* child : _layer->getChildren()) {
            if (dynamic_cast<Popup*>(child)) return true;
        }
        return false;
    }

    // The press that shows the aim line toward `angle`, and the drag onto it; the touch stays down.
    void holdAim(float angle) {
        const eng::Vec2 release = ShotBot::aimPoint(_layer->cannonPos, angle);
        _release = release;
        _app->touchDown(_layer->cannonPos + (release - _layer->cannonPos) * 0.6f);
        _app->step();
        _app->touchMove(release);
        _app->step();
    }
    void release() { _app->touchUp(_release); }

private:
    void start() {
        _layer = nullptr;
        LevelManager* manager = LevelManager::getInstance();
        if (!manager->setCurrentLevel(_levelNumber)) return;
        manager->getCurrentLevel()->initBubbleCollection();
        eng::Scene* scene = GamePlayLayer::createScene();
        if (!scene || !GamePlayLayer::_instance) return;
        _app->runScene(scene);
        _layer = GamePlayLayer::_instance;
        _app->stepUntil([this] { return readyToShoot(); }, SETTLE_FRAMES);
        _app->step(SETTLE_FRAMES);
    }

    int _levelNumber;
    std::string _dir;
    std::unique_ptr<eng::HeadlessApp> _app;
    GamePlayLayer* _layer = nullptr;
    eng::Vec2 _release;
};

struct FrameCounts {
    std::uint64_t total = 0;
    std::uint64_t max = 0;
    std::uint64_t frames = 0;

    void add(std::uint64_t count) {
        total += count;
        max = std::max(max, count);
        ++frames;
    }
    void report(benchmark::State& state) const {
        state.counters["allocsPerFrame"] = frames ? double(total) / double(frames) : 0.0;
        state.counters["maxAllocsPerFrame"] = double(max);
        state.counters["frames"] = double(frames);
    }
};

// Steady frames: the aim line held still over an idle board. range(0) is the level, range(1)
// whether the scene is walked for drawing (through the NullRenderer) each frame.
void BM_FrameSteady(benchmark::State& state) {
    LevelScene scene(int(state.range(0)), state.range(1) != 0);
    if (!scene.built()) {
        state.SkipWithError("the level scene did not come to rest waiting for a shot");
        return;
    }
    scene.holdAim(STEADY_AIM_DEGREES);
    // The aim line's first frames build what it keeps.
    scene.app().step(10);
    FrameCounts counts;
    for (auto _ : state) {
        benchsupport::FrameScope scope;
        scene.app().step();
        counts.add(scope.count());
    }
    counts.report(state);
}
BENCHMARK(BM_FrameSteady)
    ->ArgNames({"level", "draw"})
    ->Args({12, 0})
    ->Args({12, 1})
    ->Args({45, 1})
    ->Unit(benchmark::kMicrosecond);

// Shot turns played by the simulator's bot, aiming with a person's error (so turns miss, match
// and drop as in play, and a level lasts): each iteration aims (the choice is not counted),
// fires and steps until the cannon is loaded again; every frame from the release on is counted.
// A level that ends is played again in the same run, outside the timing.
void BM_FrameShotTurn(benchmark::State& state) {
    auto scene = std::make_unique<LevelScene>(int(state.range(0)), true);
    if (!scene->built()) {
        state.SkipWithError("the level scene did not come to rest waiting for a shot");
        return;
    }
    ShotBot bot;
    bot.setAimNoise(AIM_NOISE_DEGREES, 1);
    FrameCounts counts;
    FrameCounts firstTurn;
    FrameCounts levelEnd;
    std::uint64_t turns = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!scene->readyToShoot()) {
            scene->restart();
            if (!scene->built()) {
                state.SkipWithError("the level scene could not be built again");
                break;
            }
        }
        GamePlayLayer* layer = scene->layer();
        BubbleSprite* next = layer->nextBubble;
        const float angle = bot.chooseAngle(*layer->board, layer->level->mode, layer->currentBubble->kind,
                                            next ? next->kind : BubbleKind());
        scene->holdAim(angle);
        scene->release();
        state.ResumeTiming();
        // The first turn of a run fills the engine's recycled lists and caches: its worst
        // frame is reported on its own.
        FrameCounts& into = turns == 0 ? firstTurn : counts;
        for (int frame = 0; frame < TURN_FRAME_CAP; ++frame) {
            benchsupport::FrameScope scope;
            scene->app().step();
            const std::uint64_t made = scope.end();
            // The frame that ends the level opens its end dialog (a layout read and built):
            // counted apart, it is the level's end screen rather than the turn.
            if (scene->levelOver()) {
                levelEnd.add(made);
                break;
            }
            into.add(made);
            if (scene->readyToShoot()) break;
        }
        ++turns;
    }
    counts.report(state);
    state.counters["firstTurnMaxAllocs"] = double(firstTurn.max);
    state.counters["levelEndMaxAllocs"] = double(levelEnd.max);
    state.counters["levelEnds"] = double(levelEnd.frames);
    state.counters["turns"] = double(turns);
    // What the actions' recycled memory grew to: the reserve a level scene needs for its turns.
    state.counters["actionMemoryKiB"] = double(eng::Action::recycledMemory()) / 1024.0;
}
BENCHMARK(BM_FrameShotTurn)->ArgNames({"level"})->Arg(12)->Arg(45)->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace
