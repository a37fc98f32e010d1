/*
 * Checks how long a parsed skeleton stays in the SpineDataManager cache from one level run to the
 * next. It is kept when the run began with startRun and the file lookups have not changed since,
 * and dropped otherwise. Each test plays a short run that reads one small skeleton, may then reset
 * the search paths, and calls dropPlayer or startRun before it looks at the cache. The order
 * matters: startRun comes before the read, dropLevel while the app still lives, dropPlayer after
 * it is gone.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "cache/spine/SpineDataManager.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/sprites/TestImages.h"
#include "sim/RunTeardown.h"
#include "support/TestEnvironment.h"

namespace {

class RunTeardownTest : public ::testing::Test {
protected:
    void SetUp() override {
        env.writeDataFile("EFFECT/probe.png", makePng(40, 40));
        env.writeDataFile("EFFECT/probe.atlas", "probe.png\nsize: 40,40\n");
        env.writeDataFile("EFFECT/probe.json", R"({ "image": "EFFECT/probe.png", "size": [40, 40],
          "setup": "idle", "animations": { "idle": { "duration": 1.0, "motion": "bob" } } })");
    }
    // What a level run does with skeletons: reads one, then drops its player.
    void playARun(bool startRun) {
        // Without this call the skeleton is read outside a run loop, and dropPlayer then has to
        // forget it.
        if (startRun) RunTeardown::startRun();
        eng::HeadlessApp app;
        ASSERT_NE(SpineDataManager::getInstance()->getSpineAnimationDataBy("probe"), nullptr);
        // The app dies right after this, at the end of the scope. dropPlayer is left to the
        // caller, so a test can change the lookups between the two drops.
        RunTeardown::dropLevel();
    }
    static bool probeKept() { return SpineDataManager::getInstance()->isCached("probe"); }
    static void forgetFileLookups() {
        eng::FileUtils* files = eng::FileUtils::getInstance();
        // Sets the same paths again from a copy. The list ends up equal, yet setting it is enough
        // to make the kept skeletons stale.
        files->setSearchPaths(std::vector<std::string>(files->getSearchPaths()));
    }

    TestEnvironment env;
};

TEST_F(RunTeardownTest, ARunLoopKeepsTheParsedSkeletonsForTheNextRunWhileTheFileLookupsStay) {
    playARun(true);
    RunTeardown::dropPlayer();
    RunTeardown::startRun();
    EXPECT_TRUE(probeKept());
    // New search paths may name other files: the next run reads them again.
    forgetFileLookups();
    // The skeleton is dropped here, at the start of the next run, and not when the paths are set.
    RunTeardown::startRun();
    EXPECT_FALSE(probeKept());
}

TEST_F(RunTeardownTest, SkeletonsReadUnderOtherLookupsOrWithoutARunLoopGoWithThePlayer) {
    struct Case {
        const char* name;
        bool startRun;
        bool forgetDuringTheRun;
    };
    const Case cases[] = {{"no run loop", false, false}, {"lookups forgotten during the run", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playARun(c.startRun);
        if (c.forgetDuringTheRun) forgetFileLookups();
        RunTeardown::dropPlayer();
        EXPECT_FALSE(probeKept());
    }
}

}  // namespace
