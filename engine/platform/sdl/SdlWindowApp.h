#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include "engine/platform/sdl/FixedStepClock.h"
#include "engine/platform/sdl/SdlInputTranslator.h"

struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

namespace eng {

class Director;
class SdlRenderer;

// Which SDL renderer draws the window.
enum class RenderBackend {
    // The accelerated (OpenGL) renderer where a GPU renders it, else the software one.
    Automatic,
    // The software renderer on the window's own surface: changed rectangles only.
    Software,
    // The accelerated renderer even without a GPU (a software OpenGL rasteriser).
    Accelerated,
};

struct SdlWindowOptions {
    std::string title = "PlompTiko";
    // BUBBLE_RENDERER=software or =gpu in the environment overrides Automatic.
    RenderBackend backend = RenderBackend::Automatic;
    // No visible window: the dummy video driver and the software renderer (screenshots, CI).
    bool headless = false;
    // Window size in points; 0 picks a portrait 9:16 window 90% of the usable desktop height
    // (headless: the 720 x 1280 design size).
    int width = 0;
    int height = 0;
};

// The desktop app: the window, its renderer, the Director and the frame loop. Only this
// loop reads the wall clock; it turns elapsed time into whole 1/60 s Director steps and
// renders once per loop iteration that stepped. A frame that changed nothing is not
// presented; on the software renderer only the changed rectangles reach the window. One instance per process run; it owns
// SDL's video subsystem from init() to destruction.
class SdlWindowApp {
public:
    explicit SdlWindowApp(const SdlWindowOptions& options = SdlWindowOptions());
    ~SdlWindowApp();
    SdlWindowApp(const SdlWindowApp&) = delete;
    SdlWindowApp& operator=(const SdlWindowApp&) = delete;

    // Starts SDL, opens the window and the renderer, creates the Director with the window's
    // drawable size as its frame size. False, with one log line, when SDL cannot start.
    bool init();

    // Legal after a successful init().
    Director& getDirector() { return *_director; }
    SdlRenderer& getRenderer() { return *_renderer; }
    bool isHeadless() const { return _options.headless; }
    SDL_Window* getWindow() const { return _window; }
    // True when the window is drawn by the software renderer on its own surface.
    bool drawsInSoftware() const { return _surfacePresent; }

    // Called on the main thread when the window is minimised or loses focus, and when it is
    // restored or regains focus; each only on a change of state.
    std::function<void()> onDidEnterBackground;
    std::function<void()> onWillEnterForeground;
    bool isInBackground() const { return _inBackground; }

    // Runs until the window closes or the Director ends; returns the process exit code.
    int run();
    // Steps and draws `frames` frames (at least one) of 1/60 s with no wall clock and no
    // sleeping; writes the last to `pngPath` unless that is empty. False when it cannot be saved.
    bool runFrames(int frames, const std::string& pngPath = "");
    // Asks run() to return after the current iteration.
    void quit() { _quit = true; }
    bool isQuitting() const { return _quit; }

    // One SDL event: input goes to the Director's queue, window events to the hooks above.
    void handleEvent(const SDL_Event& event);

private:
    bool createWindow();
    bool createRenderer();
    RenderBackend chooseBackend() const;
    bool createAcceleratedRenderer(bool requireGpu);
    void present();
    void reportFrame();
    void pumpEvents();
    void handleWindowEvent(const SDL_Event& event);
    void updateFrameSize();
    void stepFrames(int steps);
    void enterBackground();
    void enterForeground();

    SdlWindowOptions _options;
    bool _sdlStarted = false;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
    std::unique_ptr<Director> _director;
    SdlInputTranslator _input;
    FixedStepClock _clock;
    bool _inBackground = false;
    bool _quit = false;
    // The software renderer draws into the window surface, which keeps its pixels.
    bool _surfacePresent = false;
    bool _firstFrameShown = false;
    bool _quitAfterFirstFrame = false;
    bool _stats = false;
    unsigned _statFrames = 0;
    unsigned _statPresents = 0;
    uint64_t _statStart = 0;
    int64_t _statDrawn = 0;
};

}  // namespace eng
