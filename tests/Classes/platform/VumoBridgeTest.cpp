/*
 * Checks the bridge in both directions with a recording host. Calls from the game go straight to
 * the host and are compared as method names and argument text. Callbacks from the host arrive on
 * another thread, are queued on the scheduler and act during the next app.step(), where
 * BridgeRegistry finds the handler or product. Host, registry and flags are static state shared
 * between tests, so the fixture resets them on both sides.
 */
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>
#include "engine/platform/HeadlessApp.h"
#include "engine/scheduler/Scheduler.h"
#include "platform/AdsControl.h"
#include "platform/BridgeRegistry.h"
#include "platform/VumoBridge.h"
#include "support/LogCapture.h"
#include "support/RecordingHost.h"

namespace {

class VumoBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto recording = std::make_unique<RecordingHost>();
        host = recording.get();
        VumoBridge::setHost(std::move(recording));
        // The flag is static and would otherwise carry over from a test that set it.
        VumoBridge::_hasNewVersion = false;
    }
    void TearDown() override {
        VumoBridge::setHost(nullptr);
        BridgeRegistry::clear();
        VumoBridge::_hasNewVersion = false;
    }

    // Plays the host: calls `fn` on a thread of its own and waits for it.
    template <typename Fn>
    void fromHostThread(Fn fn) {
        std::thread hostThread(fn);
        // Joining first means the callback has returned before the test goes on, so lambdas may
        // capture locals by reference and a later step sees whatever was queued.
        hostThread.join();
    }

    eng::HeadlessApp app;
    RecordingHost* host = nullptr;
};

}  // namespace

TEST_F(VumoBridgeTest, CallsReachTheInstalledHost) {
    EXPECT_TRUE(VumoBridge::hasRewardVideoAds());
    host->videoAvailable = false;
    EXPECT_FALSE(VumoBridge::hasRewardVideoAds());
    VumoBridge::showRewardVideoAds(4);
    AdsControl::delayFullAds(0.8f, 1);
    VumoBridge::rateApp();
    VumoBridge::buyProduct("jewels_1");
    VumoBridge::buyProduct(nullptr);
    // Six calls: two availability queries, then the video, the delay, the rating and one purchase.
    // The purchase with a null id adds no entry, so index 5 is still jewels_1.
    ASSERT_EQ(host->calls.size(), 6u);
    EXPECT_EQ(host->calls[2].argument, "4");
    EXPECT_EQ(host->calls[3].method, "delayShowInterstitial");
    EXPECT_EQ(host->calls[3].argument, "0.8,1");
    EXPECT_EQ(host->calls[4].method, "rateApp");
    EXPECT_EQ(host->calls[5].argument, "jewels_1");
}

TEST_F(VumoBridgeTest, WithoutAHostEverythingIsANoOp) {
    VumoBridge::setHost(nullptr);
    EXPECT_FALSE(VumoBridge::hasRewardVideoAds());
    VumoBridge::showRewardVideoAds(2);
    VumoBridge::buyProduct("x");
    VumoBridge::rateApp();
    EXPECT_EQ(VumoBridge::getHost(), nullptr);
}

TEST_F(VumoBridgeTest, RewardReachesTheOpenDialogOnlyOnTheMainThreadAtTheNextFrame) {
    std::vector<std::thread::id> calledOn;
    std::vector<int> placements;
    BridgeRegistry::registerRewardHandler(66, [&](int placement) {
        calledOn.push_back(std::this_thread::get_id());
        placements.push_back(placement);
    });
    fromHostThread([] { VumoBridge::rewardedVideoOnRedward(66); });
    EXPECT_TRUE(placements.empty());  // nothing acts on the host's thread
    // Exactly one function is waiting: the reward was queued, neither lost nor run early.
    EXPECT_EQ(app.director().getScheduler()->pendingMainThreadFunctions(), 1u);
    app.step();
    ASSERT_EQ(placements, std::vector<int>{66});
    EXPECT_EQ(calledOn[0], std::this_thread::get_id());
}

TEST_F(VumoBridgeTest, RewardsWithoutAnOpenDialogOrUnknownPlacementAreIgnoredWithALogLine) {
    int granted = 0;
    BridgeRegistry::registerRewardHandler(BridgeRegistry::PLACEMENT_LIFE_SHOP, [&](int) { ++granted; });
    BridgeRegistry::unregisterRewardHandler(BridgeRegistry::PLACEMENT_LIFE_SHOP);  // the shop closed
    // This handler stays registered as a control: a reward sent to the wrong dialog would raise
    // granted.
    BridgeRegistry::registerRewardHandler(BridgeRegistry::PLACEMENT_SPIN_WHEEL, [&](int) { ++granted; });

    struct Case {
        int placement;
        const char* logged;
    };
    // Placements 8 and 2 are known but have no handler now, while 5, 67 and 63 are not placements
    // at all; the two groups log different text.
    const Case cases[] = {{8, "no open dialog for placement 8"}, {2, "no open dialog"}, {5, "unknown placement 5"},
                          {67, "unknown placement 67"}, {63, "unknown placement"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        // A fresh capture for each case keeps the count of one line from adding up over the loop.
        LogCapture log;
        fromHostThread([&] { VumoBridge::rewardedVideoOnRedward(c.placement); });
        app.step();
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.count(c.logged), 1);
    }
    EXPECT_EQ(granted, 0);
}

TEST_F(VumoBridgeTest, HandlerMayUnregisterItselfWhileItRuns) {
    int granted = 0;
    BridgeRegistry::registerRewardHandler(2, [&](int placement) {
        ++granted;
        // Removes the entry whose callback is still running, so the dispatch must not depend on
        // that entry afterwards.
        BridgeRegistry::unregisterRewardHandler(placement);
    });
    VumoBridge::rewardedVideoOnRedward(2);
    // Both rewards are queued before a single step. The first runs the handler, which removes
    // itself; the second then finds none and logs, giving one grant and one line.
    VumoBridge::rewardedVideoOnRedward(2);
    LogCapture log;
    app.step();
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(log.count("no open dialog"), 1);
}

TEST_F(VumoBridgeTest, PurchaseIsReportedThenGrantedOnTheMainThread) {
    std::vector<bool> results;
    BridgeRegistry::registerProduct("jewels_2", 4.99f, 60.0f, [&](bool success) {
        // Checked inside the callback to fix the order: on success the payment report has already
        // reached the host, while the failed attempt, which comes first, has reported nothing.
        EXPECT_EQ(host->callsOf("sendPayInfo").size(), success ? 1u : 0u);
        results.push_back(success);
    });
    fromHostThread([] { VumoBridge::onNativePayFinish("jewels_2", false); });
    app.step();
    fromHostThread([] { VumoBridge::onNativePayFinish("jewels_2", true); });
    // Still only the failed result: the success waits for the next step.
    EXPECT_EQ(results.size(), 1u);
    app.step();
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
    ASSERT_EQ(host->callsOf("sendPayInfo").size(), 1u);
    // The argument joins the two numbers given to registerProduct.
    EXPECT_EQ(host->callsOf("sendPayInfo")[0].argument, "4.99,60");
}

TEST_F(VumoBridgeTest, UnknownProductIsIgnoredWithALogLine) {
    LogCapture log;
    fromHostThread([] { VumoBridge::onNativePayFinish("nothing_sold", true); });
    app.step();
    EXPECT_EQ(log.count("unknown product \"nothing_sold\""), 1);
    EXPECT_TRUE(host->callsOf("sendPayInfo").empty());
}

TEST_F(VumoBridgeTest, UpdateNoticeAndTopLevel) {
    fromHostThread([] { VumoBridge::onAppUpdateNotice(); });
    EXPECT_FALSE(VumoBridge::_hasNewVersion);
    app.step();
    EXPECT_TRUE(VumoBridge::_hasNewVersion);

    VumoBridge::setTopLevel(57);
    int seen = 0;
    fromHostThread([&] { seen = VumoBridge::getTopLevel(); });
    EXPECT_EQ(seen, 57);
    // TearDown does not reset the top level, so the test leaves it at 1 itself.
    VumoBridge::setTopLevel(1);
}

// Uses no fixture, so no HeadlessApp is created here. With no scheduler to queue on, the callback
// must log and return at once.
TEST(VumoBridgeNoGameTest, CallbacksWithoutARunningGameAreDropped) {
    LogCapture log;
    VumoBridge::rewardedVideoOnRedward(2);
    EXPECT_EQ(log.count("dropped"), 1);
}
