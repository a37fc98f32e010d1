/*
 * Opens the level dialogs on a bare scene and checks what they show, what closes them and what
 * they change in the player data or ask of the host. A test creates a dialog, hands it the
 * fixture's level where it takes one, shows it and steps the frames that its drop-in, press
 * feedback or closing move needs before looking at the outcome. The goal banner and the tutorial
 * are handed no level, so their tests first make a shipped one current through playLevel. After a
 * close only isOpen is asked, as it compares pointers and never touches a dialog that may be
 * freed, unless the test holds its own reference.
 */
#include <functional>
#include <initializer_list>
#include <string>
#include "Classes/gameplay/LevelDialogFixture.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/ui/LoadingBar.h"
#include "gameplay/FirstLevelSuccessDlg.h"
#include "gameplay/HintWinStreakDlg.h"
#include "gameplay/LevelRetryDialog.h"
#include "gameplay/LevelStartDialog.h"
#include "gameplay/LevelSuccessDialog.h"
#include "gameplay/LevelTargetDlg.h"
#include "gameplay/OutofMovesDialog.h"
#include "gameplay/StreakEndDialog.h"
#include "gameplay/TeachDlg.h"
#include "data/Localization.h"
#include "engine/layout/LayoutLoader.h"
#include "level/LevelManager.h"
#include "scenes/SettingsDialog.h"
#include "support/LogCapture.h"

namespace {

// Adds the level manager and the localization to the teardown, so that neither a current level nor
// a changed language reaches the next test. Both go before the base class takes down the app and
// the player data.
class LevelDialogs : public LevelDialogFixture {
protected:
    void TearDown() override {
        LevelManager::destroyInstance();
        Localization::destroyInstance();
        LevelDialogFixture::TearDown();
    }
    // A shipped level made current, as the map does before play.
    void playLevel(int number) {
        LevelManager* manager = LevelManager::getInstance();
        manager->load();
        // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test
        // runs on without the level.
        ASSERT_TRUE(manager->setCurrentLevel(number));
    }
};

TEST_F(LevelDialogs, BackKeyClosesExactlyTheDialogsThatAllowItAndNoTapOutsideCloses) {
    playLevel(1);
    // The table holds factories instead of dialogs, so each dialog is created only when its turn
    // comes.
    const struct {
        const char* name;
        std::function<Popup*()> make;
        bool backCloses;
    } cases[] = {
        {"LevelStartDialog", [this] { auto* d = LevelStartDialog::create(); d->initWithLevel(&level); return d; }, true},
        {"LevelTargetDlg", [] { return LevelTargetDlg::create(); }, true},
        {"TeachDlg", [] { return TeachDlg::create(); }, true},
        {"HintWinStreakDlg", [] { return HintWinStreakDlg::create(); }, true},
        {"OutofMovesDialog", [this] { auto* d = OutofMovesDialog::create(); d->initWithLevel(&level); return d; }, false},
        {"StreakEndDialog", [] { return StreakEndDialog::create(); }, true},
        {"LevelRetryDialog", [this] { auto* d = LevelRetryDialog::create(); d->initWithLevel(&level); return d; }, true},
        {"FirstLevelSuccessDlg", [] { return FirstLevelSuccessDlg::create(); }, true},
        {"LevelSuccessDialog", [this] { auto* d = LevelSuccessDialog::create(); d->initWithLevel(&level); return d; }, true},
        {"SettingsDialog", [] { return SettingsDialog::create(); }, true},
    };
    for (const auto& c : cases) {
        Popup* dialog = c.make();
        ASSERT_NE(dialog, nullptr) << c.name;
        // The extra reference keeps the dialog alive after it closes, so that its close reason can
        // still be read. The release at the end of the loop balances it.
        dialog->retain();
        dialog->show(scene, 10);
        app->step(SHOW_FRAMES);
        EXPECT_EQ(dialog->isBackKeyEnabled(), c.backCloses) << c.name;
        app->tap(eng::Vec2(10, 10));
        app->step(CLOSE_FRAMES);
        // This has to be checked before the back key is pressed, or a close by the tap could not
        // be told from a close by the key.
        EXPECT_TRUE(isOpen(dialog)) << c.name << " closed on a tap outside";
        backKey();
        EXPECT_EQ(isOpen(dialog), !c.backCloses) << c.name;
        if (c.backCloses) {
            EXPECT_EQ(dialog->getCloseReason(), Popup::REASON_BACK_KEY) << c.name;
        }
        // Takes away the dialog that ignored the back key, so it does not lie over the next one.
        dialog->removeFromParent();
        dialog->release();
    }
}

TEST_F(LevelDialogs, OpenDialogsTakeTheTextsOfANewLanguage) {
    auto* start = LevelStartDialog::create();
    start->initWithLevel(&level);
    open(start);
    auto* offer = OutofMovesDialog::create();
    offer->initWithLevel(&level);
    open(offer);
    auto* retry = LevelRetryDialog::create();
    retry->initWithLevel(&level);
    open(retry);
    // The dialogs are already on screen and are not built again, so each must rewrite its own
    // texts, including those with a number in them, such as the title for level 7.
    ASSERT_TRUE(Localization::getInstance()->changeLanguage(1));
    EXPECT_EQ(text(start, "lbl_title"), "Niveau 7");
    EXPECT_EQ(text(start, "btn_play"), "Jouer");
    EXPECT_EQ(text(start, "lbl_target"), "Sauve tous les copains !");
    EXPECT_EQ(text(offer, "lbl_title"), "Plus de coups");
    EXPECT_EQ(text(offer, "lbl_moves"), "+5 coups");
    EXPECT_EQ(text(offer, "btn_continue"), "Continuer  9");
    EXPECT_EQ(text(retry, "lbl_title"), "Niveau 7");
    EXPECT_EQ(text(retry, "btn_restart"), "Réessayer");

    // A closed dialog is no longer told.
    start->removeFromParent();
    offer->removeFromParent();
    retry->removeFromParent();
    // By now the three dialogs have left the scene, so a listener left behind would be called on
    // an object that may be freed.
    EXPECT_TRUE(Localization::getInstance()->changeLanguage(0));
}

TEST_F(LevelDialogs, EveryLayoutHoldsEveryNodeItsDialogNames) {
    playLevel(1);
    // The capture starts before the first dialog is created, because missing nodes can be logged
    // while a dialog is being built.
    LogCapture log;
    auto* start = LevelStartDialog::create();
    start->initWithLevel(&level);
    // The handlers do nothing; setting them brings any node lookup made there under the log check
    // as well.
    start->setOnPlayListener([] {});
    auto* offer = OutofMovesDialog::create();
    offer->initWithLevel(&level);
    auto* streak = StreakEndDialog::create();
    streak->setOnReturnHandler([] {});
    streak->setOnQuitHandler([] {});
    auto* retry = LevelRetryDialog::create();
    retry->initWithLevel(&level);
    retry->setOnRetryListener([] {});
    auto* success = LevelSuccessDialog::create();
    success->initWithLevel(&level);
    success->setOnContinueListener([] {});
    auto* settings = SettingsDialog::create();
    settings->setOnQuitListener([] {});
    settings->setOnRestartListner([] {});
    for (Popup* dialog : std::initializer_list<Popup*>{start, offer, streak, retry, success, settings, LevelTargetDlg::create(),
                                                       TeachDlg::create(), HintWinStreakDlg::create(),
                                                       FirstLevelSuccessDlg::create()}) {
        ASSERT_NE(dialog, nullptr);
    }
    EXPECT_EQ(log.count("no node"), 0);
    // Repeats the captured lines as failures, so that a failing run names the missing nodes and
    // not just their number.
    for (const std::string& line : log.lines()) {
        if (line.find("no node") != std::string::npos) ADD_FAILURE() << line;
    }
}

TEST_F(LevelDialogs, ALayoutMissingItsNodesStillOpensAndLogsEachOnce) {
    env->writeDataFile("new/Scene/LevelSuccessDlg.csb", "{\"type\": \"Node\", \"name\": \"root\"}");
    // A layout cached earlier would hide the bare one just written. The purge at the end likewise
    // keeps the bare layout from later tests.
    eng::LayoutLoader::purgeCache();
    const int lives = data()->getEnergy();
    LogCapture log;
    auto* dialog = LevelSuccessDialog::create();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->initWithLevel(&level));
    open(dialog);
    EXPECT_EQ(log.count("new/Scene/LevelSuccessDlg.csb: no node btn_close"), 1);
    // A nested node is reported once under its full path, even though its parent is missing too.
    EXPECT_EQ(log.count("new/Scene/LevelSuccessDlg.csb: no node pro_node/lbl_piggycount"), 1);
    // Winning gives back one life, and that must not depend on the layout: 3 lives become 4 even
    // with no nodes to show them.
    EXPECT_EQ(data()->getEnergy(), lives + 1);
    backKey();
    EXPECT_FALSE(isOpen(dialog));
    eng::LayoutLoader::purgeCache();
}

TEST_F(LevelDialogs, StreakWarningButtonsRunTheirHandlersAndTheBackKeyNeither) {
    int returns = 0;
    int quits = 0;
    // Each round needs a new dialog, since a closed one may be freed. The counters are shared by
    // all three rounds, so the expected values add up: quits and returns are 1 and 0, then 1 and
    // 1, and still 1 and 1 after the back key.
    const auto make = [&] {
        StreakEndDialog* dialog = StreakEndDialog::create();
        dialog->setOnReturnHandler([&returns] { ++returns; });
        dialog->setOnQuitHandler([&quits] { ++quits; });
        return open(dialog);
    };
    StreakEndDialog* dialog = make();
    tap(dialog, "btn_close");
    app->step(CLOSE_FRAMES);
    EXPECT_FALSE(isOpen(dialog));
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(returns, 0);

    dialog = make();
    tap(dialog, "btn_return");
    // The second tap comes 10 frames after the first, while the dialog is still closing, and must
    // not run the handler again.
    tap(dialog, "btn_return");
    app->step(CLOSE_FRAMES);
    EXPECT_FALSE(isOpen(dialog));
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(returns, 1);

    dialog = make();
    backKey();
    EXPECT_FALSE(isOpen(dialog));
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(returns, 1);
}

TEST_F(LevelDialogs, RetryShowsTheGoalOfTheModeAndRetries) {
    const struct {
        LevelMode mode;
        int picture;  // -1: none
    } cases[] = {{LevelMode::None, -1}, {LevelMode::RescueBirds, 0}, {LevelMode::RescueTopBirds, 1},
                 {LevelMode::DefeatChomper, 2}, {LevelMode::BeatWeasel, 3}};
    for (const auto& c : cases) {
        level.mode = c.mode;
        auto* dialog = LevelRetryDialog::create();
        dialog->initWithLevel(&level);
        open(dialog);
        // At most one picture may be visible. RescueTopBirds has picture 1, so 0, 2 and 3 must be
        // hidden; for None the -1 matches no index and all four must be.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(shown(dialog, "target_img_" + std::to_string(i)), i == c.picture) << static_cast<int>(c.mode);
        }
        dialog->removeFromParent();
    }

    level.levelNumber = 12;
    int retries = 0;
    auto* dialog = LevelRetryDialog::create();
    dialog->initWithLevel(&level);
    dialog->setOnRetryListener([&retries] { ++retries; });
    open(dialog);
    EXPECT_EQ(text(dialog, "lbl_title"), "Level 12");
    // The loop above has already opened five retry dialogs, so only the latest recorded call
    // belongs to this one.
    EXPECT_EQ(host->callsOf("setCurrentDialog").back().argument, "level_retry");
    tap(dialog, "btn_restart");
    app->step(CLOSE_FRAMES);
    EXPECT_EQ(retries, 1);
    EXPECT_FALSE(isOpen(dialog));
    // Comparing the whole list also proves that the restart tap was the only click played in this
    // test.
    EXPECT_EQ(clickVolumes(), std::vector<float>{0.3f});
}

TEST_F(LevelDialogs, RetryAsksForAnInterstitialAfterLevel10Only) {
    // The two levels sit on either side of the limit: 10 must ask for nothing and 11 once, which
    // makes one call in all. The dialogs are never shown, so the request does not wait for show().
    for (int number : {10, 11}) {
        level.levelNumber = number;
        auto* dialog = LevelRetryDialog::create();
        dialog->initWithLevel(&level);
    }
    const auto ads = host->callsOf("delayShowInterstitial");
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_EQ(ads[0].argument, "0.8,1");
}

TEST_F(LevelDialogs, FirstWinOfTheDayGives500Coins) {
    const int coins = data()->getCoin();
    FirstLevelSuccessDlg* dialog = open(FirstLevelSuccessDlg::create());
    tap(dialog, "btn_get");
    // A second tap during the close must not pay again: 1000 coins become 1500, not 2000.
    tap(dialog, "btn_get");
    app->step(CLOSE_FRAMES);
    EXPECT_EQ(data()->getCoin(), coins + 500);
    EXPECT_FALSE(isOpen(dialog));
}

TEST_F(LevelDialogs, GoalBannerNamesTheGoalAndClosesAfter1Point3Seconds) {
    playLevel(1);
    LevelTargetDlg* dialog = LevelTargetDlg::create();
    // Shown directly instead of through open(), whose 40 frames would already count towards the
    // banner's time.
    dialog->show(scene, 10);
    EXPECT_EQ(text(dialog, "lbl_target"), "Save the buddy");
    app->step(75);  // 1.25 s
    EXPECT_TRUE(isOpen(dialog));
    // Five more frames make 80, just past the 78 that 1.3 s takes at 60 a second; the rest lets
    // the closing move end.
    app->step(5 + CLOSE_FRAMES);
    EXPECT_FALSE(isOpen(dialog));
}

TEST_F(LevelDialogs, TutorialLoopsTheLessonOfTheLevel) {
    const struct {
        int level;
        const char* animation;
    } cases[] = {{1, "3xiao"}, {2, "huanqiu"}, {3, "combo"}, {4, "fanshe"}, {5, ""}, {6, "huojian"},
                 {10, "huangshulang"}, {15, "caiqiu"}, {22, "shirenhua"}, {30, "caiseshua"}, {31, ""}};
    // animationForLevel returns a C string, so the characters are compared; == would compare
    // addresses.
    for (const auto& c : cases) EXPECT_STREQ(TeachDlg::animationForLevel(c.level), c.animation) << c.level;

    // With level 3 current, the dialog has to pick the lesson by itself: a single skeleton under
    // the holder, playing "combo" on track 0.
    playLevel(3);
    TeachDlg* dialog = open(TeachDlg::create());
    eng::Node* holder = at(dialog, "spine");
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    auto* skeleton = dynamic_cast<eng::SkeletonAnimation*>(holder->getChildren().front());
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->getCurrentAnimationName(0), "combo");
    tap(dialog, "btn_close");
    app->step(CLOSE_FRAMES);
    EXPECT_FALSE(isOpen(dialog));
}

TEST_F(LevelDialogs, WinStreakHintShowsTheBonusOfTheStreak) {
    playLevel(1);
    // The bar shows the bonus as a share of the largest one, 5 moves: +3 is 60 percent, +4 is 80
    // and +5 is 100. The first win is worth three moves, the next two one more each.
    const struct {
        int streak;
        float percent;
        const char* bonus;
    } cases[] = {{0, 0, "+0"}, {1, 60, "+3"}, {2, 80, "+4"}, {3, 100, "+5"}};
    for (const auto& c : cases) {
        // The streak is set before the dialog is created, so the texts and the bar are built from
        // it.
        data()->setCurWinStreak(c.streak);
        HintWinStreakDlg* dialog = open(HintWinStreakDlg::create());
        EXPECT_EQ(text(dialog, "lbl_count"), "12") << c.streak;
        EXPECT_EQ(text(dialog, "slider/lbl_count"), c.bonus) << c.streak;
        auto* bar = dynamic_cast<eng::ui::LoadingBar*>(at(dialog, "slider/pro_node/pro_bar"));
        ASSERT_NE(bar, nullptr);
        EXPECT_FLOAT_EQ(bar->getPercent(), c.percent) << c.streak;
        // The hint stays for 78 frames, or 1.3 s, counted from show(). open() has used 40 of them,
        // so 38 remain, plus 30 for the closing move.
        app->step(78 - SHOW_FRAMES + CLOSE_FRAMES);
        EXPECT_FALSE(isOpen(dialog)) << c.streak;
    }
}

}  // namespace
