/*
 * Opens the level start dialog on the fixture's level and checks how coins, ticked items and the
 * rewarded video act on one another. A tap on an item takes its price and sets its flag in
 * level.startItems; a second tap or closing without playing returns the price, while playing keeps
 * both purchase and flag. A video report grants one item for free, paying back its price if it was
 * already bought. Dialog and tests share the same level object, so its flags can be read after the
 * dialog has gone.
 */
#include "Classes/gameplay/LevelDialogFixture.h"
#include "core/LevelItem.h"
#include "gameplay/LevelStartDialog.h"
#include "scenes/CoinShopDialog.h"

namespace {

class LevelStartDialogTest : public LevelDialogFixture {
protected:
    // initWithLevel is checked with EXPECT because this helper returns a value, which the ASSERT
    // macros don't allow. The listener counts the plays, so a test can tell playing from closing.
    LevelStartDialog* openStart() {
        auto* dialog = LevelStartDialog::create();
        EXPECT_TRUE(dialog->initWithLevel(&level));
        dialog->setOnPlayListener([this] { ++plays; });
        return open(dialog);
    }
    void close(LevelStartDialog* dialog) {
        tap(dialog, "btn_close");
        // The frames let the closing run to its end, so coins and flags are read in their final
        // state.
        app->step(CLOSE_FRAMES);
    }
    // The video of placement 4 as the host reports it, from its own thread's point of view.
    void finishVideo() {
        // The report is followed by one step so that the running app can act on it. It doesn't
        // need item4 to be tapped first, and several tests rely on that.
        VumoBridge::rewardedVideoOnRedward(4);
        app->step();
    }

    int plays = 0;
};

TEST_F(LevelStartDialogTest, ShowsTheLevelItsGoalAndTheStarsEarned) {
    // Passing level 7 with two stars beforehand is what lights the first two stars and leaves the
    // third dark.
    data()->onLevelPass(7, 5000, 2);
    LevelStartDialog* dialog = openStart();
    EXPECT_EQ(text(dialog, "lbl_title"), "      Level    7");
    EXPECT_EQ(text(dialog, "lbl_bubble_count"), "X 12 =>");
    EXPECT_TRUE(shown(dialog, "star1_1"));
    EXPECT_TRUE(shown(dialog, "star2_1"));
    EXPECT_FALSE(shown(dialog, "star3_1"));
    EXPECT_FALSE(shown(dialog, "lbl_streak"));
    EXPECT_EQ(host->callsOf("setCurrentDialog").back().argument, "level_start");
    EXPECT_EQ(LevelStartDialog::_instance, dialog);
}

TEST_F(LevelStartDialogTest, BoughtItemIsRefundedWhenClosedAndKeptWhenPlayed) {
    // Adding the difference sets the purse to exactly 5000 whatever the start value, so the sums
    // below are fixed: 5000 - 2000 = 3000 after item2.
    data()->plusCoin(5000 - data()->getCoin());
    LevelStartDialog* dialog = openStart();
    tap(dialog, "item2");
    EXPECT_EQ(data()->getCoin(), 3000);
    EXPECT_TRUE(shown(dialog, "item2/image"));
    EXPECT_TRUE(level.startItems[1]);
    close(dialog);
    EXPECT_FALSE(isOpen(dialog));
    EXPECT_EQ(data()->getCoin(), 5000);
    EXPECT_FALSE(level.startItems[1]);

    dialog = openStart();
    // The second round starts from the refunded 5000, so 3000 at its end means that the item was
    // paid for once and not returned on play.
    tap(dialog, "item2");
    tap(dialog, "btn_play");
    app->step(CLOSE_FRAMES);
    EXPECT_EQ(plays, 1);
    EXPECT_FALSE(isOpen(dialog));
    EXPECT_EQ(data()->getCoin(), 3000);
    EXPECT_TRUE(level.startItems[1]);
}

TEST_F(LevelStartDialogTest, PressingATickedItemGivesItsPriceBack) {
    const struct {
        const char* button;
        int item;
        int price;
    } cases[] = {{"item1", 0, 1000}, {"item2", 1, 2000}, {"item3", 2, 1500}};
    data()->plusCoin(5000 - data()->getCoin());
    LevelStartDialog* dialog = openStart();
    // Each item is bought and given back before the next, so every round starts at 5000: item3
    // goes to 3500 and back.
    for (const auto& c : cases) {
        tap(dialog, c.button);
        EXPECT_EQ(data()->getCoin(), 5000 - c.price) << c.button;
        EXPECT_TRUE(level.startItems[c.item]) << c.button;
        tap(dialog, c.button);
        EXPECT_EQ(data()->getCoin(), 5000) << c.button;
        EXPECT_FALSE(shown(dialog, std::string(c.button) + "/image")) << c.button;
        EXPECT_FALSE(level.startItems[c.item]) << c.button;
    }
}

TEST_F(LevelStartDialogTest, TooFewCoinsOpensTheCoinShopOverTheDialog) {
    // 999 is one coin short of item1's price of 1000, the closest amount that must be refused.
    data()->plusCoin(999 - data()->getCoin());
    LevelStartDialog* dialog = openStart();
    tap(dialog, "item1");
    EXPECT_EQ(data()->getCoin(), 999);
    EXPECT_FALSE(level.startItems[0]);
    EXPECT_FALSE(shown(dialog, "item1/image"));
    CoinShopDialog* shop = nullptr;
    // The shop is looked for among the dialog's own children: it opens on top of the dialog, which
    // stays there beneath it.
    for (eng::Node* child : dialog->getChildren()) {
        if (auto* found = dynamic_cast<CoinShopDialog*>(child)) shop = found;
    }
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getLocalZOrder(), 10);

    // Exactly the price is enough.
    data()->plusCoin(1);
    // The shop is closed first so that the next tap reaches the item below it. With 1000 coins the
    // purchase then leaves exactly 0.
    shop->close();
    app->step(CLOSE_FRAMES);
    tap(dialog, "item1");
    EXPECT_EQ(data()->getCoin(), 0);
    EXPECT_TRUE(level.startItems[0]);
}

TEST_F(LevelStartDialogTest, VideoItemRefundsTheBoughtItemItLandsOnAndIsNeverRefunded) {
    data()->plusCoin(5000 - data()->getCoin());
    LevelStartDialog* dialog = openStart();
    tap(dialog, "item1");
    tap(dialog, "item2");
    tap(dialog, "item3");
    // All three are bought: 5000 - 1000 - 2000 - 1500 = 500.
    EXPECT_EQ(data()->getCoin(), 500);
    tap(dialog, "item4");
    EXPECT_EQ(host->callsOf("showRewardVideoAds").back().argument, "4");

    finishVideo();
    EXPECT_FALSE(enabled(dialog, "item4"));
    EXPECT_FALSE(shown(dialog, "item4/image"));
    EXPECT_EQ(level.stats.itemUses[static_cast<int>(LevelItem::VideoItem)], 1);
    const int prices[] = {1000, 2000, 1500};
    // The test doesn't assume which item the video lands on. It finds it by its disabled button
    // and fails if a second one is disabled.
    int granted = -1;
    for (int i = 0; i < 3; ++i) {
        if (!enabled(dialog, "item" + std::to_string(i + 1))) {
            EXPECT_EQ(granted, -1) << "one item only";
            granted = i;
        }
    }
    ASSERT_NE(granted, -1);
    EXPECT_TRUE(shown(dialog, "item" + std::to_string(granted + 1) + "/image"));
    EXPECT_TRUE(level.startItems[granted]);
    // If item2 was granted, its 2000 come back at once for 2500 coins; closing then returns 1000 +
    // 1500, which makes 5000 and not 7000.
    EXPECT_EQ(data()->getCoin(), 500 + prices[granted]);

    // The two still bought come back; the free one gives nothing.
    close(dialog);
    EXPECT_EQ(data()->getCoin(), 5000);
    for (bool item : {level.startItems[0], level.startItems[1], level.startItems[2]}) EXPECT_FALSE(item);
}

TEST_F(LevelStartDialogTest, VideoItemOnNothingBoughtCostsNothingAndIsPlayed) {
    data()->plusCoin(5000 - data()->getCoin());
    LevelStartDialog* dialog = openStart();
    finishVideo();
    EXPECT_EQ(data()->getCoin(), 5000);
    // The flags add up as 0 or 1, so a sum of 1 means exactly one item was granted, whichever it
    // is.
    EXPECT_EQ(level.startItems[0] + level.startItems[1] + level.startItems[2], 1);
    tap(dialog, "btn_play");
    app->step(CLOSE_FRAMES);
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(data()->getCoin(), 5000);
    EXPECT_EQ(level.startItems[0] + level.startItems[1] + level.startItems[2], 1);
}

TEST_F(LevelStartDialogTest, ASecondVideoReportNeverPaysForAFreeItem) {
    data()->plusCoin(5000 - data()->getCoin());
    openStart();
    // Six reports are twice the number of items, so some come when a free item is already set.
    // Refunding such an item would lift the purse above 5000, though nothing was bought.
    for (int i = 0; i < 6; ++i) finishVideo();
    EXPECT_EQ(data()->getCoin(), 5000);
}

TEST_F(LevelStartDialogTest, WinStreakIsClearedOutsideItsPeriod) {
    data()->setCurWinStreak(2);
    // The streak is cleared while the dialog opens, so it can be removed straight away without a
    // close, making room for the second one.
    openStart()->removeFromParent();
    EXPECT_EQ(data()->getCurWinStreak(), 0);

    // Monday with a top level of 15: the period is on.
    for (int passed = 1; passed < 15; ++passed) data()->onLevelPass(passed, 100, 1);
    data()->setCurWinStreak(2);
    openStart();
    EXPECT_EQ(data()->getCurWinStreak(), 2);
}

TEST_F(LevelStartDialogTest, VideoForAClosedDialogDoesNothing) {
    data()->plusCoin(5000 - data()->getCoin());
    LevelStartDialog* dialog = openStart();
    close(dialog);
    app->step(2);
    EXPECT_EQ(LevelStartDialog::_instance, nullptr);
    // The report arrives with no dialog to receive it: no item may be set, no coin moved and no
    // use counted in the level's statistics.
    finishVideo();
    EXPECT_EQ(data()->getCoin(), 5000);
    EXPECT_EQ(level.startItems[0] + level.startItems[1] + level.startItems[2], 0);
    EXPECT_EQ(level.stats.itemUses[static_cast<int>(LevelItem::VideoItem)], 0);
}

TEST_F(LevelStartDialogTest, BackKeyRefundsLikeTheCloseButton) {
    data()->plusCoin(5000 - data()->getCoin());
    LevelStartDialog* dialog = openStart();
    tap(dialog, "item3");
    EXPECT_EQ(data()->getCoin(), 3500);
    // The back key must take the refunding way out: 3500 + 1500 = 5000, with the play listener not
    // called.
    backKey();
    EXPECT_FALSE(isOpen(dialog));
    EXPECT_EQ(data()->getCoin(), 5000);
    EXPECT_EQ(plays, 0);
}

}  // namespace
