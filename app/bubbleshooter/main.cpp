#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include "AppPaths.h"
#include "CommandLine.h"
#include "board/Board.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/sdl/SdlMixerAudioBackend.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/sdl/SdlWindowApp.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "gameplay/GamePlayLayer.h"
#include "level/LevelManager.h"
#include "scenes/AppDelegate.h"
#include "sim/GameDriver.h"
#include "sim/ReplayCrashNote.h"
#include "sim/ReplayLog.h"
#include "sim/ReplayPlayer.h"
#include "sim/ReplayRecorder.h"
#include "sim/ReplayStart.h"
#include "sim/ScriptRunner.h"
#include "sim/SimTrace.h"

namespace {

constexpr const char* PROGRAM = "bubbleshooter";
constexpr int FAILURE_STATUS = 1;

bool hasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

std::string programDir() {
    char* base = SDL_GetBasePath();
    std::string dir = base ? base : "";
    SDL_free(base);
    return dir;
}

// A script plays a new player in a folder of its own unless --data names one, so a run never
// touches the player's saved game and always starts the same way.
std::string makeScriptDataDir() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "bubbleshooter-script-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern + "/" : "";
}

bool setUpFiles(const AppOptions& options) {
    std::vector<std::string> paths = AppPaths::searchPaths(programDir(), BUBBLE_SOURCE_ASSETS, BUBBLE_GENERATED_ASSETS);
    if (paths.empty()) {
        std::fprintf(stderr, "%s: no game data: neither an assets folder beside the program nor %s exists\n", PROGRAM,
                     BUBBLE_SOURCE_ASSETS);
        return false;
    }
    eng::FileUtils::getInstance()->setSearchPaths(paths);
    std::string dataDir = options.dataDir.empty()
                              ? AppPaths::userDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"))
                              : options.dataDir;
    std::string error = dataDir.empty() ? "no data folder: HOME is not set (use --data DIR)" : "";
    if (!error.empty() || !AppPaths::prepareWritableDir(dataDir, error)) {
        std::fprintf(stderr, "%s: %s\n", PROGRAM, error.c_str());
        return false;
    }
    eng::FileUtils::getInstance()->setWritablePath(dataDir);
    return true;
}

// A level asked for on the command line must exist before a window opens for it.
bool levelExists(int level) {
    if (level == 0) return true;
    LevelManager* levels = LevelManager::getInstance();
    levels->load();
    if (level <= levels->levelCount) return true;
    std::fprintf(stderr, "%s: --level %d: no such level (there are %d)\n", PROGRAM, level, int(levels->levelCount));
    LevelManager::destroyInstance();
    return false;
}

// The game's process-wide state goes before the window app takes the Director down, so every
// node they hold is released into a live engine.
void shutDownGame() {
    // A level left by closing the window still saves on its way out (an armed rocket goes
    // back to the stock), so its scene goes while the player data is alive.
    eng::Director::getInstance()->releaseScenes();
    AppDelegate::releaseServices();
}

// Every level attempt played in the window writes its input log into replays/ in the data
// folder, begun as the level's scene is built. Pictures stay as they are: their runs are
// seeded to be repeatable already.
void recordAttempts(ReplayRecorder& recorder, eng::SdlWindowApp& window) {
    const std::string folder = eng::FileUtils::getInstance()->getWritablePath() + "replays/";
    GamePlayLayer::onCreateScene = [&recorder, &window, folder] {
        std::string error;
        if (!recorder.beginAttempt(folder, window.getDirector().getInputQueue(), PROGRAM, error)) {
            std::fprintf(stderr, "%s: this level attempt goes unrecorded: %s\n", PROGRAM, error.c_str());
        }
    };
}

// The attempt's log ends (as unfinished) while its scene still stands.
void stopRecording(ReplayRecorder& recorder) {
    GamePlayLayer::onCreateScene = nullptr;
    recorder.finish();
    recorder.detach();
}

int runGame(const AppOptions& options) {
    bool screenshot = !options.screenshotPath.empty();
    eng::SdlWindowOptions windowOptions;
    windowOptions.headless = screenshot;
    eng::SdlWindowApp window(windowOptions);
    if (!window.init()) return FAILURE_STATUS;
    eng::AudioEngine::setBackend(eng::SdlMixerAudioBackend::create());

    int status = 0;
    ReplayRecorder recorder;
    if (!screenshot) recordAttempts(recorder, window);
    {
        AppDelegate::Launch launch;
        launch.level = options.level;
        launch.repeatable = screenshot;
        AppDelegate app(launch);
        // Going away pauses the level: its log says so, for the replay to pause there too.
        window.onDidEnterBackground = [&app, &recorder] {
            recorder.markBackground(true);
            app.applicationDidEnterBackground();
        };
        window.onWillEnterForeground = [&app, &recorder] {
            recorder.markBackground(false);
            app.applicationWillEnterForeground();
        };
        if (!app.applicationDidFinishLaunching()) {
            status = FAILURE_STATUS;
        } else if (screenshot) {
            if (!window.runFrames(options.frames, options.screenshotPath)) status = FAILURE_STATUS;
        } else {
            status = window.run();
        }
        window.onDidEnterBackground = nullptr;
        window.onWillEnterForeground = nullptr;
        stopRecording(recorder);
        shutDownGame();
    }
    eng::AudioEngine::setBackend(nullptr);
    return status;
}

// Shows the log played again: the level opens as it did for the player, made what the log
// says as its scene is built, and from then on every frame's input is the log's. The line
// comparing the replay with the log is printed when the attempt ends; the window stays open on
// the end until it is closed. 0 when the replay came out as recorded, 1 when not.
int runReplay(const AppOptions& options, const ReplayLog& log) {
    eng::SdlWindowApp window;
    if (!window.init()) return FAILURE_STATUS;
    eng::AudioEngine::setBackend(eng::SdlMixerAudioBackend::create());
    int status = FAILURE_STATUS;
    {
        SimTrace trace;
        ReplayPlayer player(log, trace);
        bool same = false;
        player.onOver = [&] {
            std::printf("%s\n", ReplayPlayer::verdict(log, player.result(), same).c_str());
            std::fflush(stdout);
        };
        bool started = false;
        GamePlayLayer::onCreateScene = [&] {
            std::string error;
            if (started) return;
            started = true;
            if (!ReplayStart::apply(log.header, error)) std::fprintf(stderr, "%s: %s\n", PROGRAM, error.c_str());
            Board::replayLog = options.replayPath;
            player.attach(window.getDirector().getInputQueue());
        };
        AppDelegate::Launch launch;
        launch.level = log.header.level;
        AppDelegate app(launch);
        if (app.applicationDidFinishLaunching() && window.run() == 0 && player.isOver() && same) status = 0;
        if (!player.isOver()) std::printf("%s: the window closed before the replay's end\n", PROGRAM);
        GamePlayLayer::onCreateScene = nullptr;
        player.detach();
        shutDownGame();
    }
    eng::AudioEngine::setBackend(nullptr);
    return status;
}

// Follows the script in the headless window app: frames are stepped without drawing, and a
// "shot" draws one frame and writes it.
int runScript(const AppOptions& options, const std::vector<ScriptRunner::Command>& commands) {
    eng::SdlWindowOptions windowOptions;
    windowOptions.headless = true;
    eng::SdlWindowApp window(windowOptions);
    if (!window.init()) return FAILURE_STATUS;
    eng::Director& director = window.getDirector();
    int status = 0;
    {
        GameDriver driver(director, [&window, &director](const std::string& path) {
            bool saved = window.runFrames(1, path);
            director.setRenderer(nullptr);
            return saved;
        });
        director.setRenderer(nullptr);
        GameDriver::Config config;
        config.dataDir = eng::FileUtils::getInstance()->getWritablePath();
        config.level = options.level;
        std::string error;
        if (!driver.launch(config, error)) {
            std::fprintf(stderr, "%s: %s\n", PROGRAM, error.c_str());
            status = FAILURE_STATUS;
        } else if (!ScriptRunner::run(driver, commands, error)) {
            std::fprintf(stderr, "%s: %s: %s\n", PROGRAM, options.scriptPath.c_str(), error.c_str());
            status = ScriptRunner::FAILED_STATUS;
        }
    }
    director.setRenderer(&window.getRenderer());
    return status;
}

// A log of a level whose file changed is refused before anything opens, display or not.
int replayInWindow(const AppOptions& options, const ReplayLog& log) {
    std::string error;
    if (!ReplayStart::checkLevel(log.header, error)) {
        std::fprintf(stderr, "%s: %s: %s\n", PROGRAM, options.replayPath.c_str(), error.c_str());
        return CommandLine::USAGE_ERROR_STATUS;
    }
    if (!hasDisplay()) {
        std::printf("%s: no display found; play the log in a terminal with bubble-sim --replay %s --trace\n", PROGRAM,
                    options.replayPath.c_str());
        return 0;
    }
    return runReplay(options, log);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    AppOptions options;
    std::string error;
    if (!CommandLine::parse(args, options, error)) {
        std::fprintf(stderr, "%s: %s\n", PROGRAM, error.c_str());
        return CommandLine::USAGE_ERROR_STATUS;
    }
    if (options.help) {
        std::fputs(CommandLine::usage(PROGRAM).c_str(), stdout);
        return 0;
    }
    ReplayStart::setBuild(BUBBLE_BUILD_COMMIT, BUBBLE_BUILD_TYPE);
    ReplayCrashNote::install(PROGRAM);
    ReplayLog log;
    if (!options.replayPath.empty() && !ReplayLog::load(options.replayPath, log, error)) {
        std::fprintf(stderr, "%s: %s\n", PROGRAM, error.c_str());
        return CommandLine::USAGE_ERROR_STATUS;
    }
    std::vector<ScriptRunner::Command> commands;
    if (!options.scriptPath.empty()) {
        if (!ScriptRunner::load(options.scriptPath, commands, error)) {
            std::fprintf(stderr, "%s: %s\n", PROGRAM, error.c_str());
            return ScriptRunner::BAD_SCRIPT_STATUS;
        }
    } else if (options.screenshotPath.empty() && options.replayPath.empty() && !hasDisplay()) {
        std::printf("%s: no display found; draw a picture with --screenshot shot.png --frames 120, "
                    "or play in a terminal with bubble-sim --level 1 --bot\n",
                    PROGRAM);
        return 0;
    }
    std::string scratch;
    if ((!options.scriptPath.empty() || !options.replayPath.empty()) && options.dataDir.empty()) {
        scratch = makeScriptDataDir();
        if (scratch.empty()) {
            std::fprintf(stderr, "%s: cannot make a temporary data folder\n", PROGRAM);
            return FAILURE_STATUS;
        }
        options.dataDir = scratch;
    }
    if (!setUpFiles(options)) return FAILURE_STATUS;
    if (!levelExists(options.level)) return CommandLine::USAGE_ERROR_STATUS;
    if (options.scriptPath.empty() && options.replayPath.empty()) return runGame(options);
    int status = options.replayPath.empty() ? runScript(options, commands) : replayInWindow(options, log);
    std::error_code ec;
    if (!scratch.empty()) std::filesystem::remove_all(scratch, ec);
    return status;
}
