// Drawing one frame of the level scene on the software renderer: a full field, the cannon and
// its aim line, and dropped bubbles in mid-fall. The frame is frozen (the Director paused), so
// every iteration draws the same picture. Reported as milliseconds per frame; a 60 Hz frame
// has 16.7 ms for everything.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include "board/Board.h"
#include "bubbles/BubbleSprite.h"
#include "bubbles/SpawnManager.h"
#include "cache/SoundManager.h"
#include "core/BubbleKind.h"
#include "core/PhysicsTag.h"
#include "data/GameData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/storage/SettingsStore.h"
#include "gameplay/GamePlayLayer.h"
#include "core/GameState.h"
#include "level/LevelManager.h"
#include "scenes/AppDelegate.h"

namespace {

constexpr int WIDTH = 720;
constexpr int HEIGHT = 1280;
constexpr int FIELD_LINES = 14;
constexpr int FALLING_BUBBLES = 40;
// Upper limit for the wait in prepare(): a level that does not get ready makes the benchmark skip
// with an error instead of hanging.
constexpr int MAX_START_FRAMES = 900;
// Frames the dropped bubbles fall before the picture is frozen.
constexpr int FALL_FRAMES = 12;

// A level 1 with a full field of five colours and one bird, in a data folder of its own that
// shadows the shipped levels.
std::filesystem::path writeFullLevel() {
    // The process id keeps two runs at the same time from sharing, and deleting, one folder.
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("renderbench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "levels");
    std::string map;
    for (int y = 0; y < FIELD_LINES; ++y) {
        for (int x = 0; x < Board::getCellCount(y); ++x) {
            // Code 30 goes to x 5 of the last line; the other cells cycle through 11 to 15, so x
            // 3, y 4 gives 10 + 2 + 1 = 13.
            int code = (x == 5 && y == FIELD_LINES - 1) ? 30 : 10 + (x + y) % 5 + 1;
            map += std::to_string(x) + "_" + std::to_string(y) + "_" + std::to_string(code) + "/";
        }
    }
    // The stream is a temporary: it closes at the end of this statement, before the path is
    // returned.
    std::ofstream(folder / "levels" / "level1.txt")
        << "{\"mode\":1,\"move_count\":30,\"target_count\":1,\"map\":\"" << map
        << "\",\"overlap\":\"\",\"cannon_bubbles\":\"1_20/2_20/3_20/4_20/5_20\","
        << "\"random_bubbles\":\"1_20/2_20/3_20/4_20/5_20\",\"star_scores\":[1000,2000,3000],"
        << "\"star_rewards\":[10,20,30]}";
    return folder;
}

// Owns the whole environment of the scene, from SDL and the data folder to the app. Construction
// only sets it up; prepare() must return true before drawFrame() is of use.
class LevelRenderFixture {
public:
    LevelRenderFixture() : _folder(writeFullLevel()) {
        // Has to be set before SDL_Init, which picks the video driver; the dummy one needs no
        // display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_Init(SDL_INIT_VIDEO);
        IMG_Init(IMG_INIT_PNG);
        TTF_Init();
        // The frame is drawn into this memory surface. A failure here or in the next two steps
        // leaves _renderer null, which prepare() turns into false.
        _surface = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_RGBA32);
        _sdl = _surface ? SDL_CreateSoftwareRenderer(_surface) : nullptr;
        if (_sdl) _renderer = std::make_unique<eng::SdlRenderer>(_sdl);

        eng::FileUtils* files = eng::FileUtils::getInstance();
        // The order matters: the fixture's own folder comes first, so its level1.txt is found
        // ahead of one in the asset folders.
        files->setSearchPaths({_folder.string() + "/", BUBBLE_SOURCE_ASSETS, BUBBLE_GENERATED_ASSETS});
        // Saves land inside the temporary folder and are removed with it.
        files->setWritablePath((_folder / "save").string());
        eng::AudioEngine::setBackend(std::make_unique<eng::SilentAudioBackend>());
        GameState::reset();
        _app = std::make_unique<eng::HeadlessApp>(eng::Size(WIDTH, HEIGHT));
        // No renderer is attached while the level starts up; prepare() hands it over once the
        // scene is frozen.
        _app->director().setRenderer(nullptr);
    }

    // Users go before what they use: the delegate before the app, the app before the renderer its
    // director points to, that before the SDL renderer, and the surface last. The resets are
    // explicit because members would otherwise be destroyed after this body, when SDL_Quit has
    // already run.
    ~LevelRenderFixture() {
        _delegate.reset();
        SpawnManager::destroyInstance();
        _app.reset();
        _renderer.reset();
        if (_sdl) SDL_DestroyRenderer(_sdl);
        if (_surface) SDL_FreeSurface(_surface);
        TTF_Quit();
        IMG_Quit();
        SDL_Quit();
        SoundManager::destroyInstance();
        LevelManager::destroyInstance();
        GameData::destroyInstance();
        eng::SettingsStore::destroyInstance();
        eng::AudioEngine::end();
        eng::FileUtils::destroyInstance();
        GameState::reset();
        std::error_code ec;
        std::filesystem::remove_all(_folder, ec);
    }

    // The level started, aimed at, with bubbles dropping; then frozen. False when it cannot be.
    bool prepare() {
        if (!_renderer) return false;
        AppDelegate::Launch launch;
        launch.level = 1;
        launch.repeatable = true;
        _delegate = std::make_unique<AppDelegate>(launch);
        if (!_delegate->applicationDidFinishLaunching()) return false;
        _app->step();
        // Taken after the first step, and used as a plain pointer from here on, so the scene must
        // not be replaced during the rest of prepare().
        GamePlayLayer* layer = GamePlayLayer::_instance;
        if (!_app->stepUntil([layer] { return layer->cannonReady && GameState::_state == GameState::WAITING; },
                             MAX_START_FRAMES))
            return false;
        // A touch goes down and moves but is not lifted, so the cannon is still being aimed when
        // the picture freezes.
        _app->touchDown(layer->cannonPos + eng::Vec2(0.0f, 300.0f));
        _app->touchMove(layer->cannonPos + eng::Vec2(150.0f, 500.0f));
        dropBubbles(layer);
        _app->step(FALL_FRAMES);
        _app->director().pause();
        _app->director().setRenderer(_renderer.get());
        return true;
    }

    void drawFrame() { _app->director().mainLoop(); }

private:
    // Lays the bubbles out ten to a row, 64 apart across and 70 apart between rows. Bubble 23 gets
    // column 3 and row 2, so it starts at (252, 540) with colour 23 % 5 + 1 = 4.
    static void dropBubbles(GamePlayLayer* layer) {
        SpawnManager* spawn = SpawnManager::getInstance();
        for (int i = 0; i < FALLING_BUBBLES; ++i) {
            BubbleColor color = static_cast<BubbleColor>(i % 5 + 1);
            BubbleSprite* bubble = spawn->createBubbleSpriteAlways(BubbleKind(BubbleType::Simple, color), layer->board);
            // Four rows between the field and the cannon.
            eng::Vec2 at(60.0f + float(i % 10) * 64.0f, 400.0f + float(i / 10) * 70.0f);
            layer->addBubbleOrFruit(bubble, at, Board::BUBBLE_SCALE, PhysicsTag::Bubble);
        }
    }

    std::filesystem::path _folder;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _sdl = nullptr;
    std::unique_ptr<eng::SdlRenderer> _renderer;
    std::unique_ptr<eng::HeadlessApp> _app;
    std::unique_ptr<AppDelegate> _delegate;
};

void BM_LevelSceneFrame(benchmark::State& state) {
    LevelRenderFixture fixture;
    if (!fixture.prepare()) {
        state.SkipWithError("the level scene cannot be prepared");
        return;
    }
    double totalMs = 0.0;
    for (auto _ : state) {
        // Only drawFrame() lies between the two clock readings, so the loop's own bookkeeping is
        // left out.
        auto start = std::chrono::steady_clock::now();
        fixture.drawFrame();
        std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        // The library takes seconds here; totalMs holds the same time in milliseconds for the
        // counter.
        state.SetIterationTime(elapsed.count());
        totalMs += elapsed.count() * 1000.0;
    }
    state.counters["ms_per_frame"] = benchmark::Counter(totalMs / double(state.iterations()));
}
// UseManualTime makes the reported time the one passed to SetIterationTime.
BENCHMARK(BM_LevelSceneFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
