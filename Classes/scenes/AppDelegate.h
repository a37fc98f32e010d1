#pragma once
#include <functional>
#include <memory>
#include "platform/HostPlatform.h"

class Level;

// The application delegate: sets up the Director for the 720 x 1280 portrait design, installs
// the host bridge, runs the preload scene (or, asked for a level, does the preload's set-up
// and opens that level), and pauses and resumes the game when the window goes to the
// background and comes back. Lives for the whole run; the window app that owns the
// Director must be initialised before launch and outlive the delegate.
class AppDelegate {
public:
    static constexpr float DESIGN_WIDTH = 720.0f;
    static constexpr float DESIGN_HEIGHT = 1280.0f;
    static constexpr float FRAME_INTERVAL = 1.0f / 60.0f;
    // The seed of repeatable runs (screenshots), in place of the clock.
    static constexpr unsigned REPEATABLE_SEED = 1;

    struct Launch {
        // A level to open straight away, after the preload's set-up; 0 starts with the preload.
        int level = 0;
        // Seeds rand() with REPEATABLE_SEED, so the same frames draw the same picture.
        bool repeatable = false;
        // The host the bridge talks to, installed before the first scene reports its name;
        // null: the desktop host.
        std::function<std::unique_ptr<HostPlatform>()> makeHost;
    };

    explicit AppDelegate(const Launch& launch);
    // Uninstalls the host bridge while the Director still lives, so no late host answer is
    // posted to a dead scheduler.
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // False, with one log line, without a live Director or when the first scene cannot be built.
    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    // The level a direct launch opens: the requested one, else the player's top level, held
    // within the levels that exist (a player past the last level replays the last one).
    // 0 when there are no levels at all or the requested level does not exist.
    int getFirstLevel() const;

    // Drops what the game keeps beyond its scenes (the level list, the player's data and
    // achievements, texts, sounds, skeletons, the settings store), so a later start begins
    // afresh. Call it once the scenes are gone: their destructors still save through these.
    // Every user of the settings store goes before the store, and the sound manager before the
    // audio backend its music belongs to.
    static void releaseServices();

private:
    void setUpDirector();
    bool runFirstScene();
    bool runLevelScene();
    static Level* currentLevel();

    Launch _launch;
};
