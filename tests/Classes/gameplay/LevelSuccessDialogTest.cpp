/*
 * Opens the level-won dialog on a prepared level and checks its labels, its buttons, the calls it
 * makes to the host app and the payment into the piggy bank. Each test goes through openSuccess()
 * or builds the dialog itself, taps a way out, then steps frames so that flights, pauses and
 * closing can play out. The bank starts at 10 and the reward adds 5, so 15 means paid once and 20
 * would mean paid twice. Opening the dialog leaves the bank alone; the payment belongs to leaving
 * it.
 */
#include "Classes/gameplay/LevelDialogFixture.h"
#include "data/AchievementManager.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/LoadingBar.h"
#include "gameplay/LevelSuccessDialog.h"

namespace {

class LevelSuccessDialogTest : public LevelDialogFixture {
protected:
    void SetUp() override {
        LevelDialogFixture::SetUp();
        level.score = 4321;
        level.starRewards[0] = 10;
        level.starRewards[1] = 20;
        level.starRewards[2] = 30;
        setPiggy(10);
    }
    void TearDown() override {
        // The quests loaded by one test must not light the quest mark in the next, so the manager
        // goes before the base fixture is taken down.
        AchievementManager::destroyInstance();
        LevelDialogFixture::TearDown();
    }
    // Any decrease empties the bank.
    void setPiggy(int count) {
        data()->plusCurrentPiggyCount(-1);
        data()->plusCurrentPiggyCount(count);
    }
    LevelSuccessDialog* openSuccess() {
        auto* dialog = LevelSuccessDialog::create();
        EXPECT_TRUE(dialog->initWithLevel(&level));
        // As the level flow does: the continue closes the dialog.
        dialog->setOnContinueListener([this, dialog] {
            ++continues;
            dialog->close();
        });
        return open(dialog);
    }

    int continues = 0;
};

TEST_F(LevelSuccessDialogTest, ShowsScoreRewardPiggyBankAndGivesALife) {
    data()->onLevelPass(7, 4321, 2);
    // Read after onLevelPass(), so the one life gained below can only come from opening the
    // dialog.
    const int lives = data()->getEnergy();
    LevelSuccessDialog* dialog = openSuccess();
    EXPECT_EQ(text(dialog, "lbl_title"), "Level 7");
    EXPECT_EQ(text(dialog, "lbl_score"), "4321");
    EXPECT_EQ(text(dialog, "lbl_reward_num"), "30");
    EXPECT_EQ(text(dialog, "lbl_reward_piggycount"), "5");
    EXPECT_EQ(text(dialog, "pro_node/lbl_piggycount"), "10");
    // The bar is measured against a full bank of 55, so 10 jewels give about 18.18 percent.
    EXPECT_NEAR(dynamic_cast<eng::ui::LoadingBar*>(at(dialog, "pro_node/pro_bar"))->getPercent(), 10.0f / 55 * 100, 0.01);
    EXPECT_EQ(data()->getEnergy(), lives + 1);
    EXPECT_TRUE(shown(dialog, "btn_thumb"));
    EXPECT_TRUE(shown(dialog, "btn_restart"));
    EXPECT_FALSE(shown(dialog, "img_quest"));
    EXPECT_EQ(host->callsOf("delayShowInterstitial").back().argument, "1,1");
    // The reward of 5 is already on the label but not yet in the bank.
    EXPECT_EQ(data()->getCurrentPiggyCount(), 10);

    tap(dialog, "btn_thumb");
    EXPECT_EQ(host->callsOf("rateApp").size(), 1u);
    EXPECT_TRUE(clickVolumes().empty());
}

TEST_F(LevelSuccessDialogTest, ChallengeLevelHasNeitherRatingNorRestart) {
    level.isChallenge = true;
    // Level 3 lies within the range where an ordinary level gets no interstitial, yet the
    // challenge still expects one call.
    level.levelNumber = 3;
    LevelSuccessDialog* dialog = openSuccess();
    EXPECT_FALSE(shown(dialog, "btn_thumb"));
    EXPECT_FALSE(shown(dialog, "btn_restart"));
    EXPECT_EQ(host->callsOf("delayShowInterstitial").size(), 1u);
}

TEST_F(LevelSuccessDialogTest, NoInterstitialUpToLevel5) {
    level.levelNumber = 5;
    openSuccess();
    EXPECT_TRUE(host->callsOf("delayShowInterstitial").empty());
}

TEST_F(LevelSuccessDialogTest, FullPiggyBarStopsAt100) {
    setPiggy(55);
    // The reference keeps the dialog alive after closing takes it out of the scene, since its bar
    // is read afterwards.
    eng::RefPtr<LevelSuccessDialog> dialog(openSuccess());
    tap(dialog.get(), "btn_close");
    app->step(CLOSE_FRAMES);
    // The bank is full at 55, so the reward of 5 is not added on top and the bar stays at 100
    // percent.
    EXPECT_EQ(data()->getCurrentPiggyCount(), 55);
    EXPECT_FLOAT_EQ(dynamic_cast<eng::ui::LoadingBar*>(at(dialog.get(), "pro_node/pro_bar"))->getPercent(), 100.0f);
}

TEST_F(LevelSuccessDialogTest, EveryWayOutPaysThePiggyBankExactlyOnce) {
    const struct {
        const char* way;
        const char* button;  // tapped twice; null: the back key
    } cases[] = {{"close", "btn_close"}, {"restart", "btn_restart"}, {"continue", "btn_continue"}, {"back key", nullptr}};
    for (const auto& c : cases) {
        setPiggy(10);
        continues = 0;
        LevelSuccessDialog* dialog = openSuccess();
        // The dialog closes itself during the steps below, so this reference keeps its labels and
        // paid flag readable; release() at the end of the pass balances it.
        dialog->retain();
        if (c.button) {
            tap(dialog, c.button);
            // The second tap lands while the first is still being carried out. A second payment
            // would leave 20 in the bank, and a second continue would raise the counter to 2.
            tap(dialog, c.button);
        } else {
            backKey();
        }
        app->step(150);  // the jewels have flown, the pause passed, the dialog closed
        EXPECT_EQ(data()->getCurrentPiggyCount(), 15) << c.way;
        EXPECT_TRUE(dialog->isPiggyPaid()) << c.way;
        EXPECT_EQ(text(dialog, "pro_node/lbl_piggycount"), "15") << c.way;
        EXPECT_EQ(continues, std::string(c.way) == "continue" ? 1 : 0) << c.way;
        dialog->removeFromParent();
        dialog->release();
    }
}

TEST_F(LevelSuccessDialogTest, ContinueWaitsOneSecondAfterTheJewelsSetOff) {
    LevelSuccessDialog* dialog = openSuccess();
    tap(dialog, "btn_continue");
    // Counts the voices of this sound at full volume only, so the same file at another volume is
    // left out.
    const auto diaoluo = [this] {
        int plays = 0;
        for (const auto& [id, voice] : audio->voices()) {
            if (voice.file == "sounds/diaoluo.ogg" && voice.volume == 1.0f) ++plays;
        }
        return plays;
    };
    EXPECT_EQ(diaoluo(), 1);
    // The continue must still be pending after 45 frames and have run after 60, which brackets the
    // one-second wait.
    app->step(45);
    EXPECT_EQ(continues, 0);
    app->step(15);
    EXPECT_EQ(continues, 1);
}

TEST_F(LevelSuccessDialogTest, ThreeJewelsFlyToTheBankAndTheLastOnePaysIt) {
    auto* dialog = LevelSuccessDialog::create();
    dialog->initWithLevel(&level);
    // Unlike the listener in openSuccess(), this one does not close the dialog, so the dialog is
    // still open for the checks after the continue.
    dialog->setOnContinueListener([this] { ++continues; });
    open(dialog);
    tap(dialog, "btn_continue");
    // Scans the direct children afresh on each call, so the result holds just the jewels in the
    // scene at that moment: three after the tap, none after landing.
    const auto jewels = [dialog] {
        std::vector<eng::SkeletonAnimation*> found;
        for (eng::Node* child : dialog->getChildren()) {
            if (auto* jewel = dynamic_cast<eng::SkeletonAnimation*>(child)) found.push_back(jewel);
        }
        return found;
    };
    ASSERT_EQ(jewels().size(), 3u);
    for (eng::SkeletonAnimation* jewel : jewels()) {
        EXPECT_EQ(jewel->getLocalZOrder(), 100);
        EXPECT_EQ(jewel->getCurrentAnimationName(0), "zuan1");
    }
    // With the jewels still in flight nothing is paid; the 5 arrive with the landing.
    EXPECT_EQ(data()->getCurrentPiggyCount(), 10);
    app->step(120);
    EXPECT_EQ(continues, 1);
    EXPECT_TRUE(isOpen(dialog));
    EXPECT_TRUE(jewels().empty());
    EXPECT_EQ(data()->getCurrentPiggyCount(), 15);
    EXPECT_EQ(text(dialog, "pro_node/lbl_piggycount"), "15");
}

TEST_F(LevelSuccessDialogTest, QuestMarkShowsWhenAQuestIsDone) {
    settings()->setStringForKey("quest1", "3,20,5,1,1");
    settings()->setStringForKey("quest2", "2,18,18,3,300");
    settings()->setStringForKey("quest3", "7,10,4,0,2");
    // The quests have to be in the settings before load(), and loaded before the dialog opens.
    AchievementManager::getInstance()->load();
    EXPECT_TRUE(shown(openSuccess(), "img_quest"));
}

}  // namespace
