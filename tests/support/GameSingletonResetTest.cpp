/*
 * Calls the reset directly, since the listener itself acts only after a test has ended. One test
 * dirties singletons and class-wide state and checks that they are cleared; the other leaves a
 * Director alive and expects a reported failure.
 */
#include "support/GameSingletonReset.h"
#include <gtest/gtest-spi.h>
#include <memory>
#include "bubbles/SpawnManager.h"
#include "cache/SoundManager.h"
#include "cache/spine/SpineDataManager.h"
#include "core/GameClock.h"
#include "data/GameData.h"
#include "data/Localization.h"
#include "engine/platform/HeadlessApp.h"
#include "core/GameState.h"
#include "support/TestEnvironment.h"
#include "ui/ScaledLayer.h"

TEST(GameSingletonResetTest, DropsTheGameSingletonsAndTheRunState) {
    TestEnvironment env;
    {
        // A wide window, so the screen layout's class-wide values are not the 9:16 ones.
        eng::HeadlessApp app(eng::Size(960, 1280));
        // The values belong to the class and outlast the app, which has to be gone before the
        // reset or its Director would be reported.
        pro::ScaledLayer::initValues();
    }
    GameData::getInstance();
    Localization::getInstance();
    SoundManager::getInstance()->playMusic(SoundManager::Cover, true);
    SpineDataManager::getInstance();
    GameState::_state = GameState::WON;
    GameState::_isPaused = true;
    GameClock::setFake(1000);

    GameSingletonReset::resetAll();

    // Asks through hasInstance, because getInstance is what brought the singletons into being
    // above.
    EXPECT_FALSE(Localization::hasInstance());
    EXPECT_FALSE(SoundManager::hasInstance());
    EXPECT_FALSE(SpineDataManager::hasInstance());
    EXPECT_EQ(GameState::_state, 0);
    EXPECT_FALSE(GameState::_isPaused);
    EXPECT_FALSE(GameClock::isFake());
    EXPECT_EQ(pro::ScaledLayer::getRateYX(), 0.0f);
}

TEST(GameSingletonResetTest, ALiveDirectorIsReportedAndItsSpawnPoolsAreStillReleased) {
    TestEnvironment env;
    auto app = std::make_unique<eng::HeadlessApp>();
    ASSERT_NE(SpawnManager::getInstance()->spawnBubbleSprite(BubbleKind(BubbleType::Simple, BubbleColor::Red), nullptr),
              nullptr);
    // Makes sure the pool really holds a bubble, so that releasing it below is put to the test.
    ASSERT_GT(SpawnManager::getInstance()->getAdoptedCount(), 0u);

    // Catches the expected failure so that this test still passes. It accepts exactly one, so
    // releasing the pools must not report another.
    EXPECT_NONFATAL_FAILURE(GameSingletonReset::resetAll(), "outlived its test");

    EXPECT_FALSE(SpawnManager::hasInstance());
    app.reset();
}
