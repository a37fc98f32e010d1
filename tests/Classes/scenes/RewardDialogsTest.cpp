/*
 * Checks the dialogs that announce or pay out rewards: what they display, what they add to the
 * player's data, and when they close. Most tests fill a dialog through its init method, show it
 * and read its nodes by path. Two kinds of time are in play: app->step runs frames, 60 to the
 * second, while GameClock is set and advanced separately. Some tests call only the init method or
 * the static grant(), because layout and payment can be checked without showing anything.
 */
#include <gtest/gtest.h>
#include "Classes/scenes/ShopFixture.h"
#include "core/BoosterType.h"
#include "engine/events/KeyCode.h"
#include "engine/render/Texture2D.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "level/RewardItem.h"
#include "scenes/FoxBoxShowInsideDlg.h"
#include "scenes/FoxGiftHintDlg.h"
#include "scenes/GetRewardDialog.h"
#include "scenes/OpenRewardDialog.h"
#include "scenes/WinStreakDialog.h"

namespace {

class RewardDialogsTest : public ShopFixture {
protected:
    // The kind selects the reward and gives amount its unit: in the tests below 0 and 1 are
    // boosters, 3 is coins and 4 is minutes of unlimited lives.
    static RewardItem item(int kind, int amount) {
        RewardItem entry;
        entry.kind = kind;
        entry.amount = amount;
        return entry;
    }
    // A node that is not found counts as not visible, so EXPECT_FALSE(visible(...)) also holds for
    // a path that leads nowhere.
    static bool visible(eng::Node* root, const std::string& path) {
        eng::Node* node = at(root, path);
        return node && node->isVisible();
    }
    // The image file shown, as the name the game asked for (the end of the resolved path).
    static std::string imageOf(eng::Node* root, const std::string& path, const std::string& file) {
        auto* image = dynamic_cast<eng::ui::ImageView*>(at(root, path));
        if (!image || !image->getFrame() || !image->getFrame()->getTexture()) return "<no image>";
        // Gives back file itself on a match and the full path otherwise, so a failed EXPECT_EQ
        // prints the image that was really shown. The length test comes first because full.size()
        // - file.size() is unsigned and would wrap for a shorter path.
        const std::string& full = image->getFrame()->getTexture()->getPath();
        return full.size() >= file.size() && full.compare(full.size() - file.size(), file.size(), file) == 0 ? file : full;
    }
    void stepSeconds(int seconds) { app->step(seconds * 60); }
};

}  // namespace

TEST_F(RewardDialogsTest, TheGiftNoticeShowsTheGiftAndClosesItselfAfterASecondAndAHalf) {
    GetRewardDialog* notice = GetRewardDialog::create();
    ASSERT_TRUE(notice->initWithCount(300, true));
    notice->setImgIcon("new/images/heart.png");
    open(notice);
    eng::Node* root = notice->getRoot();
    EXPECT_EQ(textOf(root, "dlg/lbl_cost"), "300");
    EXPECT_EQ(imageOf(root, "dlg/img_coin", "new/images/heart.png"), "new/images/heart.png");
    EXPECT_FALSE(visible(root, "dlg/par"));
    EXPECT_FALSE(visible(root, "dlg/btn_get"));
    EXPECT_FALSE(visible(root, "dlg/lbl_pack1_0"));

    // 1.8 s is 108 frames, counted from the show; open() has already used kShowFrames of them, and
    // 6 are held back to stop just short of the end.
    app->step(108 - kShowFrames - 6);  // just before 1.8 s
    EXPECT_EQ(shown<GetRewardDialog>(), notice);
    app->step(6 + 30);                 // 1.8 s, then the close
    EXPECT_EQ(shown<GetRewardDialog>(), nullptr);
    EXPECT_EQ(data()->getCoin(), 0);   // a notice grants nothing
}

TEST_F(RewardDialogsTest, AFoxGiftOfThreeEntriesShowsThemAndClaimsExactlyThoseAmounts) {
    // The counts expected after the claim, 5 and 4, are the gifts of 2 and 1 on top of 3 of each
    // booster held beforehand.
    data()->setBoosterEnabled(BoosterType::Missile);
    data()->setBoosterEnabled(BoosterType::RainbowBall);
    const RewardItem items[] = {item(0, 2), item(1, 1), item(3, 800)};
    OpenRewardDialog* box = OpenRewardDialog::create();
    ASSERT_TRUE(box->initWithRewards(3, items));
    open(box);
    eng::Node* root = box->getRoot();
    EXPECT_EQ(root->getName(), "dlg");
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(visible(root, DialogKit::format("gift%d", i))) << i;
    EXPECT_FALSE(visible(root, "gift4"));
    EXPECT_FALSE(visible(root, "gift5"));
    EXPECT_EQ(imageOf(root, "gift1/img", "new/img/daoju_huojian2.png"), "new/img/daoju_huojian2.png");
    EXPECT_EQ(imageOf(root, "gift2/img", "new/img/daoju_caiqiu.png"), "new/img/daoju_caiqiu.png");
    EXPECT_EQ(imageOf(root, "gift3/img", "new/images/jinb_1.png"), "new/images/jinb_1.png");
    EXPECT_EQ(textOf(root, "gift1/count"), "2");
    EXPECT_EQ(textOf(root, "gift3/count"), "800");

    app->pressKey(eng::KeyCode::Back);
    app->step(30);
    EXPECT_EQ(shown<OpenRewardDialog>(), box);  // the back key does not close it

    tapNode(at(root, "btn_claim"));
    // A second claim while the box is closing; the amounts below would come out doubled if it paid
    // again.
    box->onClaim();
    app->step(30);
    EXPECT_EQ(data()->getBoosterCount(BoosterType::Missile), 5);
    EXPECT_EQ(data()->getBoosterCount(BoosterType::RainbowBall), 4);
    EXPECT_EQ(data()->getBoosterCount(BoosterType::PickColor), 0);
    EXPECT_EQ(data()->getCoin(), 800);
    EXPECT_EQ(shown<OpenRewardDialog>(), nullptr);
}

// The layouts place five slots 120 apart around x 360; a box of 1 or 3 gifts (what the
// fox fills) sits in the middle of the dialog instead of at its left.
TEST_F(RewardDialogsTest, FewerGiftsThanSlotsStayCentred) {
    // Each case uses the first count entries of this array, so one array serves all four box
    // sizes.
    const RewardItem items[] = {item(0, 1), item(1, 1), item(2, 1), item(3, 50), item(3, 60)};
    const struct {
        int count;
        float firstX;
    } cases[] = {{1, 360}, {2, 300}, {3, 240}, {5, 120}};
    // The first gift sits at 360 - 60 * (count - 1), half a slot further left for each extra gift:
    // 3 gifts start at 240 and end at 480, evenly around 360. The boxes are never shown, so the
    // positions have to be final once initWithRewards returns.
    for (const auto& c : cases) {
        OpenRewardDialog* open = OpenRewardDialog::create();
        ASSERT_TRUE(open->initWithRewards(c.count, items));
        FoxBoxShowInsideDlg* inside = FoxBoxShowInsideDlg::create();
        ASSERT_TRUE(inside->initWithRewards(c.count, items));
        for (eng::Node* root : {open->getRoot(), inside->getRoot()}) {
            for (int i = 0; i < c.count; ++i) {
                EXPECT_FLOAT_EQ(at(root, DialogKit::format("gift%d", i + 1))->getPositionX(), c.firstX + 120 * i)
                    << c.count << " gifts, gift " << i + 1;
            }
        }
    }
}

TEST_F(RewardDialogsTest, MinutesOfUnlimitedLivesCountFromNowOrFromTheirEnd) {
    OpenRewardDialog::grant(item(4, 30));
    EXPECT_TRUE(data()->isUnlimitedEnergy());
    // With no period running, 30 minutes count from now: 30 * 60 = 1800 s.
    EXPECT_EQ(data()->getLastEnergyTime(), GameClock::now() + 1800);
    OpenRewardDialog::grant(item(4, 10));
    // A running period is extended from its end, not restarted: 1800 + 10 * 60 = 2400 s.
    EXPECT_EQ(data()->getLastEnergyTime(), GameClock::now() + 2400);
    OpenRewardDialog::grant(item(7, 10));  // an unknown kind grants nothing
    EXPECT_EQ(data()->getLastEnergyTime(), GameClock::now() + 2400);
    EXPECT_EQ(data()->getCoin(), 0);
}

TEST_F(RewardDialogsTest, TheFoxGiftContentsBeforeTheLevelGrantNothing) {
    const RewardItem items[] = {item(2, 1), item(4, 15)};
    FoxBoxShowInsideDlg* box = FoxBoxShowInsideDlg::create();
    ASSERT_TRUE(box->initWithRewards(2, items));
    open(box);
    eng::Node* root = box->getRoot();
    EXPECT_TRUE(visible(root, "gift2"));
    EXPECT_FALSE(visible(root, "gift3"));
    EXPECT_EQ(imageOf(root, "gift1/img", "new/img/daoju_shuazi1.png"), "new/img/daoju_shuazi1.png");
    EXPECT_EQ(imageOf(root, "gift2/img", "new/images/dawuxian.png"), "new/images/dawuxian.png");
    // For unlimited lives the minutes are read from the label node, while the box above shows
    // booster and coin amounts in count.
    EXPECT_EQ(textOf(root, "gift2/label"), "15");
    tapNode(at(root, "btn_return"));
    app->step(30);
    EXPECT_EQ(shown<FoxBoxShowInsideDlg>(), nullptr);
    // Closing must leave the data as it was, since this box only previews the gift.
    EXPECT_FALSE(data()->isUnlimitedEnergy());
    EXPECT_EQ(data()->getBoosterCount(BoosterType::PickColor), 0);
}

TEST_F(RewardDialogsTest, TheFoxGiftHintRefreshesItsTimeOnceASecond) {
    // Thursday 22:59:50: the fox gift period ends at midnight.
    GameClock::setFake(dayAt(4, 22) + 59 * 60 + 50);
    FoxGiftHintDlg* hint = open(FoxGiftHintDlg::create());
    eng::Node* root = hint->getRoot();
    // From 22:59:50 to midnight is one hour and ten seconds.
    EXPECT_EQ(textOf(root, "lbl_time"), "01:00:10");
    GameClock::advance(2);
    // Together with the frames spent in open() this makes 90, half a second past the first refresh
    // at 60, so the two seconds added to the clock show up.
    app->step(60 - kShowFrames + 30);
    EXPECT_EQ(textOf(root, "lbl_time"), "01:00:08");
    GameClock::advance(1);
    app->step(20);  // within the second: no refresh
    EXPECT_EQ(textOf(root, "lbl_time"), "01:00:08");
    // Reaches frame 150 and so passes the second refresh at 120; the 20 frames before ended at
    // 110.
    app->step(40);
    EXPECT_EQ(textOf(root, "lbl_time"), "01:00:07");
    tapNode(at(root, "btn_ok"));
    app->step(30);
    EXPECT_EQ(shown<FoxGiftHintDlg>(), nullptr);
}

TEST_F(RewardDialogsTest, TheWinStreakNoticeWithSixtyFiveSecondsLeftClosesAfterThem) {
    // Tuesday 23:58:55: the streak period ends at midnight.
    GameClock::setFake(dayAt(2, 23) + 58 * 60 + 55);
    data()->setCurWinStreak(2);
    WinStreakDialog* notice = WinStreakDialog::create();
    ASSERT_TRUE(notice->initWithScene(nullptr));
    // Without this extra reference the text could not be read once the notice has closed;
    // release() at the end gives it back.
    notice->retain();  // read after it has closed itself
    eng::Node* root = notice->getRoot();
    EXPECT_EQ(textOf(root, "txt_time"), "01:05");
    // A streak of 2 earns +4, and each bonus point fills 20 percent of the bar: 4 * 20 = 80.
    EXPECT_FLOAT_EQ(dynamic_cast<eng::ui::LoadingBar*>(at(root, "slider/pro_node/pro_bar"))->getPercent(), 80.0f);
    EXPECT_EQ(textOf(root, "slider/lbl_count"), "+4");
    notice->show(scene, 10);

    // GameClock is not advanced here, so the countdown runs on frames alone. show() is called
    // without any frames after it, so the count starts at 0: 64.5 s leave 00:01 on display.
    app->step(64 * 60 + 30);
    EXPECT_EQ(textOf(root, "txt_time"), "00:01");
    EXPECT_EQ(shown<WinStreakDialog>(), notice);
    app->step(30 + 30);  // the 65th second, then the close
    EXPECT_EQ(textOf(root, "txt_time"), "00:00");
    EXPECT_EQ(shown<WinStreakDialog>(), nullptr);
    notice->release();
}

TEST_F(RewardDialogsTest, TheWinStreakBarFollowsTheStreak) {
    struct Case {
        int streak;
        float percent;
        const char* bonus;
    };
    // The bonus is the streak plus 2, capped at 5, and 0 without a streak: 1 gives +3 and 60
    // percent, while 3 and 7 both give +5 and a full bar.
    const Case cases[] = {{0, 0.0f, "+0"}, {1, 60.0f, "+3"}, {3, 100.0f, "+5"}, {7, 100.0f, "+5"}};
    GameClock::setFake(dayAt(1, 10));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.streak);
        // The streak is written straight to the settings before the notice is created, because
        // init reads it to fill the bar.
        settings()->setIntegerForKey("wincount", c.streak);
        WinStreakDialog* notice = WinStreakDialog::create();
        ASSERT_TRUE(notice->initWithScene(nullptr));
        eng::Node* root = notice->getRoot();
        EXPECT_FLOAT_EQ(dynamic_cast<eng::ui::LoadingBar*>(at(root, "slider/pro_node/pro_bar"))->getPercent(), c.percent);
        EXPECT_EQ(textOf(root, "slider/lbl_count"), c.bonus);
        // Monday 10:00: 14 hours to midnight and the Tuesday.
        EXPECT_EQ(textOf(root, "txt_time"), "38:00:00");
    }
}
