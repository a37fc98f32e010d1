/*
 * Runs the application delegate through launch, background and foreground on a headless app with
 * silent audio and a fake clock. A launch applies the design size and frame rate, installs the
 * host bridge, picks the first level and opens its scene; the tests read the result from the
 * Director and the singletons. The delegate works on the app's Director, so it is created after
 * the app and destroyed before it. Time moves only through GameClock::advance, which makes play
 * time exact.
 */
#include "scenes/AppDelegate.h"
#include <gtest/gtest.h>
#include <memory>
#include "bubbles/SpawnManager.h"
#include "cache/SoundManager.h"
#include "core/GameClock.h"
#include "data/GameData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "gameplay/GamePlayLayer.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "platform/VumoBridge.h"
#include "support/TestEnvironment.h"

namespace {

constexpr GameClock::Seconds START = 1'700'000'000;

class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameClock::setFake(START);
        // The silent backend is in place before the app and any music, so tracks have real states
        // to query without sound hardware.
        eng::AudioEngine::setBackend(std::make_unique<eng::SilentAudioBackend>());
        app = std::make_unique<eng::HeadlessApp>();
    }
    // The game's singletons and the fake clock are reset after every test; the pooled bubbles
    // must go while their Director lives.
    void TearDown() override {
        delegate.reset();
        SpawnManager::destroyInstance();
        app.reset();
    }

    // Returns false as soon as the launch fails, without running a frame. On success one frame
    // runs, so that the opened scene is the running one when the caller looks. The delegate is
    // kept either way for later calls.
    bool launch(int level) {
        AppDelegate::Launch options;
        options.level = level;
        options.repeatable = true;
        delegate = std::make_unique<AppDelegate>(options);
        if (!delegate->applicationDidFinishLaunching()) return false;
        app->step();
        return true;
    }

    static int levelCount() {
        LevelManager* levels = LevelManager::getInstance();
        // Loads the level index only when no levels are known yet, so it can be called before or
        // after a launch.
        if (levels->levelCount == 0) levels->load();
        return levels->levelCount;
    }

    TestEnvironment env;
    std::unique_ptr<eng::HeadlessApp> app;
    std::unique_ptr<AppDelegate> delegate;
};

TEST_F(AppDelegateTest, LaunchSetsUpThePortraitDesignAndOpensTheRequestedLevel) {
    // Sets values that differ from the expected ones, so the checks below prove that the launch
    // itself changes them.
    app->director().setDesignResolutionSize(100, 100, eng::ResolutionPolicy::ExactFit);
    app->director().setAnimationInterval(0.5f);
    ASSERT_TRUE(launch(2));
    EXPECT_EQ(app->director().getWinSize().width, 720.0f);
    EXPECT_EQ(app->director().getWinSize().height, 1280.0f);
    EXPECT_FLOAT_EQ(app->director().getAnimationInterval(), 1.0f / 60.0f);
    EXPECT_NE(VumoBridge::getHost(), nullptr) << "the host bridge is installed";
    EXPECT_EQ(LevelManager::getInstance()->getLevelId(), 2);
    ASSERT_NE(app->director().getRunningScene(), nullptr);
    EXPECT_EQ(GamePlayLayer::_instance->getParent(), app->director().getRunningScene());
    EXPECT_EQ(GamePlayLayer::_instance->level, LevelManager::getInstance()->getCurrentLevel());

    delegate.reset();
    EXPECT_EQ(VumoBridge::getHost(), nullptr) << "no host outlives the delegate";
}

TEST_F(AppDelegateTest, FirstLevelIsTheTopLevelHeldWithinTheLevelsThatExist) {
    const int count = levelCount();
    ASSERT_GE(count, 2);
    struct Case {
        int requested;
        int topLevel;
        int expected;
    };
    // A request of 0 means the top level, capped at the last level: with a top level of count + 1
    // the result is count. An explicit request ignores the top level, and one beyond the last
    // level, count + 1, gives 0 instead of being capped.
    const Case cases[] = {
        {0, 1, 1}, {0, 2, 2}, {0, count + 1, count}, {2, 1, 2}, {count, 1, count}, {count + 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "requested " << c.requested << ", top level " << c.topLevel);
        eng::SettingsStore::getInstance()->setIntegerForKey("toplevel", c.topLevel);
        // Drops the loaded data so that the next use reads the top level just stored.
        GameData::destroyInstance();
        AppDelegate::Launch options;
        options.level = c.requested;
        EXPECT_EQ(AppDelegate(options).getFirstLevel(), c.expected);
    }
}

TEST_F(AppDelegateTest, ALevelThatDoesNotExistFailsTheLaunch) {
    EXPECT_FALSE(launch(levelCount() + 1));
    EXPECT_EQ(app->director().getRunningScene(), nullptr);
}

TEST_F(AppDelegateTest, TheBackgroundPausesFramesAndMusicAndKeepsItsTimeOutOfThePlayTime) {
    ASSERT_TRUE(launch(1));
    Level* level = LevelManager::getInstance()->getCurrentLevel();
    // Starts the play time at the current fake second; later seconds count from here.
    level->set_time(GameClock::now(), false);
    SoundManager::getInstance()->playMusic(SoundManager::BgmInGame, true);
    int music = SoundManager::getInstance()->getCurrentMusicId();
    ASSERT_EQ(eng::AudioEngine::getState(music), eng::AudioState::Playing);

    GameClock::advance(10);
    delegate->applicationDidEnterBackground();
    EXPECT_TRUE(app->director().isPaused());
    EXPECT_EQ(eng::AudioEngine::getState(music), eng::AudioState::Paused);
    // The 10 s since set_time are added on entering the background, not on return.
    EXPECT_EQ(level->playSeconds, 10);

    GameClock::advance(300);
    delegate->applicationWillEnterForeground();
    EXPECT_FALSE(app->director().isPaused());
    EXPECT_EQ(eng::AudioEngine::getState(music), eng::AudioState::Playing);
    GameClock::advance(5);
    delegate->applicationDidEnterBackground();
    // The second stretch adds 5 s to the 10 s already banked. If the return did not restart the
    // count, the 300 s away would be included.
    EXPECT_EQ(level->playSeconds, 15) << "the 300 s away do not count";
}

TEST_F(AppDelegateTest, WithTheMusicSwitchOffTheBackgroundLeavesTheMusicAlone) {
    // Stored before the launch, since the launch is what brings the sound switch in line with it.
    GameData::getInstance()->setMusic(false);
    ASSERT_TRUE(launch(1));
    SoundManager* sound = SoundManager::getInstance();
    ASSERT_FALSE(sound->isMusicCanPlay()) << "sound follows the stored switch";
    sound->playMusic(SoundManager::BgmInGame, true);
    int music = sound->getCurrentMusicId();
    // The test does not assume which state a muted track has; it only requires that state to
    // survive both transitions unchanged.
    eng::AudioState before = eng::AudioEngine::getState(music);
    ASSERT_NE(before, eng::AudioState::Error) << "music off still holds its track, silent";

    delegate->applicationDidEnterBackground();
    EXPECT_EQ(eng::AudioEngine::getState(music), before);
    delegate->applicationWillEnterForeground();
    EXPECT_EQ(eng::AudioEngine::getState(music), before);
}

TEST_F(AppDelegateTest, BackgroundAndForegroundWithoutALevelOnlyPauseTheFrames) {
    // This delegate is never launched, so there is no current level or music for the transitions
    // to act on.
    AppDelegate idle{AppDelegate::Launch()};
    idle.applicationDidEnterBackground();
    EXPECT_TRUE(app->director().isPaused());
    idle.applicationWillEnterForeground();
    EXPECT_FALSE(app->director().isPaused());
}

}  // namespace
