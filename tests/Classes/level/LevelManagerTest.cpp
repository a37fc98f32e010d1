/*
 * Checks how LevelManager reads the binary level index and hands out levels from it. load fills
 * levelCount and indexList from levels/index.txt and has to run before a level can be chosen.
 * After that setCurrentLevel and gotoNextLevel manage one current level held by the manager, while
 * getLevel creates separate ones for the caller. Level numbers passed to setCurrentLevel start at
 * 1, whereas getLevel takes an index starting at 0. The last test covers the random choice of
 * challenge levels.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <set>
#include <string>
#include "engine/files/FileUtils.h"
#include "engine/storage/SettingsStore.h"
#include "level/LevelManager.h"
#include "support/LogCapture.h"
#include "support/TestEnvironment.h"

namespace {

// Builds index bytes as 32-bit integers, lowest byte first: the level count, then one number per
// level. Going through uint32_t gives negative values a defined bit pattern, so -3 becomes FD FF
// FF FF.
std::string int32s(std::initializer_list<int32_t> values) {
    std::string bytes;
    for (int32_t value : values) {
        uint32_t bits = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((bits >> shift) & 0xFF));
    }
    return bytes;
}

class LevelManagerTest : public ::testing::Test {
protected:
    // Declared before the manager pointer so that the environment is set up before getInstance
    // runs.
    TestEnvironment env;
    LevelManager* manager = LevelManager::getInstance();
};

}  // namespace

TEST_F(LevelManagerTest, LoadsTheShippedIndex) {
    EXPECT_EQ(manager->levelCount, 0);
    EXPECT_EQ(manager->getLevelId(), 0);
    manager->load();
    // The shipped index lists exactly the shipped level files, whatever their number.
    ASSERT_GE(manager->levelCount, 3);
    ASSERT_EQ(manager->indexList.count, manager->levelCount);
    EXPECT_EQ(manager->indexList[0], 1);
    EXPECT_EQ(manager->indexList[2], 3);
    for (int i = 0; i < manager->levelCount; ++i) EXPECT_NE(manager->getLevel(i), nullptr) << "level " << i + 1;
    // The number after the last listed level must have no file, so a level file added without
    // extending the index fails here.
    EXPECT_FALSE(eng::FileUtils::getInstance()->isFileExist(
        "levels/level" + std::to_string(manager->levelCount + 1) + ".txt"));
}

TEST_F(LevelManagerTest, DamagedIndexFilesKeepOnlyTheLevelsReallyListed) {
    struct Case {
        const char* name;
        std::string bytes;  // empty: no index file at all (the shipped one is shadowed)
        int count;
        bool logs;
    };
    // A count larger than the list is cut to the entries present: "short" claims 5, holds 2 and
    // yields 2 with a log line. A negative count gives no levels and no log line. The two-byte
    // string passes its length explicitly because it contains a zero byte.
    const Case cases[] = {
        {"well formed", int32s({2, 10, 20}), 2, false},
        {"short", int32s({5, 1, 2}), 2, true},
        {"count only", int32s({4}), 0, true},
        {"two bytes", std::string("\x03\x00", 2), 0, true},
        {"negative count", int32s({-3, 1}), 0, false},
        {"over a megabyte", std::string((1u << 20) + 4, '\x01'), 0, true},  // refused before it is read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.writeDataFile("levels/index.txt", c.bytes);
        LogCapture log;
        // The manager is loaded again for each case, so load must replace the earlier list; "count
        // only" has to go back from 2 levels to 0.
        manager->load();
        EXPECT_EQ(manager->levelCount, c.count);
        EXPECT_EQ(manager->indexList.count, c.count);
        EXPECT_EQ(log.lines().size(), c.logs ? 1u : 0u);
    }
}

TEST_F(LevelManagerTest, MissingIndexMeansNoLevels) {
    // Leaves only the writable directory to search, so the shipped index is not found.
    eng::FileUtils::getInstance()->setSearchPaths({env.writablePath()});
    LogCapture log;
    manager->load();
    EXPECT_EQ(manager->levelCount, 0);
    EXPECT_EQ(log.count("levels/index.txt"), 1);
    EXPECT_FALSE(manager->setCurrentLevel(1));
}

TEST_F(LevelManagerTest, CurrentLevelIsLoadedResetOrDropped) {
    // Three of the shipped levels, so that level 3 is the last one.
    env.writeDataFile("levels/index.txt", int32s({3, 1, 2, 3}));
    manager->load();
    ASSERT_TRUE(manager->setCurrentLevel(2));
    Level* level = manager->getCurrentLevel();
    EXPECT_EQ(manager->getLevelId(), 2);
    // The score belongs to one play and is cleared by the reset, while friendTarget belongs to the
    // level and survives. A reload in place of the reset would lose the 27.
    level->score = 500;
    level->friendTarget = 27;
    ASSERT_TRUE(manager->setCurrentLevel(2));  // same number: the same level, reset
    EXPECT_EQ(manager->getCurrentLevel(), level);
    EXPECT_EQ(level->score, 0);
    EXPECT_EQ(level->friendTarget, 27);

    ASSERT_TRUE(manager->gotoNextLevel());
    EXPECT_EQ(manager->getLevelId(), 3);
    // A refused step past the end keeps level 3 current, unlike an outside number given to
    // setCurrentLevel, which drops it.
    EXPECT_FALSE(manager->gotoNextLevel());  // the last level
    EXPECT_EQ(manager->getLevelId(), 3);

    for (int outside : {0, 4, -1}) {
        EXPECT_FALSE(manager->setCurrentLevel(outside));
        EXPECT_EQ(manager->getCurrentLevel(), nullptr);
        // With no current level there is nothing to advance from.
        EXPECT_FALSE(manager->gotoNextLevel());
    }
}

TEST_F(LevelManagerTest, ALevelFileThatFailsLeavesNoCurrentLevel) {
    // Level 4 is listed, so it passes the range check and the failure comes from its file.
    env.writeDataFile("levels/index.txt", int32s({4, 1, 2, 3, 4}));
    env.writeDataFile("levels/level4.txt", "not json");
    manager->load();
    // Makes a valid level current first, so that the null below shows it was dropped and not
    // merely never set.
    ASSERT_TRUE(manager->setCurrentLevel(3));
    LogCapture log;
    EXPECT_FALSE(manager->setCurrentLevel(4));
    EXPECT_EQ(manager->getCurrentLevel(), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
    // Index 3 is level 4. This comes after the line count because it tries the broken file again.
    EXPECT_EQ(manager->getLevel(3), nullptr);
}

TEST_F(LevelManagerTest, GetLevelHandsOutIndependentLevels) {
    env.writeDataFile("levels/index.txt", int32s({3, 1, 2, 3}));
    manager->load();
    std::unique_ptr<Level> first = manager->getLevel(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->levelNumber, 1);
    EXPECT_EQ(manager->getLevel(3), nullptr);
    EXPECT_EQ(manager->getLevel(-1), nullptr);
    // Levels from getLevel belong to the caller and do not become the manager's current level.
    EXPECT_EQ(manager->getCurrentLevel(), nullptr);
}

TEST_F(LevelManagerTest, ChallengeLevelsAreDistinctDrawsForTheStoredType) {
    struct Case {
        int type;
        int drawn;
    };
    for (Case c : {Case{0, 3}, Case{1, 5}}) {
        SCOPED_TRACE(c.type);
        for (unsigned seed = 1; seed <= 30; ++seed) {
            std::srand(seed);
            // Zeroes the slots first, so that type 0 can be seen to fill three and leave the last
            // two alone.
            std::fill(manager->challengeLevels, manager->challengeLevels + 5, 0);
            manager->resetChallengeLevels(c.type);
            // A set drops duplicates, so its size equals the number drawn only if all draws
            // differ. It is also sorted, which makes its first and last elements the smallest and
            // largest draw.
            std::set<int> levels(manager->challengeLevels, manager->challengeLevels + c.drawn);
            ASSERT_EQ(static_cast<int>(levels.size()), c.drawn);
            ASSERT_GE(*levels.begin(), 300);
            ASSERT_LE(*levels.rbegin(), 998);
            for (int i = c.drawn; i < 5; ++i) ASSERT_EQ(manager->challengeLevels[i], 0);
        }
    }
    // For type 2 nothing may be written; 7 lies outside the drawn range 300..998, so any write
    // would show.
    std::fill(manager->challengeLevels, manager->challengeLevels + 5, 7);
    manager->resetChallengeLevels(2);
    for (int level : manager->challengeLevels) EXPECT_EQ(level, 7);

    eng::SettingsStore::getInstance()->setIntegerForKey("challengeleveltype", 1);
    // Without an argument the type comes from the settings, and the stored 1 must give five
    // distinct levels.
    manager->resetChallengeLevels();
    std::set<int> stored(manager->challengeLevels, manager->challengeLevels + 5);
    EXPECT_EQ(stored.size(), 5u);
    EXPECT_GE(*stored.begin(), 300);
    eng::SettingsStore::destroyInstance();
}
