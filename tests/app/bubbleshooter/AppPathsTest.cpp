/*
 * Checks three jobs of the path code: choosing the asset folders to search, choosing the user's
 * data folder, and making a folder ready for writing. The asset and writing cases work on real
 * folders under the writable path of a TestEnvironment that each test gets anew. The data folder
 * cases only pass in strings in place of the environment values, so they need no setup.
 */
#include "AppPaths.h"
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

class AppPathsTest : public ::testing::Test {
protected:
    // The name is joined straight onto the writable path, so that path has to end in a slash. The
    // result has no slash at its end, which is why the expected values below add one.
    std::string dir(const std::string& name) {
        std::string path = env.writablePath() + name;
        fs::create_directories(path);
        return path;
    }

    TestEnvironment env;
};

TEST_F(AppPathsTest, AnAssetsFolderBesideTheProgramWinsOverTheSourceTree) {
    std::string source = dir("src/assets");
    std::string generated = dir("build/generated-assets");
    std::string installed = dir("install/bin");
    std::string missing = env.writablePath() + "nowhere";

    EXPECT_EQ(AppPaths::searchPaths(installed, source, generated),
              (std::vector<std::string>{source + "/", generated + "/"}))
        << "no assets beside the program yet";
    dir("install/bin/assets");
    EXPECT_EQ(AppPaths::searchPaths(installed, source, generated),
              (std::vector<std::string>{installed + "/assets/"}));
    // A slash already at the end of the program folder must not be doubled in the result.
    EXPECT_EQ(AppPaths::searchPaths(installed + "/", source, generated),
              (std::vector<std::string>{installed + "/assets/"}));
    // An empty program folder adds nothing, and a folder that does not exist is dropped from the
    // list.
    EXPECT_EQ(AppPaths::searchPaths("", source, missing), (std::vector<std::string>{source + "/"}));
    EXPECT_TRUE(AppPaths::searchPaths("", missing, missing).empty());
}

TEST(AppPathsUserDirTest, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string expected;
    };
    // Null and empty count alike as unset, and so does a relative XDG value: "relative/dir" falls
    // back to /home/me/.local/share. With no home to fall back on, the result is empty.
    const Case cases[] = {
        {"/data/me", "/home/me", "/data/me/PlompTiko/"},
        {"/data/me/", "/home/me", "/data/me/PlompTiko/"},
        {nullptr, "/home/me", "/home/me/.local/share/PlompTiko/"},
        {"", "/home/me/", "/home/me/.local/share/PlompTiko/"},
        {"relative/dir", "/home/me", "/home/me/.local/share/PlompTiko/"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " / " + (c.home ? c.home : "(unset)"));
        EXPECT_EQ(AppPaths::userDataDir(c.xdg, c.home), c.expected);
    }
}

TEST_F(AppPathsTest, PreparesTheWritableFolderOrSaysWhyNot) {
    std::string error;
    std::string fresh = env.writablePath() + "a/b/PlompTiko/";
    ASSERT_TRUE(AppPaths::prepareWritableDir(fresh, error)) << error;
    EXPECT_TRUE(AppPaths::isDirectory(fresh));
    EXPECT_TRUE(fs::is_empty(fresh)) << "the write probe is cleaned up";

    // A plain file where a parent folder is needed stops even root, so this case runs for every
    // user.
    std::string file = env.writablePath() + "plain-file";
    { std::ofstream(file) << "x"; }
    EXPECT_FALSE(AppPaths::prepareWritableDir(file + "/sub", error));
    EXPECT_NE(error.find("plain-file"), std::string::npos) << error;

    // Root writes anywhere, so a read-only folder proves nothing there.
    if (geteuid() != 0) {
        std::string locked = dir("locked");
        chmod(locked.c_str(), 0500);
        // The text of the failure above is still in error, so it is cleared to be sure the next
        // message comes from this call.
        error.clear();
        EXPECT_FALSE(AppPaths::prepareWritableDir(locked, error));
        EXPECT_NE(error.find("not writable"), std::string::npos) << error;
        // The checks above are EXPECT, so a failed one still reaches this line and the folder does
        // not stay read-only.
        chmod(locked.c_str(), 0700);
    }
}

}  // namespace
