/*
 * Checks the shop pieces that need a real level map around them: where reward flights land, the
 * map's offer button after a purchase, and the way from the win streak notice to a level. The map
 * fixture supplies the map and the app, and the tests show dialogs directly on the map. Purchases
 * are reported through the bridge's static entry point, and their effect is read from the map and
 * the player data.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Classes/scenes/LevelSelectMapFixture.h"
#include "gameplay/LevelStartDialog.h"
#include "level/LevelManager.h"
#include "platform/BridgeRegistry.h"
#include "platform/VumoBridge.h"
#include "scenes/CoinShopDialog.h"
#include "scenes/FirstBuyThingsDlg.h"
#include "scenes/PendingGrants.h"
#include "scenes/RewardFlight.h"
#include "scenes/StoreProducts.h"
#include "scenes/WinStreakDialog.h"
#include "support/RecordingHost.h"
#include "ui/Popup.h"

namespace {

class ShopsOnMapTest : public LevelSelectMapFixture {
protected:
    void SetUp() override {
        LevelSelectMapFixture::SetUp();
        VumoBridge::setHost(std::make_unique<RecordingHost>());
        PendingGrants::reset();
        writeLevels(40);
    }
    void TearDown() override {
        // The map fixture is taken down while the recording host is still installed. The host, the
        // bridge registrations and the pending grants are static state, so they are cleared before
        // the next test.
        LevelSelectMapFixture::TearDown();
        VumoBridge::setHost(nullptr);
        BridgeRegistry::clear();
        PendingGrants::reset();
    }
    void tapNode(eng::Node* target) {
        ASSERT_NE(target, nullptr);
        app->tap(target->convertToWorldSpaceAR(eng::Vec2(0, 0)));
        app->step(10);
    }
    // Looks at the direct children of the map and returns the first of type T, or null when there
    // is none.
    template <typename T>
    T* shownOnMap() const {
        for (eng::Node* child : map->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
        }
        return nullptr;
    }
};

}  // namespace

TEST_F(ShopsOnMapTest, TheFlightsHeadForTheMapsCounters) {
    enterMap();
    EXPECT_EQ(RewardFlight::coinCounter(), map->getCoinCounter());
    EXPECT_EQ(RewardFlight::jewelCounter(), map->getJewelCounter());
    EXPECT_EQ(RewardFlight::energyCounter(), map->getEnergyCounter());
    ASSERT_NE(map->getCoinCounter(), nullptr);

    Popup* dialog = Popup::create();
    dialog->show(map, 10);
    app->step(40);
    // Dialog and counter sit in different parents, so both ends of the flight are compared in
    // world coordinates.
    const eng::Vec2 target = RewardFlight::worldCentre(map->getCoinCounter());
    std::vector<eng::Vec2> atArrival;
    int arrivals = 0;
    // The callback writes to locals by reference. The 240 frames stepped below let it run while
    // they still exist.
    RewardFlight::start(dialog, nullptr, map->getCoinCounter(), {"jinbi2", "jinbi1_jinzhi", "jinbi1_suofang"},
                        [&] {
                            ++arrivals;
                            for (eng::Node* child : dialog->getChildren()) {
                                if (child->getLocalZOrder() == 100) {
                                    atArrival.push_back(dialog->convertToWorldSpace(child->getPosition()));
                                }
                            }
                        });
    // Still zero straight after the start: the arrival is reported from a later frame, not from
    // inside the call.
    EXPECT_EQ(arrivals, 0);
    app->step(240);
    EXPECT_EQ(arrivals, 1);
    ASSERT_FALSE(atArrival.empty());  // the items fly in the dialog at z-order 100
    EXPECT_LE(atArrival.size(), 3u);
    int atTarget = 0;
    for (const eng::Vec2& p : atArrival) {
        // Half a unit of slack absorbs rounding in the conversions between dialog and world.
        if (p.distance(target) < 0.5f) ++atTarget;
    }
    EXPECT_GE(atTarget, 1);  // the third is at the counter when it reports
    // A child at z-order 100 adds 1 and another adds 0, so the sum counts flying items that are
    // still attached.
    int left = 0;
    for (eng::Node* child : dialog->getChildren()) left += child->getLocalZOrder() == 100;
    EXPECT_EQ(left, 0);  // each removed after its end animation
}

TEST_F(ShopsOnMapTest, TheStarterPackHidesTheMapsOfferButton) {
    // The products and the first-gift flag are in place before the map is entered, where the offer
    // button is expected to be visible already.
    StoreProducts::install();
    GameData::getInstance()->setIsFirstGift();
    enterMap();
    eng::Node* offer = map->getMapNode("btn_purchaseFirst");
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->isVisible());
    FirstBuyThingsDlg* dialog = FirstBuyThingsDlg::create();
    dialog->show(map, 10);
    app->step(40);
    // The payment comes from the host, not from a tap on the dialog, and one frame is enough for
    // it to hide the button and add the jewels.
    VumoBridge::onNativePayFinish(StoreProducts::firstPurchasePack().productId, true);
    app->step(1);
    EXPECT_FALSE(offer->isVisible());
    EXPECT_EQ(GameData::getInstance()->getJewel(), 30);
}

TEST_F(ShopsOnMapTest, GoOnTheWinStreakNoticeOpensTheTopLevel) {
    storeTopLevel(17);
    enterMap();
    WinStreakDialog* notice = WinStreakDialog::create();
    ASSERT_TRUE(notice->initWithScene(map));
    notice->show(map, 10);
    app->step(40);
    tapNode(DialogKit::find(notice->getRoot(), "btn_go"));
    app->step(60);
    EXPECT_EQ(shownOnMap<WinStreakDialog>(), nullptr);
    EXPECT_NE(LevelStartDialog::_instance, nullptr);
    // The level comes from the stored top level, 17, and not from the 40 levels written in SetUp.
    EXPECT_EQ(LevelManager::getInstance()->getLevelId(), 17);
}
