/*
 * Feeds hand-made SDL key events to a headless window app and watches how the game reacts. One
 * test closes a popup with Escape and with Backspace; the other launches the game on level 1 and
 * presses the digit one. Events go straight to the window's handler, not through SDL's queue, and
 * a frame is run after each press. Screens need frames of their own to open, close or become
 * ready, so the tests run these before and after the key.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <memory>
#include "bubbles/SpawnManager.h"
#include "core/GameClock.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/sdl/SdlWindowApp.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "core/GameState.h"
#include "gameplay/GamePlayLayer.h"
#include "level/Level.h"
#include "scenes/AppDelegate.h"
#include "support/TestEnvironment.h"
#include "ui/Popup.h"

namespace {

// Keys pressed in the desktop window reach the game's screens through the real window app.
class DesktopKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed time keeps whatever reads the game clock the same from run to run.
        GameClock::setFake(1'700'000'000);
        eng::AudioEngine::setBackend(std::make_unique<eng::SilentAudioBackend>());
        eng::SdlWindowOptions options;
        options.headless = true;
        window = std::make_unique<eng::SdlWindowApp>(options);
        ASSERT_TRUE(window->init());
    }
    void TearDown() override {
        // The game goes first, then the pooled bubbles while the window's Director still lives,
        // and the window last.
        delegate.reset();
        SpawnManager::destroyInstance();
        window.reset();
    }

    // Sends the key down and then up, since a listener may act on the release, as back key
    // handlers do.
    void press(SDL_Keycode sym) {
        for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
            SDL_Event event{};
            event.type = type;
            event.key.keysym.sym = sym;
            window->handleEvent(event);
        }
        window->runFrames(1);
    }

    TestEnvironment env;
    std::unique_ptr<eng::SdlWindowApp> window;
    std::unique_ptr<AppDelegate> delegate;
};

TEST_F(DesktopKeysTest, EscapeAndBackspaceCloseADialogAsTheBackKey) {
    eng::Scene* scene = eng::Scene::create();
    window->getDirector().runWithScene(scene);
    window->runFrames(1);
    for (SDL_Keycode sym : {SDLK_ESCAPE, SDLK_BACKSPACE}) {
        SCOPED_TRACE(SDL_GetKeyName(sym));
        // A fresh popup for each key, held here so that its parent can be checked after it has
        // closed.
        eng::RefPtr<Popup> popup(Popup::create());
        popup->setBackKeyEnabled(true);
        // Starts at 0, so a listener that never ran cannot pass for the back key's -2.
        int reason = 0;
        popup->addCloseListener([&](int r) { reason = r; });
        popup->show(scene, 1);
        window->runFrames(60);
        press(sym);
        window->runFrames(60);
        EXPECT_EQ(reason, -2) << "closed by the back key";
        EXPECT_EQ(popup->getParent(), nullptr);
    }
}

TEST_F(DesktopKeysTest, TheDigitKeyOneIsTheLevelScenesTesterKey) {
    delegate = std::make_unique<AppDelegate>(AppDelegate::Launch{1, true, nullptr});
    ASSERT_TRUE(delegate->applicationDidFinishLaunching());
    window->runFrames(2);
    ASSERT_NE(GamePlayLayer::_instance, nullptr);
    // Until the goal banner has gone the level's listeners wait under it.
    for (int i = 0; i < 600 && GameState::_state != GameState::WAITING; ++i) window->runFrames(1);
    ASSERT_EQ(GameState::_state, GameState::WAITING);
    Level* level = GamePlayLayer::_instance->level;
    // With no moves left at the start, the 0 checked below would prove nothing.
    ASSERT_GT(level->remainMove, 0);
    press(SDLK_1);
    EXPECT_EQ(level->remainMove, 0) << "the level loses up to 100 moves";
}

}  // namespace
