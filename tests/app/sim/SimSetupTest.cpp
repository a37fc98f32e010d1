// Where the simulator's level runs keep their stored settings: in memory without --data (no
// file made, every run a new player), one file per run under --data DIR/seed-N/.
#include <gtest/gtest.h>
#include <unistd.h>
#include <filesystem>
#include <string>
#include "SimCommandLine.h"
#include "SimSetup.h"
#include "engine/files/FileUtils.h"
#include "engine/storage/SettingsStore.h"
#include "sim/SimRun.h"

namespace fs = std::filesystem;

namespace {

class SimSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "simsetup-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _dir = pattern + "/";
        options.level = "1";
        options.levelIsNumber = true;
        options.levelNumber = 1;
        options.shots = {0.0f};
    }
    void TearDown() override {
        eng::SettingsStore::destroyInstance();
        eng::FileUtils::destroyInstance();
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }

    // One run of one shot on level 1 with `seed`, in `setup`'s folder for it; that folder.
    std::string playOne(SimSetup& setup, unsigned seed) {
        SimRun::Config config;
        config.levelNumber = setup.levelNumber();
        config.seed = seed;
        config.shots = options.shots;
        config.dataDir = setup.runDataDir(seed);
        SimRun::Result result;
        std::string error;
        EXPECT_TRUE(SimRun::play(config, nullptr, result, error)) << error;
        EXPECT_EQ(result.movesUsed, 1);
        return config.dataDir;
    }

    static std::vector<std::string> roots() { return {BUBBLE_SOURCE_ASSETS, BUBBLE_GENERATED_ASSETS}; }

    std::string _dir;
    SimOptions options;
};

TEST_F(SimSetupTest, WithoutDataTheRunsStoreNothingOnDiskAndEachStartsAsANewPlayer) {
    {
        SimSetup setup;
        std::string error;
        ASSERT_TRUE(setup.prepare(options, roots(), error)) << error;
        EXPECT_TRUE(setup.settingsInMemory());
        const std::string first = playOne(setup, 1);
        EXPECT_TRUE(fs::is_directory(first));
        EXPECT_TRUE(fs::is_empty(first));
        // A store opened now, as the next run's game would open it, holds nothing of the last run.
        eng::SettingsStore* store = eng::SettingsStore::getInstance();
        EXPECT_EQ(store->path(), ":memory:");
        EXPECT_FALSE(store->hasKey("toplevel"));
        store->setIntegerForKey("toplevel", 30);
        eng::SettingsStore::destroyInstance();
        EXPECT_FALSE(eng::SettingsStore::getInstance()->hasKey("toplevel"));
        eng::SettingsStore::destroyInstance();
        EXPECT_EQ(playOne(setup, 2), first);
        EXPECT_TRUE(fs::is_empty(first));
    }
    // The setup gone, the store is a file in the writable folder again.
    eng::FileUtils::getInstance()->setWritablePath(_dir);
    EXPECT_EQ(eng::SettingsStore::getInstance()->path(), _dir + "settings.db");
}

TEST_F(SimSetupTest, WithDataEachRunHasItsOwnSettingsFileKeptAfterIt) {
    options.dataDir = _dir + "data";
    SimSetup setup;
    std::string error;
    ASSERT_TRUE(setup.prepare(options, roots(), error)) << error;
    EXPECT_FALSE(setup.settingsInMemory());
    const std::string first = playOne(setup, 1);
    const std::string second = playOne(setup, 2);
    EXPECT_EQ(first, _dir + "data/seed-1/");
    EXPECT_EQ(second, _dir + "data/seed-2/");
    EXPECT_TRUE(fs::is_regular_file(first + "settings.db"));
    EXPECT_TRUE(fs::is_regular_file(second + "settings.db"));
}

}  // namespace
