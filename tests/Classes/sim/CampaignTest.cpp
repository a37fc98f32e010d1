/*
 * Lets the campaign bot play the game from launch in a headless app and checks its result, its
 * traces and its way through the screens. The fixture starts a driver on a data folder of its own,
 * and play() runs a campaign on that driver. The last tests need no app: they check the plan
 * tables, which say what to press on a screen and what may be spent, and the text of the campaign
 * trace.
 */
#include "sim/Campaign.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include "core/GameClock.h"
#include "data/GameData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/platform/HeadlessApp.h"
#include "sim/CampaignPlan.h"
#include "sim/CampaignTrace.h"
#include "sim/GameDriver.h"
#include "sim/GameDriverHost.h"
#include "sim/SimTrace.h"
#include "support/TestEnvironment.h"

namespace {

class CampaignTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::AudioEngine::setBackend(std::make_unique<eng::SilentAudioBackend>());
        app = std::make_unique<eng::HeadlessApp>();
        // With no renderer the frames are simulated without being drawn.
        app->director().setRenderer(nullptr);
    }
    void TearDown() override {
        // The driver was given the app's director, so it goes before the app; the audio backend is
        // taken away last.
        driver.reset();
        app.reset();
        eng::AudioEngine::setBackend(nullptr);
    }

    // A new player in `folder` of the test's writable folder.
    void launch(unsigned seed = 1, const std::string& folder = "player") {
        driver = std::make_unique<GameDriver>(app->director());
        GameDriver::Config config;
        // The folder holds the player's data, so another folder name means another new player
        // within the same test.
        config.dataDir = env.writablePath() + folder + "/";
        std::filesystem::create_directories(config.dataDir);
        config.seed = seed;
        std::string error;
        ASSERT_TRUE(driver->launch(config, error)) << error;
    }

    // A null trace records nothing. By default the bot spends nothing, so a test has to ask for
    // spending.
    Campaign::Result play(int levels, CampaignTrace* trace = nullptr, SimTrace* levelTrace = nullptr,
                          unsigned stuckFrames = Campaign::STUCK_FRAMES,
                          CampaignPlan::Spend spend = CampaignPlan::Spend::Never) {
        Campaign::Config config;
        config.levels = levels;
        config.stuckFrames = stuckFrames;
        config.spend = spend;
        // The campaign lives only for this call, but the driver stays, so a test can still ask it
        // for its frames and its host afterwards.
        return Campaign(*driver, config, trace, levelTrace).run();
    }

    // The order in which `wanted` lines appear in `text`, each after the one before.
    static bool inOrder(const std::string& text, const std::vector<std::string>& wanted) {
        size_t at = 0;
        for (const std::string& line : wanted) {
            // The search goes on behind the last match, so a line wanted twice must be there
            // twice, as with the two GamePlay scenes below. Other lines may lie between.
            at = text.find(line, at);
            if (at == std::string::npos) return false;
            at += line.size();
        }
        return true;
    }

    TestEnvironment env;
    std::unique_ptr<eng::HeadlessApp> app;
    std::unique_ptr<GameDriver> driver;
};

TEST_F(CampaignTest, ANewPlayerIsTakenFromLaunchThroughTwoLevelsAndBackToTheMap) {
    launch();
    CampaignTrace trace;
    SimTrace levels;
    Campaign::Result result = play(2, &trace, &levels);
    EXPECT_TRUE(result.done) << result.stuckAt;
    EXPECT_EQ(result.passed, 2);
    EXPECT_EQ(result.attempts, 2);
    // A new player starts at top level 1, and each of the two passes raises it by one.
    EXPECT_EQ(result.topLevel, 3);
    EXPECT_EQ(result.topLevel, GameData::getInstance()->getTopLevel());
    EXPECT_GT(result.coins, 0);
    // The preload alone lasts 201 frames, 3.35 seconds at 60 frames a second, so the whole run
    // must take longer.
    EXPECT_GT(result.simSeconds, 201.0 / 60.0);
    // Level 1 comes straight from the title; level 2 from the map's start dialog.
    EXPECT_TRUE(inOrder(trace.text(), {"{\"event\":\"scene\",\"name\":\"Start\"}",
                                       "{\"event\":\"scene\",\"name\":\"GamePlay\"}",
                                       "{\"event\":\"dialog\",\"name\":\"level_start\"}",
                                       "{\"event\":\"scene\",\"name\":\"GamePlay\"}"}))
        << trace.text();
    EXPECT_NE(trace.text().find("{\"event\":\"scene\",\"name\":\"LevelMap\"}"), std::string::npos);
    // The comma after the number keeps level 1 from matching 10 or 11.
    EXPECT_TRUE(inOrder(levels.text(), {"{\"type\":\"level\",\"number\":1,", "{\"type\":\"end\",\"result\":\"won\"",
                                        "{\"type\":\"level\",\"number\":2,", "{\"type\":\"end\",\"result\":\"won\""}))
        << levels.text().substr(0, 400);
}

TEST_F(CampaignTest, OnlyASpendingBotTakesTheStartDialogsVideoItem) {
    for (CampaignPlan::Spend spend : {CampaignPlan::Spend::Never, CampaignPlan::Spend::Affordable}) {
        SCOPED_TRACE(CampaignPlan::spendName(spend));
        // Each way of spending gets a new app and, through its name, a new folder, so nothing
        // saved by the first run reaches the second.
        driver.reset();
        app.reset();
        app = std::make_unique<eng::HeadlessApp>();
        app->director().setRenderer(nullptr);
        launch(1, CampaignPlan::spendName(spend));
        // Two levels are needed, because level 1 starts without the start dialog that offers the
        // item.
        Campaign::Result result = play(2, nullptr, nullptr, Campaign::STUCK_FRAMES, spend);
        EXPECT_TRUE(result.done) << result.stuckAt;
        // Level 2 is started from its start dialog, whose fourth item is free for a video.
        EXPECT_EQ(driver->host()->videosShown() > 0, spend == CampaignPlan::Spend::Affordable);
    }
}

TEST_F(CampaignTest, WithoutLivesTheBotWaitsOnTheMapForTheRefillOnTheGameClock) {
    launch();
    GameData* data = GameData::getInstance();
    // With level 1 recorded as passed the top level is 2, and the one level played below makes it
    // 3.
    data->onLevelPass(1, 5000, 3);
    // Takes away exactly the lives there are, whatever a new player starts with.
    data->plusEnergy(-data->getEnergy());
    ASSERT_EQ(data->getEnergy(), 0);
    const GameClock::Seconds start = GameClock::now();
    Campaign::Result result = play(1);
    EXPECT_TRUE(result.done) << result.stuckAt;
    EXPECT_EQ(result.topLevel, 3);
    // One life comes back after 1800 seconds; the wait is game time.
    EXPECT_GE(GameClock::now() - start, 1800);
    EXPECT_GE(result.simSeconds, 1800.0);
}

TEST_F(CampaignTest, AScreenWithoutTheButtonsOfItsPlanIsStuck) {
    // A title screen whose layout has lost its play button.
    env.writeDataFile("new/Scene/StartScene.csb",
                      "{\"type\": \"Node\", \"name\": \"StartScene\", \"children\": "
                      "[{\"type\": \"Node\", \"name\": \"root\", \"children\": [{\"type\": \"Node\", \"name\": \"logo\"}]}]}");
    launch();
    // The lower limit of 600 frames ends the run soon after the bot finds nothing to press.
    Campaign::Result result = play(1, nullptr, nullptr, 600);
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.passed, 0);
    EXPECT_EQ(result.attempts, 0);
    // Names the screen and the top level at which the bot stopped.
    EXPECT_EQ(result.stuckAt, "Start at top level 1");
    // 600 frames of waiting, with 400 more for the 201 frames of the preload and the way to the
    // title.
    EXPECT_LT(driver->frames(), 600u + 400u);
}

TEST(CampaignPlanTest, SpendingStepsNeedLeaveAndThePurse) {
    using Need = CampaignPlan::Need;
    using Spend = CampaignPlan::Spend;
    struct Case {
        CampaignPlan::Step step;
        Spend spend;
        CampaignPlan::Purse purse;
        bool allowed;
    };
    // The purse holds coins, jewels and lives, in that order. Lives need no leave to spend, but no
    // amount of coins stands in for a missing one. A price may be met exactly: 1000 coins pay for
    // 1000 and 999 do not, and likewise with 9 and 8 jewels.
    const Case cases[] = {
        {{"btn_play"}, Spend::Never, {0, 0, 0}, true},
        {{"btn_restart", Need::Lives, 1}, Spend::Never, {0, 0, 1}, true},
        {{"btn_restart", Need::Lives, 1}, Spend::Affordable, {9999, 99, 0}, false},
        {{"item1", Need::Coins, 1000}, Spend::Never, {5000, 0, 5}, false},
        {{"item1", Need::Coins, 1000}, Spend::Affordable, {1000, 0, 5}, true},
        {{"item1", Need::Coins, 1000}, Spend::Affordable, {999, 0, 5}, false},
        {{"btn_continue", Need::Jewels, 9}, Spend::Affordable, {0, 9, 5}, true},
        {{"btn_continue", Need::Jewels, 9}, Spend::Affordable, {0, 8, 5}, false},
        {{"btn_free", Need::Video}, Spend::Never, {0, 0, 5}, false},
        {{"btn_free", Need::Video}, Spend::Affordable, {0, 0, 5}, true},
    };
    // One rocket costs 9 jewels, and a shop sells only to a player holding more than that.
    const CampaignPlan::DialogPlan& rocketShop = CampaignPlan::forDialog("PurchaseRocketDialog", "");
    // Stops the test before the first step of an empty plan would be read.
    ASSERT_GT(rocketShop.count, 0);
    EXPECT_STREQ(rocketShop.steps[0].button, "btn_buy3");
    EXPECT_FALSE(CampaignPlan::allows(rocketShop.steps[0], Spend::Affordable, {0, 9, 5}));
    EXPECT_TRUE(CampaignPlan::allows(rocketShop.steps[0], Spend::Affordable, {0, 10, 5}));
    EXPECT_FALSE(CampaignPlan::allows(rocketShop.steps[0], Spend::Never, {0, 99, 5}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step.button);
        EXPECT_EQ(CampaignPlan::allows(c.step, c.spend, c.purse), c.allowed);
    }
}

TEST(CampaignPlanTest, EveryLevelDialogHasAPlanAndAnUnknownOneGetsTheCloseButtons) {
    struct Case {
        const char* className;
        const char* name;
        const char* lastButton;
        bool waits;
    };
    // A plan is found by class name or by dialog name, and either may be empty. The two dialogs
    // marked as waiting have no button to check, and the unknown class in the last row gets the
    // general plan.
    const Case cases[] = {
        {"LevelStartDialog", "level_start", "btn_play", false},
        {"", "level_start", "btn_play", false},
        {"LevelTargetDlg", "", nullptr, true},
        {"HintWinStreakDlg", "", nullptr, true},
        {"TeachDlg", "", "btn_close", false},
        {"OutofMovesDialog", "", "btn_close", false},
        {"StreakEndDialog", "", "btn_close", false},
        {"LevelRetryDialog", "level_retry", "btn_close", false},
        {"FirstLevelSuccessDlg", "", "btn_get", false},
        {"LevelSuccessDialog", "", "btn_continue", false},
        {"SpinDialog", "spinner_dlg", "btn_close", false},
        {"LifeShopDialog", "life_shop", "btn_close", false},
        {"BoosterPickColorDialog", "", "bucket5", false},
        {"PurchaseRocketDialog", "buy_rocketbooster", "btn_close", false},
        {"", "buy_magicbooster", "btn_close", false},
        {"SomethingNew", "", "btn_continue", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        const CampaignPlan::DialogPlan& plan = CampaignPlan::forDialog(c.className, c.name);
        EXPECT_EQ(plan.waits, c.waits);
        if (c.lastButton) {
            ASSERT_GT(plan.count, 0);
            EXPECT_STREQ(plan.steps[plan.count - 1].button, c.lastButton);
        }
    }
    const CampaignPlan::DialogPlan* title = CampaignPlan::forScene("Start");
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(title->steps[0].button, "btn_play");
    // Unlike an unknown dialog, an unknown scene has no general plan, so the result has to be
    // tested for null.
    EXPECT_EQ(CampaignPlan::forScene("Nowhere"), nullptr);
}

TEST(CampaignTraceTest, TheClosingLinesCarryEveryTotal) {
    CampaignTrace trace;
    trace.scene("LevelMap");
    trace.dialog("level_start");
    // The counts all differ, so two totals written in each other's place would show in the text.
    CampaignTrace::Totals totals;
    totals.passed = 10;
    totals.topLevel = 11;
    totals.attempts = 12;
    totals.coins = 900;
    totals.jewels = 3;
    totals.lives = 5;
    // Written with one decimal, 242.5, while the wall time of 0.416 keeps two and becomes 0.42.
    totals.simSeconds = 242.54;
    totals.wallSeconds = 0.416;
    trace.campaign(totals);
    EXPECT_EQ(trace.text(),
              "{\"event\":\"scene\",\"name\":\"LevelMap\"}\n"
              "{\"event\":\"dialog\",\"name\":\"level_start\"}\n"
              "{\"event\":\"campaign\",\"passed\":10,\"topLevel\":11,\"attempts\":12,\"coins\":900,\"jewels\":3,"
              "\"lives\":5,\"simSeconds\":242.5,\"wallSeconds\":0.42}\n");
    // The summary line carries the same totals with the same rounding.
    EXPECT_EQ(CampaignTrace::summary(totals),
              "campaign passed=10 topLevel=11 attempts=12 coins=900 jewels=3 lives=5 simSeconds=242.5 "
              "wallSeconds=0.42");
}

}  // namespace
