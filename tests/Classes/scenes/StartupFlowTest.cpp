/*
 * Drives a headless app from launch through the preload scene and the title to the first level or
 * the map, and checks what startup has done at given frames. A test writes the store keys it
 * needs, calls launch(), then steps frames until the layer it waits for is a child of the running
 * scene. The keys have to be written before launch(), because startup acts on them while the
 * preload runs. What the app reports to the platform is read back from the recording host.
 */
#include <gtest/gtest.h>
#include <memory>
#include "bubbles/SpawnManager.h"
#include "cache/SoundManager.h"
#include "core/GameClock.h"
#include "data/AchievementManager.h"
#include "data/DailyReset.h"
#include "data/GameData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/LoadingBar.h"
#include "gameplay/GamePlayLayer.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "platform/VumoBridge.h"
#include "scenes/AppDelegate.h"
#include "scenes/LevelSelectScene.h"
#include "scenes/PreloadScene.h"
#include "scenes/StartScene.h"
#include "support/RecordingHost.h"
#include "support/TestEnvironment.h"
#include "ui/DialogKit.h"

namespace {

// The fake clock starts here and the daily reset test builds its marker key from the same value,
// so both name the same day on every run.
constexpr GameClock::Seconds START = 1'700'000'000;
// The play button's press feedback and the cover's close, with room to spare.
constexpr int MAX_LEAVE_FRAMES = 240;
// The button's press feedback (0.1 s) runs before the button acts.
constexpr int FEEDBACK_FRAMES = 8;

// Looks only at the scene's direct children and returns the first of type T. A null scene gives
// null, so it can be polled while no scene is running.
template <typename T>
T* layerOf(eng::Scene* scene) {
    if (!scene) return nullptr;
    for (eng::Node* child : scene->getChildren()) {
        if (auto* layer = dynamic_cast<T*>(child)) return layer;
    }
    return nullptr;
}

class StartupFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock and the audio backend are replaced before the app is made, so launch and
        // preload already run on them.
        GameClock::setFake(START);
        eng::AudioEngine::setBackend(std::make_unique<eng::SilentAudioBackend>());
        app = std::make_unique<eng::HeadlessApp>();
    }
    void TearDown() override { shutDown(); }

    // The pooled bubbles go while their Director lives.
    void shutDown() {
        // The interstitial test calls this before its first launch and again between launches, so
        // each step has to accept a fixture in which nothing has run yet.
        VumoBridge::setHost(nullptr);
        delegate.reset();
        preload = nullptr;
        SpawnManager::destroyInstance();
        app.reset();
    }

    // Fetched anew on each call, so no test holds a pointer from one app to the next.
    eng::SettingsStore* store() { return eng::SettingsStore::getInstance(); }

    // Launches without a level (the preload scene first) with a recording host in place of
    // the desktop one.
    PreloadScene* launch() {
        AppDelegate::Launch options;
        options.repeatable = true;
        options.makeHost = [this] {
            auto recording = std::make_unique<RecordingHost>();
            // The raw pointer is taken before ownership leaves with the return value; the fixture
            // only observes the host.
            host = recording.get();
            return recording;
        };
        delegate = std::make_unique<AppDelegate>(options);
        if (!delegate->applicationDidFinishLaunching()) return nullptr;
        // The tests read calls from `host`, so a launch that left another host in the bridge
        // counts as failed.
        if (VumoBridge::getHost() != host) return nullptr;
        // One frame has to run before the first scene is looked up. If that scene holds no
        // PreloadScene, the result is null and the caller's assertion stops the test.
        app->step();
        preload = layerOf<PreloadScene>(app->director().getRunningScene());
        return preload.get();
    }

    // Steps until the preload has run `count` frames.
    void stepPreloadTo(int count) {
        // A failed ASSERT in a helper leaves only the helper, so the calling test would still go
        // on to its next line.
        ASSERT_TRUE(app->stepUntil([&] { return preload->getFrameCount() >= count; }, 300));
        // The wait ends at once when the preload is already past `count`, for example when 8 is
        // asked for after frame 9; the equality catches that.
        ASSERT_EQ(preload->getFrameCount(), count);
    }

    StartScene* runToTitle() {
        // The result of the wait is not used: after a timeout the lookup below gives null, which
        // the callers test for.
        app->stepUntil([&] { return layerOf<StartScene>(app->director().getRunningScene()) != nullptr; }, 300);
        return layerOf<StartScene>(app->director().getRunningScene());
    }

    void pressPlay(StartScene* title) {
        eng::Node* button = title->getPlayButton();
        ASSERT_NE(button, nullptr);
        // The press goes in as a tap at the button's anchor point in world space, so it takes the
        // same way as a player's touch.
        app->tap(button->convertToWorldSpaceAR(eng::Vec2::ZERO));
        app->step(FEEDBACK_FRAMES);
    }

    // Declared first and so destroyed last, after the app and the delegate.
    TestEnvironment env;
    std::unique_ptr<eng::HeadlessApp> app;
    std::unique_ptr<AppDelegate> delegate;
    // A counted reference: the tests still read the frame count and the bar after the preload
    // scene has been left.
    eng::RefPtr<PreloadScene> preload;
    RecordingHost* host = nullptr;
};

TEST_F(StartupFlowTest, ANewPlayerGoesFromThePreloadThroughTheTitleStraightIntoLevelOne) {
    ASSERT_NE(launch(), nullptr) << "the preload scene runs first";
    ASSERT_TRUE(app->stepUntil([&] { return layerOf<PreloadScene>(app->director().getRunningScene()) == nullptr; }, 300));
    // At half a percent a frame the bar needs 200 frames to reach 100, and the change comes on the
    // frame after.
    EXPECT_EQ(preload->getFrameCount(), 201) << "the preload lasts 201 frames";
    ASSERT_NE(preload->getLoadingBar(), nullptr);
    EXPECT_FLOAT_EQ(preload->getLoadingBar()->getPercent(), 100.0f) << "full on the frame of the change";

    StartScene* title = runToTitle();
    ASSERT_NE(title, nullptr);
    // One call in all, so the preload does not report itself as a scene.
    ASSERT_EQ(host->callsOf("setCurrentScene").size(), 1u);
    EXPECT_EQ(host->callsOf("setCurrentScene")[0].argument, "Start");
    pressPlay(title);
    ASSERT_EQ(host->callsOf("clickButton").size(), 1u);
    EXPECT_EQ(host->callsOf("clickButton")[0].argument, "start_play");
    // The level is already chosen when the press has been handled, before the cover has closed and
    // the level's scene runs.
    EXPECT_EQ(LevelManager::getInstance()->getLevelId(), 1);

    ASSERT_TRUE(app->stepUntil([&] { return layerOf<GamePlayLayer>(app->director().getRunningScene()) != nullptr; },
                               MAX_LEAVE_FRAMES));
    EXPECT_EQ(GamePlayLayer::_instance->level->levelNumber, 1);
    EXPECT_EQ(LevelSelectScene::_instance, nullptr) << "no map on the way";
}

TEST_F(StartupFlowTest, AReturningPlayerGoesFromTheTitleToTheMap) {
    // These two keys make a returning player: the first start is over and level 1 has been passed.
    store()->setBoolForKey("first", false);
    store()->setIntegerForKey("toplevel", 2);
    ASSERT_NE(launch(), nullptr);
    StartScene* title = runToTitle();
    ASSERT_NE(title, nullptr);
    pressPlay(title);
    ASSERT_TRUE(app->stepUntil([&] { return layerOf<LevelSelectScene>(app->director().getRunningScene()) != nullptr; },
                               MAX_LEAVE_FRAMES));
    EXPECT_EQ(LevelSelectScene::_instance, layerOf<LevelSelectScene>(app->director().getRunningScene()));
    EXPECT_EQ(GamePlayLayer::_instance, nullptr);
}

TEST_F(StartupFlowTest, TheTitlePlaysItsMusicAndShowsItsLogoOnceBeforeStandingForGood) {
    ASSERT_NE(launch(), nullptr);
    StartScene* title = runToTitle();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(eng::AudioEngine::getState(SoundManager::getInstance()->getCurrentMusicId()), eng::AudioState::Playing);
    EXPECT_STREQ(SoundManager::getMusicFileName(SoundManager::Cover), "sounds/cover.ogg");
    ASSERT_NE(title->getLoadingScreen().getRoot(), nullptr);
    EXPECT_EQ(title->getLoadingScreen().getRoot()->getLocalZOrder(), 10000) << "the cover lies over everything";
    eng::SkeletonAnimation* logo = title->getTitleAnimation();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->getParent(), DialogKit::find(title->getLayout(), "root/logo"));
    EXPECT_EQ(logo->getCurrentAnimationName(0), "show");
    // The logo goes from "show" to "stand" by itself; the test only waits.
    ASSERT_TRUE(app->stepUntil([&] { return logo->getCurrentAnimationName(0) == "stand"; }, 300));
    // Long enough for a "stand" that played just once to have ended.
    app->step(300);
    EXPECT_EQ(logo->getCurrentAnimationName(0), "stand") << "stand loops";
}

TEST_F(StartupFlowTest, TheSoundSwitchesFollowTheStoreFromTheNinthFrame) {
    store()->setBoolForKey("musicswitch", false);
    store()->setBoolForKey("soundswitch", false);
    ASSERT_NE(launch(), nullptr);
    stepPreloadTo(8);
    // The store says off, yet music is still allowed after frame 8: the switches keep their
    // initial state until frame 9 applies the stored one.
    EXPECT_TRUE(SoundManager::getInstance()->isMusicCanPlay());
    EXPECT_FLOAT_EQ(preload->getLoadingBar()->getPercent(), 4.0f) << "half a percent a frame";
    stepPreloadTo(9);
    EXPECT_FALSE(SoundManager::getInstance()->isMusicCanPlay());
    EXPECT_FALSE(SoundManager::getInstance()->isSoundCanPlay());
}

TEST_F(StartupFlowTest, AFirstStartClearsFirstCreatesQuestsAndRunsTheDailyReset) {
    const std::string marker = DailyReset::markerKey(START);
    ASSERT_NE(launch(), nullptr);
    stepPreloadTo(9);
    // The default is true, so this holds while the key is missing or true. After frame 10 the same
    // read gives false, which only a stored false can do.
    EXPECT_TRUE(store()->getBoolForKey("first", true));
    EXPECT_EQ(AchievementManager::getInstance()->getTaskCount(), 0);
    EXPECT_FALSE(store()->getBoolForKey(marker, false));

    stepPreloadTo(10);
    EXPECT_FALSE(store()->getBoolForKey("first", true));
    EXPECT_EQ(AchievementManager::getInstance()->getTaskCount(), 3);
    EXPECT_FALSE(store()->getStringForKey("quest1", "").empty()) << "the new quests are stored";
    EXPECT_TRUE(store()->getBoolForKey(marker, false)) << "today's reset ran";
}

TEST_F(StartupFlowTest, ALaterStartLoadsTheStoredQuests) {
    store()->setBoolForKey("first", false);
    // The 3 in the third field is what comes back as the progress below.
    store()->setStringForKey("quest1", "7,12,3,0,2");
    ASSERT_NE(launch(), nullptr);
    stepPreloadTo(10);
    AchievementManager* quests = AchievementManager::getInstance();
    ASSERT_GE(quests->getTaskCount(), 1);
    EXPECT_EQ(quests->getTask(0)->progress, 3) << "quest 1 as stored, not a fresh one";
}

TEST_F(StartupFlowTest, TheInterstitialBeforeTheTitleOnlyFromTopLevel51) {
    // The two sides of the limit: 50 shows no ad, 51 shows one.
    for (int topLevel : {50, 51}) {
        SCOPED_TRACE(testing::Message() << "top level " << topLevel);
        shutDown();
        // The player data is dropped as well, so the next launch reads the new top level from the
        // store instead of keeping the one in memory.
        GameData::destroyInstance();
        app = std::make_unique<eng::HeadlessApp>();
        store()->setIntegerForKey("toplevel", topLevel);
        ASSERT_NE(launch(), nullptr);
        ASSERT_NE(runToTitle(), nullptr);
        auto ads = host->callsOf("delayShowInterstitial");
        if (topLevel == 50) {
            EXPECT_TRUE(ads.empty());
        } else {
            ASSERT_EQ(ads.size(), 1u);
            EXPECT_EQ(ads[0].argument, "1,0");
        }
    }
}

}  // namespace
