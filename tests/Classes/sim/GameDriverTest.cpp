/*
 * Runs the game without a window through GameDriver and checks what scripts and direct calls see
 * of it: scene and dialog names, the game clock, button lookup and touches. The fixture launches a
 * fresh game for each test and leaves its frame count at zero, so a test decides how far the game
 * gets by stepping. Work goes either through runScript, which turns text into commands for the
 * driver, or straight to the driver, and both move the same game on. Probe dialogs and buttons are
 * hung on the running scene, and click counters tell which button a touch reached.
 */
#include "sim/GameDriver.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "Classes/ui/RecordingPopup.h"
#include "core/GameClock.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "sim/GameDriverHost.h"
#include "sim/ScriptRunner.h"
#include "support/TestEnvironment.h"

namespace {

// The preload scene's 201 frames and the title's entry, with room to spare.
constexpr int TITLE_FRAMES = 260;
// A dialog's drop-in from above the screen, with room to spare.
constexpr int DROP_IN_FRAMES = 90;

class GameDriverTest : public ::testing::Test {
protected:
    // The order matters: the audio backend is in place before the app exists, and the driver is
    // built on the app's director. A failed launch ends the test here, before its body runs.
    void SetUp() override {
        eng::AudioEngine::setBackend(std::make_unique<eng::SilentAudioBackend>());
        app = std::make_unique<eng::HeadlessApp>();
        app->director().setRenderer(nullptr);
        driver = std::make_unique<GameDriver>(app->director());
        GameDriver::Config config;
        config.dataDir = env.writablePath();
        std::string error;
        ASSERT_TRUE(driver->launch(config, error)) << error;
    }
    // Takes things down in the reverse order of SetUp: the driver works on the app's director, so
    // it has to go before the app does.
    void TearDown() override {
        driver.reset();
        app.reset();
        eng::AudioEngine::setBackend(nullptr);
    }

    // A script that does not parse never reaches the driver, because && stops at the first
    // failure. Either stage leaves its message in error, and the game keeps its state between
    // calls, so a second script carries on where the first one ended.
    bool runScript(const std::string& script, std::string& error) {
        std::vector<ScriptRunner::Command> commands;
        return ScriptRunner::parse(script, commands, error) && ScriptRunner::run(*driver, commands, error);
    }

    // Adds a button of 100 by 60 centred on the given point, at z-order 1 of its parent. The
    // listener holds clicks by reference, so the caller's counter must still exist whenever the
    // button is tapped.
    eng::ui::Button* addButton(eng::Node* parent, const std::string& name, const eng::Vec2& at, int& clicks) {
        eng::ui::Button* button = eng::ui::Button::create();
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize(eng::Size(100, 60));
        button->setPosition(at);
        button->setName(name);
        button->setTouchEnabled(true);
        button->addClickEventListener([&clicks](eng::Ref*) { ++clicks; });
        parent->addChild(button, 1);
        return button;
    }

    // Asked afresh on each call, since the running scene changes as frames are stepped.
    eng::Scene* scene() { return app->director().getRunningScene(); }

    // Declared first and so destroyed last: the data folder handed to the driver outlives both the
    // app and the driver.
    TestEnvironment env;
    std::unique_ptr<eng::HeadlessApp> app;
    std::unique_ptr<GameDriver> driver;
};

TEST_F(GameDriverTest, AScriptFollowsANewPlayerFromTheTitleStraightIntoLevelOne) {
    std::string error;
    EXPECT_TRUE(runScript("wait " + std::to_string(TITLE_FRAMES) +
                              "\nexpect scene Start\nexpect dialog none\ntap btn_play\nwait 240\nexpect scene GamePlay",
                          error))
        << error;
    // The first report has to be the title scene's, which shows that the preload scene before it
    // reports no name.
    ASSERT_FALSE(driver->reports().empty());
    EXPECT_TRUE(driver->reports().front().scene);
    EXPECT_EQ(driver->reports().front().name, "Start");

    EXPECT_FALSE(runScript("# the map is not reached\nexpect scene LevelMap", error));
    EXPECT_EQ(error, "line 2: expected scene \"LevelMap\", the screen is \"GamePlay\"");
}

TEST_F(GameDriverTest, ExpectationsBeforeAnyReportSayNothingWasReported) {
    std::string error;
    // Three frames are far fewer than the preload scene takes, so no scene has given its name yet.
    EXPECT_FALSE(runScript("wait 3\nexpect scene Start", error));
    EXPECT_EQ(error, "line 2: expected scene \"Start\", the screen is not reported yet");
    EXPECT_FALSE(runScript("tap btn_nowhere", error));
    EXPECT_EQ(error, "line 1: no button \"btn_nowhere\" on screen");
}

TEST_F(GameDriverTest, TheGameClockMovesOneSecondEverySixtyFramesAndAWholeSecondPerLongFrame) {
    const GameClock::Seconds start = GameClock::now();
    EXPECT_EQ(start, GameDriver::DEFAULT_START_TIME);
    // Frame 59 is the last one before the first full second: the clock must still stand at its
    // start and move with frame 60.
    driver->step(59);
    EXPECT_EQ(GameClock::now(), start);
    driver->step(1);
    EXPECT_EQ(GameClock::now(), start + 1);
    driver->step(60);
    // Each of these 90 frames counts as a whole second. Together with the 120 ordinary frames,
    // worth 2 seconds, that makes 92 seconds in 59 + 1 + 60 + 90 = 210 frames.
    driver->stepSeconds(90);
    EXPECT_EQ(GameClock::now(), start + 92);
    EXPECT_DOUBLE_EQ(driver->simSeconds(), 92.0);
    EXPECT_EQ(driver->frames(), 210u);
}

TEST_F(GameDriverTest, ADialogTakesTheNameReportedForItsKindEvenWhenShownLater) {
    RecordingPopup::Record record;
    // Both names are reported while no dialog is open. They must wait for a dialog of their own
    // kind, and the later report must not push out the earlier one.
    driver->host()->setCurrentDialog("probe_dlg");
    // Reported now, belongs to the pre-level dialog: no other kind of dialog takes it.
    driver->host()->setCurrentDialog("level_start");
    driver->step();
    EXPECT_EQ(driver->topDialog(), nullptr);
    EXPECT_EQ(driver->currentDialog(), "");

    RecordingPopup* first = RecordingPopup::create(record, false);
    first->show(scene(), 10);
    driver->step();
    EXPECT_EQ(driver->topDialog(), first);
    EXPECT_EQ(driver->currentDialog(), "probe_dlg");
    EXPECT_EQ(driver->topDialogClass(), "RecordingPopup");

    // A second dialog of the same class finds probe_dlg already taken and level_start meant for
    // another kind, so it stays without a name.
    RecordingPopup* second = RecordingPopup::create(record, false);
    second->show(scene(), 11);
    driver->step();
    EXPECT_EQ(driver->topDialog(), second);
    EXPECT_EQ(driver->currentDialog(), "");
    EXPECT_TRUE(driver->isDialogOpen("probe_dlg"));
    EXPECT_FALSE(driver->isDialogOpen("level_start"));
    std::string error;
    // An expectation accepts the class of the top dialog as well as its reported name. For a
    // nameless dialog the class is also what the error message shows.
    EXPECT_TRUE(runScript("expect dialog RecordingPopup", error)) << error;
    EXPECT_FALSE(runScript("expect dialog probe_dlg", error));
    EXPECT_EQ(error, "line 1: expected dialog \"probe_dlg\", the dialog on top is RecordingPopup");

    // The first dialog kept its name while it was covered, so it answers to both name and class
    // once it is on top again.
    second->close();
    driver->step(2);
    EXPECT_EQ(driver->topDialog(), first);
    EXPECT_TRUE(runScript("expect dialog probe_dlg\nexpect dialog RecordingPopup", error)) << error;
    first->close();
    driver->step(2);
    EXPECT_TRUE(runScript("expect dialog none", error)) << error;
}

TEST_F(GameDriverTest, ButtonsAreFoundInTheTopDialogFirstAndOnlyWhenShownAndEnabled) {
    int sceneClicks = 0;
    int dialogClicks = 0;
    eng::ui::Button* onScene = addButton(scene(), "btn_probe", eng::Vec2(200, 200), sceneClicks);
    EXPECT_EQ(driver->findButton("btn_probe"), onScene);

    RecordingPopup::Record record;
    RecordingPopup* popup = RecordingPopup::create(record);
    popup->show(scene(), 10);
    eng::ui::Button* inDialog = addButton(popup, "btn_probe", eng::Vec2(500, 900), dialogClicks);
    // Nothing in the dialog is on screen while it drops in.
    EXPECT_EQ(driver->findButton("btn_probe"), onScene);
    // This wait and the one after close() add up to 180 frames, fewer than the 201 of the preload
    // scene. Much longer waits could bring a scene change, and onScene would go with its scene.
    driver->step(DROP_IN_FRAMES);
    EXPECT_EQ(driver->findButton("btn_probe"), inDialog);
    EXPECT_EQ(GameDriver::worldCentre(inDialog), eng::Vec2(500, 900));
    EXPECT_TRUE(driver->tapButton("btn_probe"));
    EXPECT_EQ(dialogClicks, 1);
    EXPECT_EQ(sceneClicks, 0);

    // The scene's button lies beneath the open dialog: no finger reaches it.
    inDialog->setEnabled(false);
    // The lookup gives nothing instead of falling back to the scene's button of the same name, and
    // the tap reports failure.
    EXPECT_EQ(driver->findButton("btn_probe"), nullptr);
    EXPECT_FALSE(driver->tapButton("btn_probe"));
    inDialog->setEnabled(true);
    inDialog->setVisible(false);
    EXPECT_EQ(driver->findButton("btn_probe"), nullptr);
    inDialog->setVisible(true);
    // Only x changes: the same height was on screen a moment ago, so it is the sideways shift that
    // hides the button.
    inDialog->setPosition(eng::Vec2(900, 900));
    EXPECT_EQ(driver->findButton("btn_probe"), nullptr) << "off the screen";
    // Something drawn over the dialog is pressed before it.
    int coverClicks = 0;
    eng::ui::Button* over = addButton(scene(), "btn_probe", eng::Vec2(100, 1000), coverClicks);
    // addButton leaves the button at z-order 1, below the dialog's 10; at 20 it is drawn over the
    // dialog and found first.
    over->setLocalZOrder(20);
    EXPECT_EQ(driver->findButton("btn_probe"), over);
    over->removeFromParent();
    // A path names an ancestor: the dialog's own button is wanted, even off the screen it is not.
    inDialog->setPosition(eng::Vec2(500, 900));
    popup->setName("probe_dlg");
    EXPECT_EQ(driver->findButton("probe_dlg/btn_probe"), inDialog);
    EXPECT_EQ(driver->findButtonIn(scene(), "probe_dlg/btn_probe"), inDialog);
    // Neither an ancestor that does not exist nor a path without a button name after the slash may
    // match anything.
    EXPECT_EQ(driver->findButton("other_dlg/btn_probe"), nullptr);
    EXPECT_EQ(driver->findButton("probe_dlg/"), nullptr);
    // Still the single click from tapButton above: looking a button up never presses it.
    EXPECT_EQ(dialogClicks, 1);
    // Once the dialog has closed, the scene's button is in reach again.
    popup->close();
    driver->step(DROP_IN_FRAMES);
    EXPECT_EQ(driver->findButton("btn_probe"), onScene);
    onScene->setVisible(false);
    EXPECT_EQ(driver->findButton("btn_probe"), nullptr);
}

TEST_F(GameDriverTest, TapAndDragArriveAsTouchesAtTheirDesignPoints) {
    int clicks = 0;
    addButton(scene(), "btn_probe", eng::Vec2(360, 640), clicks);
    driver->tap(eng::Vec2(360, 640));
    EXPECT_EQ(clicks, 1);
    // The button covers x 310 to 410 and y 610 to 670, so this point misses it.
    driver->tap(eng::Vec2(100, 100));
    EXPECT_EQ(clicks, 1);
    const unsigned before = driver->frames();
    // Pressed on the button and released far from it: no click.
    driver->drag(eng::Vec2(360, 640), eng::Vec2(600, 1100), 5);
    EXPECT_EQ(clicks, 1);
    // A drag of 5 steps takes two frames more than its steps.
    EXPECT_EQ(driver->frames(), before + 7);
    // Both ends lie inside the button, so moving the finger in between still counts as a click.
    driver->drag(eng::Vec2(350, 630), eng::Vec2(370, 650), 3);
    EXPECT_EQ(clicks, 2);
}

}  // namespace
