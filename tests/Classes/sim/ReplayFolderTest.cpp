/*
 * Checks how ReplayFolder names new logs, prunes old ones and reports a folder it cannot create.
 * Asking for a path does not write the log, so the test creates each file itself before it counts
 * them.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <string>
#include "core/GameClock.h"
#include "sim/ReplayFolder.h"
#include "support/TestEnvironment.h"

namespace {

TEST(ReplayFolderTest, OnlyTheNewestTwentyLogsAreKept) {
    TestEnvironment env;
    // File names carry local time, so the zone is fixed: 1704110400 is 12:00:00 on 1 January 2024
    // in UTC, and the 25th log, 24 seconds later, ends in 120024.
    GameClock::setTimeZone("UTC");
    const std::string dir = env.writablePath() + "replays";
    ReplayFolder folder(dir);
    std::filesystem::create_directories(dir);
    // Not a log of the game's: never pruned.
    std::ofstream(dir + "/notes.txt") << "mine";
    std::vector<std::string> made;
    for (int i = 0; i < 25; ++i) {
        std::string error;
        const std::string path = folder.newLogPath(3, 1704110400 + i, error);
        ASSERT_FALSE(path.empty()) << error;
        std::ofstream(path) << "{}\n";
        made.push_back(path);
        EXPECT_LE(folder.logs().size(), 20u);
    }
    const std::vector<std::string> kept = folder.logs();
    ASSERT_EQ(kept.size(), 20u);
    // Of 25 logs the first 5 are gone, and the rest are listed oldest first.
    EXPECT_EQ(kept, std::vector<std::string>(made.begin() + 5, made.end()));
    EXPECT_TRUE(std::filesystem::exists(dir + "/notes.txt"));
    EXPECT_EQ(std::filesystem::path(made.back()).filename().string(), "000025-level3-20240101-120024.jsonl");
    GameClock::setTimeZone("");
}

// The parent of the wanted folder is a plain file, so no directory can be created below it. The
// failure shows as an empty path plus a message.
TEST(ReplayFolderTest, AFolderThatCannotBeMadeSaysSo) {
    TestEnvironment env;
    const std::string blocker = env.writablePath() + "file";
    std::ofstream(blocker) << "x";
    std::string error;
    EXPECT_EQ(ReplayFolder(blocker + "/replays").newLogPath(1, 0, error), "");
    EXPECT_NE(error.find("cannot be made"), std::string::npos) << error;
}

}  // namespace
