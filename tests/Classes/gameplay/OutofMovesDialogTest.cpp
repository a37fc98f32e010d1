/*
 * Checks the out-of-moves dialog in two settings. The first fixture opens it on a bare level to
 * see when the free button is offered and what the buttons and the back key do. The second runs it
 * over a real level scene, where continuing costs 9 jewels or a watched video and brings 5 moves.
 * The level's outOfMovesOffers counter links showings together: opening the dialog raises it, and
 * resetting the level makes the next showing a first one again.
 */
#include <memory>
#include "Classes/gameplay/GamePlayFixture.h"
#include "Classes/gameplay/LevelDialogFixture.h"
#include "data/GameData.h"
#include "engine/platform/HeadlessApp.h"
#include "gameplay/GamePlayLayer.h"
#include "engine/base/RefPtr.h"
#include "gameplay/OutofMovesDialog.h"
#include "scenes/JewelShopDialog.h"

namespace {

// When the free continue is offered: from level 11, with a video, at the first showing only.
class OutofMovesOffer : public LevelDialogFixture {
protected:
    OutofMovesDialog* openOffer() {
        auto* dialog = OutofMovesDialog::create();
        EXPECT_TRUE(dialog->initWithLevel(&level));
        return open(dialog);
    }
};

TEST_F(OutofMovesOffer, FreeButtonOnlyFromLevel11WithAVideoAtTheFirstShowing) {
    const struct {
        int level;
        bool video;
        bool freeFirst;
        bool freeSecond;
    } cases[] = {{10, true, false, false}, {11, true, true, false}, {11, false, false, false}, {40, true, true, false}};
    for (const auto& c : cases) {
        level.levelNumber = c.level;
        // Each row starts from a level that has not shown the offer, otherwise the second showing
        // of one row would spoil the first of the next.
        level.outOfMovesOffers = 0;
        host->videoAvailable = c.video;
        OutofMovesDialog* first = openOffer();
        EXPECT_EQ(shown(first, "btn_free"), c.freeFirst) << c.level << " video " << c.video;
        if (!c.freeFirst) {
            // Without the free button beside it, the continue button sits at x 360.
            EXPECT_FLOAT_EQ(at(first, "btn_continue")->getPositionX(), 360.0f) << c.level;
        }
        // Opening the first dialog has used up the free offer although its button was not tapped,
        // so no row expects the button here.
        OutofMovesDialog* second = openOffer();
        EXPECT_EQ(shown(second, "btn_free"), c.freeSecond) << c.level << " video " << c.video;
        EXPECT_FLOAT_EQ(at(second, "btn_continue")->getPositionX(), 360.0f) << c.level;
        first->removeFromParent();
        second->removeFromParent();
    }
}

TEST_F(OutofMovesOffer, LevelResetOffersTheFreeContinueAgain) {
    level.levelNumber = 11;
    openOffer()->removeFromParent();
    EXPECT_EQ(level.outOfMovesOffers, 1);
    level.reset();
    EXPECT_TRUE(shown(openOffer(), "btn_free"));
}

TEST_F(OutofMovesOffer, FreeButtonAsksForVideo2UnlessAlreadyWatched) {
    level.levelNumber = 11;
    OutofMovesDialog* dialog = openOffer();
    EXPECT_TRUE(enabled(dialog, "btn_free"));
    tap(dialog, "btn_free");
    EXPECT_EQ(host->callsOf("showRewardVideoAds").back().argument, "2");
    dialog->removeFromParent();

    // Makes the next showing a first one again, so the disabled button below is due to the watched
    // video and not to a repeated offer.
    level.reset();
    data()->setIsMovieWatch(11, MovieType::Bubble);
    EXPECT_FALSE(enabled(openOffer(), "btn_free"));
}

TEST_F(OutofMovesOffer, BackKeyLeavesTheOfferOpenAndCloseRunsTheQuitListener) {
    OutofMovesDialog* dialog = openOffer();
    int quits = 0;
    dialog->setOnQuitListener([&quits] { ++quits; });
    backKey();
    EXPECT_TRUE(isOpen(dialog));
    tap(dialog, "btn_close");
    app->step(CLOSE_FRAMES);
    EXPECT_FALSE(isOpen(dialog));
    EXPECT_EQ(quits, 1);
}

// The continue on a real level scene: jewels, moves and the video.
class OutofMovesContinue : public GamePlayFixture {
protected:
    void SetUp() override {
        GamePlayFixture::SetUp();
        auto recording = std::make_unique<RecordingHost>();
        // Taken before the move, which leaves the unique_ptr empty and hands the host over to the
        // bridge.
        host = recording.get();
        VumoBridge::setHost(std::move(recording));
        ASSERT_TRUE(startLevel(levelJson("0_0_11/1_0_11")));
        // Level 11 is the first that offers the free continue.
        level->levelNumber = 11;
    }
    void TearDown() override {
        // Lets go of the dialog while the level scene and the bridge are still there, before the
        // base fixture takes the scene down.
        dialog.reset(nullptr);
        VumoBridge::setHost(nullptr);
        BridgeRegistry::clear();
        GamePlayFixture::TearDown();
    }
    OutofMovesDialog* openOffer() {
        dialog = OutofMovesDialog::create();
        dialog->initWithLevel(level);
        dialog->show(layer, 10);
        app->step(40);
        return dialog.get();
    }
    // Finds the button by name under the dialog's root node and taps its position in world space.
    // The function returns void because ASSERT_NE can only be used in such a function.
    void tap(const char* name) {
        eng::Node* button = DialogKit::find(dialog->getChildByName("root"), name);
        ASSERT_NE(button, nullptr);
        app->tap(button->convertToWorldSpaceAR(eng::Vec2(0, 0)));
        app->step(10);
    }
    void setJewels(int jewels) {
        GameData* data = GameData::getInstance();
        // Adds the difference, so the balance ends at the wanted number from any start: going from
        // 8 to 3 adds -5.
        data->plusJewel(jewels - data->getJewel());
    }

    RecordingHost* host = nullptr;
    // Held, so the checks after the offer has closed read a live object.
    eng::RefPtr<OutofMovesDialog> dialog;
};

TEST_F(OutofMovesContinue, NineJewelsBuyFiveMoves) {
    setJewels(9);
    const int moves = level->remainMove;
    openOffer();
    tap("btn_continue");
    app->step(30);
    EXPECT_EQ(GameData::getInstance()->getJewel(), 0);
    EXPECT_EQ(level->remainMove, moves + 5);
    EXPECT_EQ(dialog->getParent(), nullptr);
}

TEST_F(OutofMovesContinue, EightJewelsOpenTheJewelShopAndTheOfferStays) {
    // One jewel short of the price of 9, so neither jewels nor moves may change.
    setJewels(8);
    const int moves = level->remainMove;
    openOffer();
    tap("btn_continue");
    app->step(30);
    EXPECT_EQ(GameData::getInstance()->getJewel(), 8);
    EXPECT_EQ(level->remainMove, moves);
    EXPECT_EQ(dialog->getParent(), layer);
    ASSERT_NE(JewelShopDialog::_instance, nullptr);
    EXPECT_EQ(JewelShopDialog::_instance->getParent(), layer);
    EXPECT_EQ(JewelShopDialog::_instance->getLocalZOrder(), 10);
}

TEST_F(OutofMovesContinue, VideoGrantsTheMovesWithoutJewelsOnceAndNotAfterClosing) {
    setJewels(3);
    const int moves = level->remainMove;
    openOffer();
    // Reports the reward for video 2, the same number the free button asks the host for.
    VumoBridge::rewardedVideoOnRedward(2);
    app->step(40);
    EXPECT_EQ(level->remainMove, moves + 5);
    EXPECT_EQ(GameData::getInstance()->getJewel(), 3);
    EXPECT_EQ(dialog->getParent(), nullptr);
    // Drops the reference the fixture holds, after which no offer is registered as the current
    // instance.
    dialog.reset(nullptr);
    EXPECT_EQ(OutofMovesDialog::_instance, nullptr);

    // A reward arriving now has no offer to act on, so the moves stay at 5 extra instead of 10.
    VumoBridge::rewardedVideoOnRedward(2);
    app->step(2);
    EXPECT_EQ(level->remainMove, moves + 5);
}

}  // namespace
