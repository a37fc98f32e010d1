#include "engine/platform/sdl/SdlWindowApp.h"
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include "engine/base/Log.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"

namespace eng {

namespace {

constexpr float DESKTOP_HEIGHT_SHARE = 0.9f;
constexpr int PORTRAIT_W = 9;
constexpr int PORTRAIT_H = 16;
constexpr int HEADLESS_W = 720;
constexpr int HEADLESS_H = 1280;
// Without a display to measure, a window that fits a 1080-pixel-high desktop.
constexpr int FALLBACK_H = 972;
constexpr unsigned GL_RENDERER_NAME = 0x1F01;  // GL_RENDERER
// Seconds of frames between two lines of BUBBLE_RENDER_STATS.
constexpr double STATS_PERIOD_SECONDS = 5.0;

bool envSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value && std::strcmp(value, "0") != 0;
}

// A machine with a GPU has a DRM render node; without one OpenGL would be a software
// rasteriser, much slower than drawing only what changed on the window's own surface.
bool hasGpuDevice() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    }
    return false;
}

// OpenGL drivers that rasterise on the CPU name themselves so.
bool isSoftwareGl(const char* name) {
    if (!name) return false;
    for (const char* word : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SVGA3D"}) {
        if (std::strstr(name, word)) return true;
    }
    return false;
}

}  // namespace

SdlWindowApp::SdlWindowApp(const SdlWindowOptions& options) : _options(options) {}

SdlWindowApp::~SdlWindowApp() {
    // The scene graph goes first: its nodes may still hold textures the renderer caches.
    _director.reset();
    _renderer.reset();
    if (_sdlRenderer) SDL_DestroyRenderer(_sdlRenderer);
    if (_window) SDL_DestroyWindow(_window);
    if (_sdlStarted) {
        TTF_Quit();
        IMG_Quit();
        SDL_Quit();
    }
}

bool SdlWindowApp::init() {
    if (_options.headless) {
        // Override, not default: a desktop's own SDL_VIDEODRIVER must not open a window here.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        log("SDL cannot start: %s", SDL_GetError());
        return false;
    }
    _sdlStarted = true;
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) log("PNG loading unavailable: %s", IMG_GetError());
    if (TTF_Init() != 0) log("font rendering unavailable: %s", TTF_GetError());
    if (!createWindow() || !createRenderer()) return false;

    _renderer = std::make_unique<SdlRenderer>(_sdlRenderer);
    // A frame draws only what changed since the last one drawn: on the window surface, which
    // keeps its pixels, only the changed rectangles.
    _renderer->setRedrawPolicy(_surfacePresent ? RedrawPolicy::DamagedOnly : RedrawPolicy::WhenChanged);
    _quitAfterFirstFrame = envSet("BUBBLE_FIRST_FRAME_EXIT");
    _stats = envSet("BUBBLE_RENDER_STATS");
    _director = std::make_unique<Director>();
    _director->setRenderer(_renderer.get());
    updateFrameSize();
    return true;
}

bool SdlWindowApp::createWindow() {
    int w = _options.width, h = _options.height;
    if (w <= 0 || h <= 0) {
        if (_options.headless) {
            w = HEADLESS_W;
            h = HEADLESS_H;
        } else {
            SDL_Rect usable{0, 0, 0, FALLBACK_H};
            if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) usable.h = FALLBACK_H;
            h = std::max(PORTRAIT_H, int(float(usable.h) * DESKTOP_HEIGHT_SHARE));
            w = h * PORTRAIT_W / PORTRAIT_H;
        }
    }
    Uint32 flags = _options.headless ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    _window = SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!_window) log("window cannot be created: %s", SDL_GetError());
    return _window != nullptr;
}

RenderBackend SdlWindowApp::chooseBackend() const {
    const char* forced = std::getenv("BUBBLE_RENDERER");
    if (forced && std::strcmp(forced, "software") == 0) return RenderBackend::Software;
    if (forced && (std::strcmp(forced, "gpu") == 0 || std::strcmp(forced, "opengl") == 0)) return RenderBackend::Accelerated;
    if (forced && *forced) log("BUBBLE_RENDERER=%s is neither software nor gpu; choosing by the machine", forced);
    return _options.backend;
}

// With `requireGpu`, an OpenGL renderer that turns out to rasterise in software is given up.
bool SdlWindowApp::createAcceleratedRenderer(bool requireGpu) {
    _sdlRenderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!_sdlRenderer) {
        log("no accelerated renderer (%s); drawing in software", SDL_GetError());
        return false;
    }
    if (!requireGpu) return true;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const char* name = getString ? reinterpret_cast<const char*>(getString(GL_RENDERER_NAME)) : nullptr;
    if (!isSoftwareGl(name)) return true;
    log("OpenGL renders on the CPU (%s); drawing in software", name);
    SDL_DestroyRenderer(_sdlRenderer);
    _sdlRenderer = nullptr;
    return false;
}

bool SdlWindowApp::createRenderer() {
    if (!_options.headless) {
        RenderBackend backend = chooseBackend();
        if (backend == RenderBackend::Accelerated) {
            createAcceleratedRenderer(false);
        } else if (backend == RenderBackend::Automatic && hasGpuDevice()) {
            createAcceleratedRenderer(true);
        }
    }
    // Headless always draws in software: the only renderer that works without a display and
    // gives the same pixels everywhere.
    if (!_sdlRenderer) {
        // The window's own surface, not a texture of an OpenGL renderer: no OpenGL is loaded
        // at all, and the surface keeps the pixels of the last frame for partial redraws.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        _sdlRenderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
        _surfacePresent = _sdlRenderer != nullptr;
    }
    if (!_sdlRenderer) log("renderer cannot be created: %s", SDL_GetError());
    return _sdlRenderer != nullptr;
}

void SdlWindowApp::updateFrameSize() {
    int pixelsW = 0, pixelsH = 0, pointsW = 0, pointsH = 0;
    if (SDL_GetRendererOutputSize(_sdlRenderer, &pixelsW, &pixelsH) != 0 || pixelsW <= 0 || pixelsH <= 0) return;
    SDL_GetWindowSize(_window, &pointsW, &pointsH);
    if (pointsW > 0 && pointsH > 0) _input.setPointScale(float(pixelsW) / float(pointsW), float(pixelsH) / float(pointsH));
    _director->setFrameSize(Size(float(pixelsW), float(pixelsH)));
}

void SdlWindowApp::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: quit(); return;
        case SDL_APP_WILLENTERBACKGROUND: enterBackground(); return;
        case SDL_APP_WILLENTERFOREGROUND: enterForeground(); return;
        case SDL_WINDOWEVENT: handleWindowEvent(event); return;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: _renderer->invalidate(); return;
        default: _input.translate(event, *_director); return;
    }
}

void SdlWindowApp::handleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST: enterBackground(); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED: enterForeground(); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            updateFrameSize();
            _renderer->invalidate();
            break;
        // The window's pixels were lost or never shown: the next frame is drawn whole.
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN: _renderer->invalidate(); break;
        case SDL_WINDOWEVENT_CLOSE: quit(); break;
        default: break;
    }
}

void SdlWindowApp::enterBackground() {
    // A button held while the window goes away would otherwise never be released.
    _input.cancelTouch(*_director);
    if (_inBackground) return;
    _inBackground = true;
    if (onDidEnterBackground) onDidEnterBackground();
}

void SdlWindowApp::enterForeground() {
    if (!_inBackground) return;
    _inBackground = false;
    if (onWillEnterForeground) onWillEnterForeground();
}

void SdlWindowApp::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
}

// Only the last step of a catch-up draws: the frame shown is the newest state.
void SdlWindowApp::stepFrames(int steps) {
    for (int i = 0; i < steps && !_director->isEnding(); ++i) {
        bool draws = i == steps - 1;
        _director->setRenderer(draws ? _renderer.get() : nullptr);
        _renderer->setDesignSize(_director->getWinSize());
        _director->mainLoop(float(_clock.getStep()));
    }
    _director->setRenderer(_renderer.get());
}

int SdlWindowApp::run() {
    if (!_director) return 1;
    const double ticksPerSecond = double(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    _clock.reset();
    while (!_quit && !_director->isEnding()) {
        pumpEvents();
        Uint64 now = SDL_GetPerformanceCounter();
        int steps = _clock.advance(double(now - last) / ticksPerSecond);
        last = now;
        if (steps == 0) {
            SDL_Delay(Uint32(_clock.untilNextStep() * 1000.0));
            continue;
        }
        stepFrames(steps);
        present();
    }
    return 0;
}

// Only a frame that changed reaches the window; on the window surface only its changed
// rectangles are pushed.
void SdlWindowApp::present() {
    const std::vector<PixelRect>& damage = _renderer->getDamage();
    if (_stats) reportFrame();
    if (damage.empty()) return;
    if (_surfacePresent) {
        SDL_RenderFlush(_sdlRenderer);
        static_assert(sizeof(PixelRect) == sizeof(SDL_Rect), "damage rectangles are handed to SDL as they are");
        if (SDL_UpdateWindowSurfaceRects(_window, reinterpret_cast<const SDL_Rect*>(damage.data()), int(damage.size())) != 0) {
            _renderer->invalidate();
        }
    } else {
        SDL_RenderPresent(_sdlRenderer);
    }
    if (!_firstFrameShown) {
        _firstFrameShown = true;
        if (_quitAfterFirstFrame) {
            // For launch-time measurements: the moment the first frame was handed to the window.
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            std::printf("first_frame_ns=%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
            std::fflush(stdout);
            quit();
        }
    }
}

// BUBBLE_RENDER_STATS: every few seconds, frames stepped and presented and the share of the
// window drawn.
void SdlWindowApp::reportFrame() {
    Uint64 now = SDL_GetPerformanceCounter();
    if (_statStart == 0) _statStart = now;
    ++_statFrames;
    if (!_renderer->getDamage().empty()) ++_statPresents;
    double seconds = double(now - _statStart) / double(SDL_GetPerformanceFrequency());
    if (seconds < STATS_PERIOD_SECONDS) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_sdlRenderer, &w, &h);
    int64_t drawn = _renderer->getDrawnPixels() - _statDrawn;
    _statDrawn = _renderer->getDrawnPixels();
    std::fprintf(stderr, "render: %s %.1f frames/s, %.1f presents/s, %zu commands, %.3f windows drawn per frame\n",
                 _surfacePresent ? "software" : "accelerated", _statFrames / seconds, _statPresents / seconds,
                 _renderer->getCommandCount(), w > 0 && h > 0 ? double(drawn) / double(w) / double(h) / _statFrames : 0.0);
    _statStart = now;
    _statFrames = 0;
    _statPresents = 0;
}

bool SdlWindowApp::runFrames(int frames, const std::string& pngPath) {
    if (!_director) return false;
    // Every frame draws, so the saved picture is the last frame stepped even when the
    // Director ends early.
    for (int i = 0; i < std::max(1, frames) && !_quit && !_director->isEnding(); ++i) {
        pumpEvents();
        stepFrames(1);
    }
    bool saved = pngPath.empty() || _renderer->savePng(pngPath);
    SDL_RenderPresent(_sdlRenderer);
    return saved;
}

}  // namespace eng
