#pragma once
#include <gtest/gtest.h>
#include <memory>
#include "core/GameClock.h"
#include "data/GameData.h"
#include "engine/storage/SettingsStore.h"
#include "support/TestEnvironment.h"

// A fresh settings file in a temporary folder, a pinned clock in UTC, and GameData created on
// the first data() call, so a test can seed the store before the constructor loads it.
class GameDataFixture : public ::testing::Test {
protected:
    // Monday 1 January 2024, 00:00:00 UTC.
    static constexpr GameClock::Seconds kMonday = 1704067200;

    void SetUp() override {
        env = std::make_unique<TestEnvironment>();
        GameClock::setTimeZone("UTC");
        GameClock::setFake(kMonday + 12 * 3600);
    }

    void TearDown() override {
        GameData::destroyInstance();
        eng::SettingsStore::destroyInstance();
        GameClock::clearFake();
        GameClock::setTimeZone("");
        env.reset();
    }

    eng::SettingsStore* settings() { return eng::SettingsStore::getInstance(); }
    GameData* data() { return GameData::getInstance(); }

    // Closes GameData and the settings file, as a restart of the game would.
    GameData* restart() {
        GameData::destroyInstance();
        eng::SettingsStore::destroyInstance();
        return GameData::getInstance();
    }

    // Weekday 0 Sunday .. 6 Saturday of the week starting Sunday 31 December 2023, at `hour`.
    static GameClock::Seconds dayAt(int weekday, int hour) {
        return kMonday + (weekday - 1) * GameClock::SECONDS_PER_DAY + hour * 3600;
    }

    std::unique_ptr<TestEnvironment> env;
};
