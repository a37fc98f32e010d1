/*
 * Checks the window application from the outside: hand-made SDL events go straight into its event
 * handler, and the tests read back what reaches the director's input queue, the renderer's damage
 * list, the hooks or a saved PNG. The fixture builds a fresh headless application for each test,
 * with a 360 x 640 window standing for a 720 x 1280 design, so expected positions are doubled and
 * flipped in y. Frames run only when a test asks for them. The fixed step clock is tested apart,
 * with plain numbers for elapsed time.
 */
#include "engine/platform/sdl/SdlWindowApp.h"
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include "engine/events/EventDispatcher.h"
#include "engine/platform/sdl/FixedStepClock.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"

namespace eng {
namespace {

TEST(FixedStepClockTest, TurnsElapsedTimeIntoWholeCappedSteps) {
    const double step = 1.0 / 60.0;
    // Each entry of `steps` is the count returned for the `elapsed` entry at the same index, so a
    // case also shows what one call leaves for the next. Two half steps give 0 then 1, and the
    // third gives 0 because the sum starts again. After the 2.0 second stall, 120 steps' worth,
    // the next call gives 1, not another 5.
    struct Case {
        const char* name;
        std::vector<double> elapsed;
        std::vector<int> steps;
    };
    const Case cases[] = {
        {"one frame per vsync", {step, step, step}, {1, 1, 1}},
        {"half frames add up", {step / 2, step / 2, step / 2}, {0, 1, 0}},
        {"a vsync a hair short still steps", {step - 5e-7, step - 5e-7}, {1, 1}},
        {"a stall runs at most five steps and drops the backlog", {2.0, step}, {5, 1}},
        {"a clock running backwards adds nothing", {-1.0, step}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new clock for each case, since time left over from one would shift the counts of the
        // next.
        FixedStepClock clock;
        std::vector<int> got;
        for (double e : c.elapsed) got.push_back(clock.advance(e));
        EXPECT_EQ(got, c.steps);
    }
}

class SdlWindowAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        SdlWindowOptions options;
        options.headless = true;
        options.width = 360;
        options.height = 640;
        _app = std::make_unique<SdlWindowApp>(options);
        // A fatal failure here makes the test framework skip the test body, so no test runs on an
        // application that failed to start.
        ASSERT_TRUE(_app->init());
    }
    void TearDown() override { _app.reset(); }

    void send(const SDL_Event& event) { _app->handleEvent(event); }
    // SDL_Event is a union, so only the member that matches `type` is filled. The `state` fields
    // stay zero, even for motion during a drag: the application has to remember the held button
    // from the earlier press.
    void mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.button = button;
            event.button.x = x;
            event.button.y = y;
        }
        send(event);
    }
    // A non-zero `repeat` marks the key-down events a held key generates. `state` stays zero, so
    // press and release differ by `type` alone.
    void key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = sym;
        event.key.repeat = repeat;
        send(event);
    }
    void window(SDL_WindowEventID id) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = Uint8(id);
        send(event);
    }
    // Draining must also empty the queue: tests that drain in a loop expect only the events sent
    // since the last call.
    std::vector<InputEvent> drain() { return _app->getDirector().getInputQueue().drain(); }

    std::unique_ptr<SdlWindowApp> _app;
};

TEST_F(SdlWindowAppTest, FrameSizeIsTheDrawableSize) {
    EXPECT_EQ(_app->getDirector().getFrameSize(), Size(360, 640));
}

TEST_F(SdlWindowAppTest, AResizedWindowGivesTheDirectorItsNewFrameSize) {
    SDL_SetWindowSize(_app->getWindow(), 480, 600);
    _app->runFrames(1);
    EXPECT_EQ(_app->getDirector().getFrameSize(), Size(480, 600));
    // The frame run above must come before this press, which is mapped with the new size: x 240 *
    // 720 / 480 = 360, y 1280 - 150 * 1280 / 600 = 960.
    mouse(SDL_MOUSEBUTTONDOWN, 240, 150);
    std::vector<InputEvent> events = drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NEAR(events[0].location.x, 360.0f, 1e-3f) << "the mouse maps through the new size";
    EXPECT_NEAR(events[0].location.y, 960.0f, 1e-3f);
}

// The window surface keeps its pixels, so an unchanged frame draws nothing; a resized or
// exposed window has lost them and is drawn whole.
TEST_F(SdlWindowAppTest, OnlyAResizedOrExposedWindowIsDrawnWholeAgain) {
    ASSERT_TRUE(_app->runFrames(2));
    EXPECT_TRUE(_app->getRenderer().getDamage().empty()) << "nothing changed in the second frame";

    SDL_SetWindowSize(_app->getWindow(), 300, 500);
    window(SDL_WINDOWEVENT_SIZE_CHANGED);
    ASSERT_TRUE(_app->runFrames(1));
    ASSERT_EQ(_app->getRenderer().getDamage().size(), 1u);
    EXPECT_EQ(_app->getRenderer().getDamage()[0], (PixelRect{0, 0, 300, 500}));

    // An unchanged frame clears the damage of the resize, so the full rectangle found further down
    // can only come from the exposure.
    ASSERT_TRUE(_app->runFrames(1));
    EXPECT_TRUE(_app->getRenderer().getDamage().empty());
    window(SDL_WINDOWEVENT_EXPOSED);
    ASSERT_TRUE(_app->runFrames(1));
    ASSERT_EQ(_app->getRenderer().getDamage().size(), 1u);
    EXPECT_EQ(_app->getRenderer().getDamage()[0], (PixelRect{0, 0, 300, 500}));
}

TEST_F(SdlWindowAppTest, MouseDragBecomesTouchZeroInDesignCoordinates) {
    mouse(SDL_MOUSEMOTION, 10, 10);               // not held: no touch
    mouse(SDL_MOUSEBUTTONDOWN, 90, 160);
    // Another button pressed during the drag adds no event and does not disturb the touch: six
    // inputs give three events.
    mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT);
    mouse(SDL_MOUSEMOTION, 180, 320);
    mouse(SDL_MOUSEBUTTONUP, 360, 640);
    mouse(SDL_MOUSEBUTTONUP, 1, 1);               // a release without a press

    std::vector<InputEvent> events = drain();
    ASSERT_EQ(events.size(), 3u);
    const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended};
    // The y axis turns over: window y 160 becomes 1280 - 2 * 160 = 960, and the bottom edge 640
    // becomes 0.
    const Vec2 places[] = {{180, 960}, {360, 640}, {720, 0}};  // window 360 x 640 = half size
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(events[i].kind, InputEvent::Kind::Touch);
        EXPECT_EQ(events[i].phase, phases[i]);
        EXPECT_EQ(events[i].touchId, 0);
        EXPECT_EQ(events[i].location, places[i]);
    }
}

TEST_F(SdlWindowAppTest, EscapeAndBackspacePressAndReleaseWithoutRepeats) {
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    key(SDL_KEYDOWN, SDLK_ESCAPE, 1);
    key(SDL_KEYUP, SDLK_ESCAPE);
    key(SDL_KEYDOWN, SDLK_BACKSPACE);
    key(SDL_KEYUP, SDLK_BACKSPACE);
    key(SDL_KEYDOWN, SDLK_F5);

    std::vector<InputEvent> events = drain();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].key, KeyCode::Back);
    EXPECT_TRUE(events[0].pressed);
    EXPECT_EQ(events[1].key, KeyCode::Back);
    EXPECT_FALSE(events[1].pressed);
    EXPECT_EQ(events[2].key, KeyCode::Backspace);
    EXPECT_TRUE(events[2].pressed);
    EXPECT_EQ(events[3].key, KeyCode::Backspace);
    EXPECT_FALSE(events[3].pressed);
}

TEST_F(SdlWindowAppTest, TheTestersKeysCarryTheCodesTheScenesListenFor) {
    // The codes are compared as plain numbers, so renumbering the key enumeration fails here. Both
    // 1 keys must give the same code.
    const std::pair<SDL_Keycode, int> cases[] = {{SDLK_1, 77}, {SDLK_KP_1, 77}, {SDLK_F12, 140}};
    for (const auto& [sym, code] : cases) {
        SCOPED_TRACE(SDL_GetKeyName(sym));
        key(SDL_KEYDOWN, sym);
        key(SDL_KEYUP, sym);
        std::vector<InputEvent> events = drain();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(int(events[0].key), code);
        EXPECT_EQ(int(events[1].key), code);
        EXPECT_FALSE(events[1].pressed);
    }
}

TEST_F(SdlWindowAppTest, BackgroundAndForegroundHooksFireOncePerChange) {
    int background = 0, foreground = 0;
    _app->onDidEnterBackground = [&] { ++background; };
    _app->onWillEnterForeground = [&] { ++foreground; };
    window(SDL_WINDOWEVENT_FOCUS_GAINED);  // already in front
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    // Losing focus and being minimized count as one move to the background, and restoring and
    // regaining focus as one return.
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    window(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(_app->isInBackground());
    window(SDL_WINDOWEVENT_RESTORED);
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(background, 1);
    EXPECT_EQ(foreground, 1);

    // The button held when the window went away is cancelled, not left pressed forever.
    std::vector<InputEvent> events = drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].phase, TouchPhase::Cancelled);
    EXPECT_EQ(events[1].location, events[0].location);

    window(SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(_app->isQuitting());
}

TEST_F(SdlWindowAppTest, RunFramesStepsWithoutAClockAndSavesTheLastFrame) {
    // The process id keeps test processes running at the same time from overwriting each other's
    // picture.
    std::string path = (std::filesystem::temp_directory_path() / ("sdl-app-" + std::to_string(getpid()) + ".png")).string();
    _app->getDirector().setClearColor(Color4B(0, 0, 255, 255));
    unsigned before = _app->getDirector().getTotalFrames();
    ASSERT_TRUE(_app->runFrames(3, path));
    EXPECT_EQ(_app->getDirector().getTotalFrames(), before + 3);

    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, 360);
    EXPECT_EQ(loaded->h, 640);
    // The loaded PNG may have another pixel layout. RGBA32 fixes the byte order as red, green,
    // blue, alpha on any machine, so byte 0 is red and byte 2 blue, and swapped channels would
    // show.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    auto* p = static_cast<uint8_t*>(rgba->pixels);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[2], 255);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace eng
