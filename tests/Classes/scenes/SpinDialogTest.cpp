/*
 * Plays the prize wheel dialog without a screen through its three states: 0 is the free spin, 1 a
 * spin for a video and 2 a spin for 1000 coins. A test seeds rand so that a chosen segment comes
 * up, presses spin, steps through the turn, collects, and compares coins, boosters, unlimited
 * lives and the stored step. The free spin leads to state 1, five video spins to state 2 and five
 * coin spins back to 1. Restarts and a fake clock cover what has to survive between runs.
 */
#include <cstdlib>
#include <memory>
#include <string>
#include "Classes/data/GameDataFixture.h"
#include "cache/SoundManager.h"
#include "core/BoosterType.h"
#include "core/Math.h"
#include "data/DailyReset.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Scene.h"
#include "engine/layout/NodeSearch.h"
#include "engine/render/Texture2D.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "platform/BridgeRegistry.h"
#include "platform/VumoBridge.h"
#include "scenes/CoinShopDialog.h"
#include "scenes/SpinDialog.h"
#include "support/LogCapture.h"
#include "support/RecordingHost.h"
#include "ui/DialogKit.h"

namespace {

constexpr int kShowFrames = 40;    // the drop-in has landed
// At 60 frames a second 5.5 s is 330 frames, so 90 are left over for the prize to appear.
constexpr int kTurnFrames = 420;   // 5.5 s of turning and the prize's entrance
constexpr int kCloseFrames = 40;   // the 0.35 s leave and its removal

// One expected prize. For kinds 0 to 2 the number is also the BoosterType value, which the tests
// cast directly.
struct Prize {
    int kind;  // 0..2 boosters, 3 coins, 4 minutes of unlimited lives
    int amount;
};

// The wheel's tables, segment 0..7 for states 0, 1 and 2.
const Prize kPrizes[3][8] = {
    {{3, 300}, {4, 30}, {3, 100}, {4, 60}, {3, 500}, {4, 90}, {3, 100}, {3, 900}},
    {{3, 300}, {4, 30}, {3, 100}, {4, 60}, {3, 500}, {4, 90}, {3, 100}, {3, 800}},
    {{0, 1}, {1, 1}, {0, 2}, {4, 50}, {2, 1}, {4, 90}, {1, 2}, {2, 2}},
};
// Where each segment starts in the 0..99 draw of the weights 12, 8, 12, 10, 12, 15, 20, 11.
const int kDrawStart[9] = {0, 12, 20, 32, 42, 54, 69, 89, 100};

// A seed whose first rand() % 100 falls in segment `segment`.
unsigned seedForSegment(int segment) {
    // Tries seeds from 1 upwards until one fits. Segment 4 needs a draw from 42 to 53, and the
    // closing 100 in the table gives segment 7 the range 89 to 99. There is no upper limit, but
    // the narrowest range holds 8 of 100 values, so a match comes soon. The search uses up the
    // first draw, so a caller has to call srand again with the returned seed.
    for (unsigned seed = 1;; ++seed) {
        std::srand(seed);
        const int r = std::rand() % 100;
        if (r >= kDrawStart[segment] && r < kDrawStart[segment + 1]) return seed;
    }
}

class SpinDialogTest : public GameDataFixture {
protected:
    void SetUp() override {
        GameDataFixture::SetUp();
        auto recording = std::make_unique<RecordingHost>();
        // The bridge takes ownership in the next line. This plain pointer stays usable until
        // setHost(nullptr) in TearDown.
        host = recording.get();
        VumoBridge::setHost(std::move(recording));
        restart();
        app = std::make_unique<eng::HeadlessApp>();
        scene = eng::Scene::create();
        app->runScene(scene);
    }

    void TearDown() override {
        // The extra reference is released before the app, so the dialog's nodes do not outlive the
        // engine they belong to.
        dialog.reset();
        app.reset();
        SoundManager::destroyInstance();
        VumoBridge::setHost(nullptr);
        BridgeRegistry::clear();
        GameDataFixture::TearDown();
    }

    void open() {
        // Assigning here releases the dialog of an earlier pass, which lets a loop call open()
        // again and again.
        dialog = SpinDialog::create();
        ASSERT_TRUE(dialog);
        dialog->show(scene, 10);
        app->step(kShowFrames);
    }

    // Paths start at the root of the dialog's layout. The readers below expect the node to exist
    // and to have the type they ask for.
    eng::Node* node(const char* path) { return DialogKit::find(dialog->getRoot(), path); }
    std::string text(const char* path) { return dynamic_cast<eng::ui::Text*>(node(path))->getString(); }
    bool enabled(const char* path) { return dynamic_cast<eng::ui::Widget*>(node(path))->isEnabled(); }
    bool shown(const char* path) { return node(path)->isVisible(); }
    float percent(const char* path) { return dynamic_cast<eng::ui::LoadingBar*>(node(path))->getPercent(); }
    // A closed dialog has no parent. Asking is still valid then, because the member reference
    // keeps the object alive.
    bool isOpen() { return dialog->getParent() != nullptr; }
    static bool showsImage(eng::Node* n, const std::string& image) {
        auto* view = dynamic_cast<eng::ui::ImageView*>(n);
        if (!view || !view->getFrame() || !view->getFrame()->getTexture()) return false;
        const std::string& path = view->getFrame()->getTexture()->getPath();
        // Compares the end of the path, since a directory may stand in front of it. The length
        // test comes first because the subtraction is unsigned and would wrap for a shorter path.
        return path.size() >= image.size() && path.compare(path.size() - image.size(), image.size(), image) == 0;
    }

    void tap(const char* path) {
        eng::Node* target = node(path);
        ASSERT_NE(target, nullptr) << path;
        app->tap(target->convertToWorldSpaceAR(eng::Vec2(0, 0)));
        app->step(2);
    }

    // Presses spin with the draw fixed to `segment` (the video state asks for a video, which
    // the host then reports as watched) and lets the wheel come to rest.
    void spin(int segment) {
        // The state is read before the press, so the choice rests on the kind of spin being
        // started.
        const bool video = data()->getCurrentSpinnerState() == 1;
        std::srand(seedForSegment(segment));
        tap("btn_spin");
        if (video) {
            // In the video state the wheel turns after the report, not after the press. Seeding
            // again makes the draw independent of any use of rand in between.
            std::srand(seedForSegment(segment));
            VumoBridge::rewardedVideoOnRedward(32);
            app->step(1);
        }
        app->step(kTurnFrames);
    }

    // Takes the prize and lets the dialog move on (closing or showing its next state).
    void collect() {
        // The prize is paid by this tap. Afterwards the dialog is either closed or showing its
        // next state, so callers check isOpen().
        tap("btn_get");
        app->step(kCloseFrames);
    }

    RecordingHost* host = nullptr;
    std::unique_ptr<eng::HeadlessApp> app;
    eng::Scene* scene = nullptr;
    eng::RefPtr<SpinDialog> dialog;  // kept alive after it closes, so a test can still look at it
};

TEST_F(SpinDialogTest, FreeSpinOfTheDayThenTheDialogStaysForVideoSpins) {
    // Coins start from zero, so the checks below can name plain totals.
    data()->plusCoin(-data()->getCoin());
    open();
    EXPECT_EQ(host->callsOf("setCurrentDialog").back().argument, "spinner_dlg");
    EXPECT_FALSE(shown("pro_node"));
    EXPECT_TRUE(shown("lbl_time"));
    EXPECT_EQ(text("btn_spin/img_coin/label_0"), "x 1000");

    // Done by hand instead of with spin(), to look at the locked buttons while the wheel turns.
    // Segment 4 means 500 coins and an end rotation of 2475 - 180 = 2295 degrees.
    std::srand(seedForSegment(4));
    tap("btn_spin");
    EXPECT_FALSE(enabled("btn_close"));
    EXPECT_FALSE(enabled("btn_spin"));
    app->step(kTurnFrames);
    EXPECT_EQ(text("spinItem/lbl_res_coin"), "+500");
    // From rotation 0 the wheel turns 2475 - 45 x segment degrees in all.
    EXPECT_NEAR(dialog->getSpinner().getPivot()->getRotation(), 2475.0f - 45.0f * 4, 0.01f);
    EXPECT_EQ(data()->getCoin(), 0);  // nothing is paid before the prize is taken

    collect();
    EXPECT_EQ(data()->getCoin(), 500);
    // Collecting, not spinning, moves the wheel on to the video state.
    EXPECT_EQ(data()->getCurrentSpinnerState(), 1);
    ASSERT_TRUE(isOpen());
    EXPECT_TRUE(enabled("btn_close"));
    EXPECT_TRUE(shown("pro_node"));
    EXPECT_FALSE(shown("lbl_time"));
    EXPECT_TRUE(shown("btn_spin/img_movie"));
    EXPECT_FALSE(shown("btn_spin/img_movie/img_disable"));
    EXPECT_FLOAT_EQ(percent("pro_node/pro_bar"), 0.0f);
}

TEST_F(SpinDialogTest, FiveVideoSpinsEndTheCycleWithCoinsAndRockets) {
    data()->setCurrentSpinnerState(1);
    const int coins = data()->getCoin();
    const int rockets = data()->getBoosterCount(BoosterType::Missile);
    const int segments[5] = {0, 2, 4, 6, 7};  // 300 + 100 + 500 + 100 + 800 coins
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // The dialog closes after each of the first four prizes, so every pass opens a new one,
        // whose bar has to start from the stored step.
        open();
        EXPECT_FLOAT_EQ(percent("pro_node/pro_bar"), 20.0f * i);
        spin(segments[i]);
        EXPECT_EQ(host->callsOf("showRewardVideoAds").back().argument, "32");
        // The bar counts the spin as soon as the wheel has stopped, before the prize is taken: 20
        // after the first, 100 after the fifth.
        EXPECT_FLOAT_EQ(percent("pro_node/pro_bar"), 20.0f * (i + 1));
        collect();
        if (i < 4) {
            EXPECT_FALSE(isOpen());
            EXPECT_EQ(data()->getSpinnerMovieStep(), i + 1);
        }
    }
    EXPECT_EQ(data()->getCoin(), coins + 1800);
    ASSERT_TRUE(isOpen());
    EXPECT_TRUE(dialog->isBonusPending());
    EXPECT_FLOAT_EQ(percent("pro_node/pro_bar"), 100.0f);
    EXPECT_EQ(text("gift1/lbl_gift"), "x 1500");
    EXPECT_EQ(text("gift2/lbl_gift"), "x 3");
    // The cycle has already moved to coin spins, with its step back at zero, while the bonus is
    // still waiting to be collected.
    EXPECT_EQ(data()->getCurrentSpinnerState(), 2);
    EXPECT_EQ(data()->getSpinnerMovieStep(), 0);

    app->step(30);  // the bonus has come in
    tap("btn_giftget");
    // A second tap on the same button must not pay the bonus again.
    tap("btn_giftget");
    app->step(kCloseFrames);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(data()->getCoin(), coins + 1800 + 1500);
    EXPECT_EQ(data()->getBoosterCount(BoosterType::Missile), rockets + 3);
}

TEST_F(SpinDialogTest, ClosingTheDialogOverAnUncollectedBonusStillPaysItOnce) {
    // Four video spins are written to the store and read by the restart, so the next spin is the
    // fifth and brings the bonus.
    settings()->setIntegerForKey("currentspinnerstate", 1);
    settings()->setIntegerForKey("spinnermoviestep", 4);
    restart();
    const int coins = data()->getCoin();
    open();
    spin(2);  // the fifth video spin: 100 coins
    collect();
    ASSERT_TRUE(dialog->isBonusPending());
    // The close button is used in place of the collect button: the 1500 coins and 3 rockets have
    // to be paid on this way out as well.
    tap("btn_close");
    app->step(kCloseFrames);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(data()->getCoin(), coins + 100 + 1500);
    EXPECT_EQ(data()->getBoosterCount(BoosterType::Missile), 3);
    EXPECT_EQ(data()->getCurrentSpinnerState(), 2);
}

TEST_F(SpinDialogTest, ALayoutMissingItsNodesStillOpensAndPays) {
    // Replaces the layout with a bare root before open() loads it. The log capture also has to
    // exist by then to catch the messages about missing nodes.
    env->writeDataFile("new/Scene/SpinnerDlg.csb", "{\"type\": \"Node\", \"name\": \"root\"}");
    LogCapture logs;
    const int coins = data()->getCoin();
    open();
    EXPECT_EQ(logs.count("new/Scene/SpinnerDlg.csb: no node btn_spin"), 1);
    EXPECT_EQ(logs.count("new/Scene/SpinnerDlg.csb: no node spinner"), 1);
    std::srand(seedForSegment(4));
    // There is no button to tap in this layout, so the press and the collect are called directly.
    dialog->onSpinPressed();
    app->step(kTurnFrames);
    ASSERT_TRUE(dialog->isCollectPending());
    dialog->doCollect(500, 4);
    app->step(kCloseFrames);
    EXPECT_EQ(data()->getCoin(), coins + 500);
    EXPECT_EQ(data()->getCurrentSpinnerState(), 1);
}

TEST_F(SpinDialogTest, FiveCoinSpinsCostAThousandEachAndEndWithCandiesAndPickers) {
    data()->setCurrentSpinnerState(2);
    // Brings the purse to exactly five spins' worth, so that the last spin ends at zero.
    data()->plusCoin(5000 - data()->getCoin());
    const int candies = data()->getBoosterCount(BoosterType::RainbowBall);
    const int pickers = data()->getBoosterCount(BoosterType::PickColor);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        open();
        EXPECT_TRUE(shown("btn_spin/img_coin"));
        // The frame is searched for by name below the spinner, and its picture marks the coin
        // state.
        EXPECT_TRUE(showsImage(eng::seekNodeByName(node("spinner"), "frame2"), "new/ui/luckybg2.png"));
        EXPECT_FALSE(shown("pro_node/pro_bar"));
        EXPECT_TRUE(shown("pro_node/pro_bar1"));
        EXPECT_FLOAT_EQ(percent("pro_node/pro_bar1"), 20.0f * i);
        spin(0);  // one rocket
        // The price is taken by the spin, before collecting. After the third pass 5000 - 3000 =
        // 2000 coins are left.
        EXPECT_EQ(data()->getCoin(), 5000 - 1000 * (i + 1));
        EXPECT_FLOAT_EQ(percent("pro_node/pro_bar1"), 20.0f * (i + 1));
        collect();
    }
    EXPECT_EQ(data()->getCoin(), 0);
    ASSERT_TRUE(dialog->isBonusPending());
    EXPECT_EQ(text("gift1/lbl_gift"), "x 3");
    EXPECT_EQ(text("gift2/lbl_gift"), "x 3");
    // The wheel goes back to video spins, not to the free spin, which comes with a new day.
    EXPECT_EQ(data()->getCurrentSpinnerState(), 1);
    EXPECT_EQ(data()->getSpinnerCoinStep(), 0);
    app->step(30);
    tap("btn_giftget");
    app->step(kCloseFrames);
    EXPECT_EQ(data()->getBoosterCount(BoosterType::RainbowBall), candies + 3);
    EXPECT_EQ(data()->getBoosterCount(BoosterType::PickColor), pickers + 3);
}

TEST_F(SpinDialogTest, EverySegmentPaysItsPrizeInEveryState) {
    // Coins carry over from pass to pass, and the eight spins of state 2 cost 8000 in all, so this
    // amount cannot run short.
    data()->plusCoin(100000 - data()->getCoin());
    for (int state = 0; state < 3; ++state) {
        for (int segment = 0; segment < 8; ++segment) {
            SCOPED_TRACE(testing::Message() << "state " << state << " segment " << segment);
            // Clears unlimited lives won in an earlier pass. Otherwise the new minutes would be
            // added to the old period and the end time checked below would not hold. The restart
            // makes the game read these values.
            settings()->setStringForKey("lasttime", "0");
            settings()->setIntegerForKey("energy", 5);
            restart();
            data()->setCurrentSpinnerState(state);
            const int coins = data()->getCoin();
            const Prize prize = kPrizes[state][segment];
            // Kinds 3 and 4 are no boosters, so no count is read for them.
            const int boosters = prize.kind < 3 ? data()->getBoosterCount(static_cast<BoosterType>(prize.kind)) : 0;
            open();
            spin(segment);
            EXPECT_EQ(text("spinItem/lbl_res_coin"), (prize.kind == 4 ? std::to_string(prize.amount) + "m" : "+" + std::to_string(prize.amount)));
            // Taken just before collecting, because the period runs from the moment the prize is
            // taken. In state 0 segment 3 gives 60 minutes, so it ends at now + 3600.
            const GameClock::Seconds now = GameClock::now();
            collect();
            const int cost = state == 2 ? 1000 : 0;
            if (prize.kind == 3) {
                EXPECT_EQ(data()->getCoin(), coins - cost + prize.amount);
            } else {
                EXPECT_EQ(data()->getCoin(), coins - cost);
            }
            if (prize.kind < 3) {
                EXPECT_EQ(data()->getBoosterCount(static_cast<BoosterType>(prize.kind)), boosters + prize.amount);
            }
            if (prize.kind == 4) {
                EXPECT_TRUE(data()->isUnlimitedEnergy());
                EXPECT_EQ(data()->getLastEnergyTime(), now + prize.amount * 60);
            }
            // Some passes leave the dialog open, as after the free spin. It is removed so that the
            // next pass has the scene to itself.
            if (isOpen()) dialog->removeFromParent();
        }
    }
}

TEST_F(SpinDialogTest, UnlimitedLivesFromTheWheelExtendARunningPeriod) {
    const GameClock::Seconds now = GameClock::now();
    // Ten minutes of unlimited lives are still running when the prize arrives.
    data()->setLastEnergyTime(now + 600);
    data()->plusEnergy(GameData::UNLIMITED_ENERGY);
    data()->setCurrentSpinnerState(2);
    data()->plusCoin(1000 - data()->getCoin());  // exactly enough
    open();
    spin(3);
    EXPECT_EQ(data()->getCoin(), 0);
    EXPECT_EQ(text("spinItem/lbl_res_coin"), "50m");
    collect();
    // The 50 minutes are added to the end of the running period: 600 + 3000 gives now + 3600,
    // where counting from now would give 3000.
    EXPECT_EQ(data()->getLastEnergyTime(), now + 600 + 50 * 60);
}

TEST_F(SpinDialogTest, CoinSpinWithoutAThousandCoinsOpensTheCoinShopInstead) {
    data()->setCurrentSpinnerState(2);
    // One coin below the price, the nearest amount that has to be refused.
    data()->plusCoin(999 - data()->getCoin());
    open();
    tap("btn_spin");
    // Waits for a whole turn, so that a wheel started in spite of the missing coin would show up
    // in the checks.
    app->step(kTurnFrames);
    EXPECT_EQ(data()->getCoin(), 999);
    EXPECT_FALSE(dialog->isSpinning());
    EXPECT_TRUE(enabled("btn_close"));
    EXPECT_EQ(data()->getSpinnerCoinStep(), 0);
    // Counts every coin shop on the scene, so a second one opened by the same press would be
    // noticed.
    int shops = 0;
    for (eng::Node* child : scene->getChildren()) {
        if (dynamic_cast<CoinShopDialog*>(child)) {
            ++shops;
            EXPECT_EQ(child->getLocalZOrder(), 6);
        }
    }
    EXPECT_EQ(shops, 1);
}

TEST_F(SpinDialogTest, WithoutAVideoTheVideoSpinIsDisabledAndDoesNothing) {
    // Set before opening, because the button has to be disabled from the start.
    host->videoAvailable = false;
    data()->setCurrentSpinnerState(1);
    open();
    EXPECT_FALSE(enabled("btn_spin"));
    EXPECT_TRUE(shown("btn_spin/img_movie"));
    EXPECT_TRUE(shown("btn_spin/img_movie/img_disable"));
    // A disabled button cannot be pressed, so the handler is called directly to show that it
    // refuses by itself.
    dialog->onSpinPressed();
    app->step(kTurnFrames);
    EXPECT_TRUE(host->callsOf("showRewardVideoAds").empty());
    EXPECT_FALSE(dialog->isSpinning());
}

TEST_F(SpinDialogTest, AVideoArrivingAfterTheDialogClosedPaysNothing) {
    data()->setCurrentSpinnerState(1);
    const int coins = data()->getCoin();
    open();
    tap("btn_spin");
    ASSERT_EQ(host->callsOf("showRewardVideoAds").size(), 1u);
    // The video has been asked for but not reported when the dialog closes. The report then finds
    // no dialog to pay.
    tap("btn_close");
    app->step(kCloseFrames);
    ASSERT_FALSE(isOpen());
    // Capturing starts here, so the one line counted at the end belongs to the late report.
    LogCapture logs;
    VumoBridge::rewardedVideoOnRedward(32);
    app->step(kTurnFrames);
    EXPECT_FALSE(dialog->isSpinning());
    EXPECT_EQ(data()->getCoin(), coins);
    EXPECT_EQ(data()->getSpinnerMovieStep(), 0);
    EXPECT_EQ(logs.count("no open dialog for placement 32"), 1);
}

TEST_F(SpinDialogTest, TheSecondReportOfAVideoAndASecondCollectPayNothing) {
    data()->setCurrentSpinnerState(1);
    const int coins = data()->getCoin();
    open();
    std::srand(seedForSegment(0));
    tap("btn_spin");
    VumoBridge::rewardedVideoOnRedward(32);
    app->step(1);
    // The wheel is already turning from the first report, and this one must neither restart it nor
    // count another step.
    VumoBridge::rewardedVideoOnRedward(32);  // reported twice by the host
    app->step(kTurnFrames);
    eng::Node* get = node("btn_get");
    // The position is read once before both taps. They follow each other with no frame between, so
    // the second comes before any closing animation has advanced.
    const eng::Vec2 at = get->convertToWorldSpaceAR(eng::Vec2(0, 0));
    app->tap(at);
    app->tap(at);
    app->step(kCloseFrames);
    // One prize of 300 and one step, in spite of two reports and two taps.
    EXPECT_EQ(data()->getCoin(), coins + 300);
    EXPECT_EQ(data()->getSpinnerMovieStep(), 1);
}

TEST_F(SpinDialogTest, TheFreeSpinComesOnceADay) {
    GameClock::setFake(kMonday + 23 * 3600 + 59 * 60);  // Monday 23:59
    restart();
    // The refresh at a start is what grants the free spin. Creating the player data alone is not
    // relied on.
    DailyReset::refresh();
    ASSERT_EQ(data()->getCurrentSpinnerState(), 0);
    open();
    spin(2);
    collect();
    EXPECT_EQ(data()->getCurrentSpinnerState(), 1);

    // Another start the same day: no second free spin.
    restart();
    EXPECT_FALSE(DailyReset::refresh());
    EXPECT_EQ(data()->getCurrentSpinnerState(), 1);

    // The clock set back to the day before, a day the game never saw: still none.
    GameClock::setFake(kMonday - GameClock::SECONDS_PER_DAY + 3600);
    // It is now Sunday 01:00. A different day is not enough for a new spin: it has to lie after
    // the last one seen.
    restart();
    EXPECT_FALSE(DailyReset::refresh());
    EXPECT_EQ(data()->getCurrentSpinnerState(), 1);

    // Just past midnight after the spin: the new day's free spin is there.
    GameClock::setFake(kMonday + GameClock::SECONDS_PER_DAY + 1);
    // Only 61 seconds have passed since the spin at 23:59. The change of date counts, not a full
    // day of waiting.
    restart();
    EXPECT_TRUE(DailyReset::refresh());
    EXPECT_EQ(data()->getCurrentSpinnerState(), 0);
}

TEST_F(SpinDialogTest, AFreeSpinStartedBeforeMidnightIsNotLost) {
    GameClock::setFake(kMonday + 24 * 3600 - 2);  // Monday 23:59:58
    restart();
    DailyReset::refresh();
    open();
    const int coins = data()->getCoin();
    std::srand(seedForSegment(7));
    tap("btn_spin");
    app->step(120);
    // Stepping frames does not move the fake clock, so midnight has to be passed by hand. It falls
    // between the press and the collect.
    GameClock::setFake(kMonday + 24 * 3600 + 5);  // the wheel comes to rest on Tuesday
    app->step(kTurnFrames);
    collect();
    EXPECT_EQ(data()->getCoin(), coins + 900);
    // The prize is taken on Tuesday, yet it uses up Monday's spin. The restart below must still
    // find Tuesday's unused.
    EXPECT_EQ(data()->getCurrentSpinnerState(), 1);
    restart();
    EXPECT_TRUE(DailyReset::refresh());  // Tuesday's start gives Tuesday's free spin
    EXPECT_EQ(data()->getCurrentSpinnerState(), 0);
}

TEST_F(SpinDialogTest, ADamagedStoredWheelRestartsTheCycle) {
    // The first three values go into the store, the next three are what the game should make of
    // them, and logLines tells whether a repair was reported.
    struct Case {
        int state, movieStep, coinStep;
        int expectedState, expectedMovie, expectedCoin;
        int logLines;
    };
    const Case cases[] = {
        {2, 3, 4, 2, 3, 4, 0},    // in range: kept
        {0, 0, 0, 0, 0, 0, 0},
        {7, 2, 1, 1, 0, 0, 1},    // no such state
        {-1, 0, 0, 1, 0, 0, 1},
        {1, 9, 0, 1, 0, 0, 1},    // a step past the fifth spin
        {2, 0, -3, 2, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << "/" << c.movieStep << "/" << c.coinStep);
        // The player data is dropped so that the next data() call loads the values written here.
        GameData::destroyInstance();
        settings()->setIntegerForKey("currentspinnerstate", c.state);
        settings()->setIntegerForKey("spinnermoviestep", c.movieStep);
        settings()->setIntegerForKey("spinnercoinstep", c.coinStep);
        LogCapture logs;
        EXPECT_EQ(data()->getCurrentSpinnerState(), c.expectedState);
        // A bad state resets everything, so 7/2/1 becomes 1/0/0. A bad step keeps a valid state
        // and clears the steps, so 2/0/-3 becomes 2/0/0.
        EXPECT_EQ(data()->getSpinnerMovieStep(), c.expectedMovie);
        EXPECT_EQ(data()->getSpinnerCoinStep(), c.expectedCoin);
        EXPECT_EQ(logs.count("wheel state"), c.logLines);
        // Reads the store itself, to see that the repaired values were written back. The default
        // -9 is no expected value, so a missing key fails.
        EXPECT_EQ(settings()->getIntegerForKey("currentspinnerstate", -9), c.expectedState);
        EXPECT_EQ(settings()->getIntegerForKey("spinnermoviestep", -9), c.expectedMovie);
    }
}

TEST_F(SpinDialogTest, SegmentSixComesUpAboutOneSpinInFive) {
    // The fixed seed gives the same sequence on each run with the same C library.
    std::srand(7);
    int sixes = 0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) sixes += Math::random(8, Spinner::WEIGHTS) == 6;
    // Weight 20 of 100 means about 4000 of 20000 draws. The tolerance allows 300 either way, more
    // than five standard deviations of about 57.
    EXPECT_NEAR(static_cast<double>(sixes) / kDraws, 0.20, 0.015);
    // Pins the weights that kDrawStart is summed from. If one changed, seedForSegment would pick
    // seeds for the wrong segment.
    const int weights[8] = {12, 8, 12, 10, 12, 15, 20, 11};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Spinner::WEIGHTS[i], weights[i]) << i;
}

}  // namespace
