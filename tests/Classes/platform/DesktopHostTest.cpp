/*
 * Checks the desktop host by its two visible effects: the lines it appends to events.log and the
 * answers it sends back through the bridge. The fixture gives the host to VumoBridge and keeps a
 * raw pointer for direct calls; events enter through the analytics helper or logEvent and are read
 * back from the writable file. An answer passes two stages, prepared off the main thread and then
 * run by app.step(), so a test waits first and steps second.
 */
#include <gtest/gtest.h>
#include <cjson/cJSON.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "engine/platform/HeadlessApp.h"
#include "platform/BridgeRegistry.h"
#include "platform/DesktopHost.h"
#include "platform/FirebaseAnalyticsHelper.h"
#include "platform/VumoBridge.h"
#include "support/TestEnvironment.h"

namespace {

class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto desktop = std::make_unique<DesktopHost>(0.0f);
        // The raw pointer must be taken before the move, which leaves the unique_ptr empty. It is
        // valid until TearDown installs a null host.
        host = desktop.get();
        VumoBridge::setHost(std::move(desktop));
    }
    void TearDown() override {
        VumoBridge::setHost(nullptr);  // joins the answer threads before the Director goes
        BridgeRegistry::clear();
    }

    // Splits the whole log at newlines, so the number of strings is the number of events written
    // so far. A final newline adds no empty entry.
    std::vector<std::string> eventLines() const {
        std::istringstream in(env.readWritableFile("events.log"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Members are destroyed in reverse order, so the environment outlives the app.
    TestEnvironment env;
    eng::HeadlessApp app;
    DesktopHost* host = nullptr;
};

}  // namespace

TEST_F(DesktopHostTest, EveryAnalyticsEventIsOneJsonLine) {
    FirebaseAnalyticsHelper::setCurrentScene("LevelMap");
    FirebaseAnalyticsHelper::setCurrentDialog("level_start");
    FirebaseAnalyticsHelper::clickButton("start_play");
    FirebaseAnalyticsHelper::logLevelUp(4, 75, 3200, 5, 2, 18, "0,1,0,0", "0,0,2", "1,0,0,0,0");
    FirebaseAnalyticsHelper::logLevelQuit(5, 30, 100, 0, "2", "0,0,0,0", "0,0,0", "0,0,0,0,0");
    FirebaseAnalyticsHelper::logLevelEnd(5, 31, 100, 0, "2", "0,0,0,0", "0,0,0", "0,0,0,0,0");

    std::vector<std::string> lines = eventLines();
    ASSERT_EQ(lines.size(), 6u);
    const char* events[] = {"setCurrentScene", "setCurrentDialog", "clickButton",
                            "logLevelUp",      "logLevelQuit",     "logLevelEnd"};
    // Line i belongs to call i, so the order of the calls above is part of what is checked.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        cJSON* line = cJSON_Parse(lines[i].c_str());
        // A fatal assertion here ends the test before a null line is used below.
        ASSERT_NE(line, nullptr);
        EXPECT_STREQ(cJSON_GetObjectItemCaseSensitive(line, "event")->valuestring, events[i]);
        cJSON* data = cJSON_GetObjectItemCaseSensitive(line, "data");
        if (i == 0) {
            EXPECT_STREQ(data->valuestring, "LevelMap");
        }
        if (i == 3) {
            const char* numbers[] = {"levelId", "timeMillis", "score", "addMove", "remainMove", "useMove"};
            for (const char* key : numbers) EXPECT_TRUE(cJSON_IsNumber(cJSON_GetObjectItemCaseSensitive(data, key))) << key;
            for (const char* key : {"startBooster", "levelBooster", "friendBomb"}) {
                EXPECT_TRUE(cJSON_IsString(cJSON_GetObjectItemCaseSensitive(data, key))) << key;
            }
            EXPECT_EQ(cJSON_GetObjectItemCaseSensitive(data, "score")->valueint, 3200);
            EXPECT_STREQ(cJSON_GetObjectItemCaseSensitive(data, "levelBooster")->valuestring, "0,0,2");
        }
        if (i == 4) {
            // The quit event was logged with eight arguments and must carry eight fields, so none
            // is dropped or merged.
            EXPECT_EQ(cJSON_GetArraySize(data), 8);
            EXPECT_STREQ(cJSON_GetObjectItemCaseSensitive(data, "remainTargets")->valuestring, "2");
        }
        // Frees the whole tree, including what data points into, so neither may be used after
        // this.
        cJSON_Delete(line);
    }
}

TEST_F(DesktopHostTest, RewardVideoAndPurchaseAnswerAsynchronouslyThroughTheMainThread) {
    int rewards = 0;
    bool bought = false;
    // Both callbacks write to locals by reference, so they may run only while this test body does.
    BridgeRegistry::registerRewardHandler(4, [&](int) { ++rewards; });
    BridgeRegistry::registerProduct("pack1", 0.99f, 10.0f, [&](bool success) { bought = success; });

    EXPECT_TRUE(VumoBridge::hasRewardVideoAds());
    VumoBridge::showRewardVideoAds(4);
    VumoBridge::buyProduct("pack1");
    // Waits until the answers are ready, which makes the zero checks below meaningful: they show
    // queued answers, not slow ones.
    host->waitForAnswers();
    EXPECT_EQ(rewards, 0);  // answered, but not yet acted on
    EXPECT_FALSE(bought);
    app.step();
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(bought);

    std::vector<std::string> lines = eventLines();
    // The purchase alone writes an event; showing the reward video adds no line.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"event\":\"sendPayInfo\""), std::string::npos);
}

TEST_F(DesktopHostTest, LevelEventTextThatIsNotJsonIsKeptAsText) {
    host->logEvent("logLevelUp", "not json");
    std::vector<std::string> lines = eventLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "{\"event\":\"logLevelUp\",\"data\":\"not json\"}");
}

TEST_F(DesktopHostTest, AnyEventNameIsWrittenWithItsObjectOrName) {
    host->logEvent("shopOpened", "{\"entry\":2}");
    // The text 42 is valid JSON by itself, yet it must come out quoted: a dialog name made of
    // digits stays a string.
    host->logEvent("setCurrentDialog", "42");
    std::vector<std::string> lines = eventLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "{\"event\":\"shopOpened\",\"data\":{\"entry\":2}}");
    EXPECT_EQ(lines[1], "{\"event\":\"setCurrentDialog\",\"data\":\"42\"}");
}
