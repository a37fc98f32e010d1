/*
 * Runs purchases through the jewel shop, the piggy bank and the first-purchase offer, with
 * hostPays() giving the store's answer. A tap only sends a buyProduct request; the player is paid
 * when the answer comes, whether or not a tap went before it. In the jewel shop the jewels count
 * when their flights land, and until then they are kept in the store as owed. The piggy bank and
 * the offer credit the player at the answer itself, and the flights only delay the closing of the
 * dialog.
 */
#include <gtest/gtest.h>
#include "Classes/scenes/ShopFixture.h"
#include "core/BoosterType.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Widget.h"
#include "scenes/FirstBuyThingsDlg.h"
#include "scenes/JewelShopDialog.h"
#include "scenes/PiggyBankDlg.h"
#include "support/LogCapture.h"

namespace {

class StorePurchaseTest : public ShopFixture {
protected:
    // The ids come from the product table, so the tests hold when an id changes there.
    static std::string jewelPackId(int entry) { return StoreProducts::jewelPack(entry).productId; }
    static std::string firstPurchaseId() { return StoreProducts::firstPurchasePack().productId; }
    static std::string piggyId() { return StoreProducts::piggyPack().productId; }
    bool visible(eng::Node* root, const char* path) {
        eng::Node* node = at(root, path);
        // A missing node counts as not visible, so an expected false also passes for a path that
        // is not in the layout.
        return node && node->isVisible();
    }
};

}  // namespace

TEST_F(StorePurchaseTest, ThePacksAndTheirPrices) {
    const int jewels[] = {10, 55, 120, 480};
    const char* prices[] = {"$0.99", "$4.99", "$9.99", "$29.99"};
    JewelShopDialog* shop = open(JewelShopDialog::create());
    eng::Node* root = shop->getRoot();
    EXPECT_EQ(host->callsOf("setCurrentDialog").back().argument, "jewel_shop");
    // Entries count from 0 but the layout's nodes from 1: entry 0 is "pack1", with 10 jewels for
    // $0.99. The button's tag holds the entry, not the number in the node's name.
    for (int entry = 0; entry < 4; ++entry) {
        SCOPED_TRACE(entry);
        EXPECT_EQ(StoreProducts::jewelPack(entry).jewels, jewels[entry]);
        EXPECT_EQ(StoreProducts::formatPrice(StoreProducts::jewelPack(entry).price), prices[entry]);
        EXPECT_EQ(textOf(root, DialogKit::format("pack%d/btn_buy/lbl_cost", entry + 1)), prices[entry]);
        EXPECT_EQ(textOf(root, DialogKit::format("pack%d/lbl_pack", entry + 1)),
                  DialogKit::format("%d Jewels", jewels[entry]));
        EXPECT_EQ(at(root, DialogKit::format("pack%d/btn_buy", entry + 1))->getTag(), entry);
    }
    EXPECT_EQ(StoreProducts::firstPurchasePack().jewels, 10);
    EXPECT_EQ(StoreProducts::formatPrice(StoreProducts::firstPurchasePack().price), "$0.99");
    EXPECT_EQ(StoreProducts::piggyPack().jewels, 55);
    EXPECT_EQ(StoreProducts::formatPrice(StoreProducts::piggyPack().price), "$2.99");
}

TEST_F(StorePurchaseTest, AJewelPackIsAskedOfTheStoreAndPaidWithTheThirdFlight) {
    JewelShopDialog* shop = open(JewelShopDialog::create());
    // The second pack is entry 1, 55 jewels for $4.99.
    tapNode(at(shop->getRoot(), "pack2/btn_buy"));
    ASSERT_EQ(host->callsOf("buyProduct").size(), 1u);
    EXPECT_EQ(host->callsOf("buyProduct")[0].argument, jewelPackId(1));
    EXPECT_EQ(data()->getJewel(), 0);  // nothing until the store answers

    hostPays(jewelPackId(1));
    EXPECT_EQ(data()->getJewel(), 0);  // flying
    ASSERT_EQ(host->callsOf("sendPayInfo").size(), 1u);
    // The payment is reported at the store's answer, while the jewels are still flying: the price
    // without its dollar sign, then the jewels.
    EXPECT_EQ(host->callsOf("sendPayInfo")[0].argument, "4.99,55");
    flightsLand();
    EXPECT_EQ(data()->getJewel(), 55);
    EXPECT_EQ(shown<JewelShopDialog>(), shop);
}

TEST_F(StorePurchaseTest, EachCallbackPaysOnceAndAFailureNothing) {
    open(JewelShopDialog::create());
    hostPays(jewelPackId(0));
    // The same product paid twice counts twice, 10 + 10 = 20, because a pack can be bought again.
    // The failed answer for the 480 pack adds nothing.
    hostPays(jewelPackId(0));
    hostPays(jewelPackId(3), false);
    flightsLand();
    EXPECT_EQ(data()->getJewel(), 20);
    // Landing also clears the owed amount; if it stayed, the next start would pay the 20 jewels
    // again.
    EXPECT_EQ(PendingGrants::storedAmount(PendingGrants::JEWELS), 0);
}

TEST_F(StorePurchaseTest, AnUnknownProductIsIgnoredWithOneLogLine) {
    open(JewelShopDialog::create());
    // Made before the answer arrives, as it has to be there when the line is logged.
    LogCapture log;
    hostPays("no.such.product");
    flightsLand();
    EXPECT_EQ(data()->getJewel(), 0);
    EXPECT_EQ(log.count("no.such.product"), 1);
    EXPECT_TRUE(host->callsOf("sendPayInfo").empty());
}

TEST_F(StorePurchaseTest, WithNoStoreDialogOpenTheJewelsArriveAtOnce) {
    // No flight is waited for in this test: 120, then 120 + 10 = 130, then 130 + 55 = 185, each
    // right after its answer.
    hostPays(jewelPackId(2));
    EXPECT_EQ(data()->getJewel(), 120);
    hostPays(firstPurchaseId());
    EXPECT_EQ(data()->getJewel(), 130);
    EXPECT_TRUE(data()->getIsFirstGift());  // only the jewels of the first-purchase pack
    hostPays(piggyId());
    EXPECT_EQ(data()->getJewel(), 185);
}

TEST_F(StorePurchaseTest, JewelsFlyingWhenTheShopClosesArriveOnce) {
    JewelShopDialog* shop = open(JewelShopDialog::create());
    hostPays(jewelPackId(1));
    // The shop closes with 55 jewels in the air. They must neither be lost with the dialog (0) nor
    // be paid both at the close and at a landing (110).
    shop->close();
    app->step(1);
    flightsLand();
    EXPECT_EQ(JewelShopDialog::_instance, nullptr);
    EXPECT_EQ(data()->getJewel(), 55);
    // A success after the close pays at once, once.
    hostPays(jewelPackId(0));
    EXPECT_EQ(data()->getJewel(), 65);
}

// The purchase is written as owed in the turn its callback arrives, and each change of the
// player data is stored at once, so a run killed right after the callback pays it at the next
// start; a start after a finished purchase, or a second start, pays nothing again.
TEST_F(StorePurchaseTest, APurchaseKilledMidFlightIsPaidOnceAfterTheRestart) {
    open(JewelShopDialog::create());
    hostPays(jewelPackId(1));
    // Zero shows that the flight has not landed, so the 55 after the restart can only come from
    // the stored debt.
    ASSERT_EQ(data()->getJewel(), 0);

    killAndRestart();
    EXPECT_EQ(data()->getJewel(), 55);
    // The first restart has to clear the debt as it pays it; otherwise this one would give 110.
    killAndRestart();
    EXPECT_EQ(data()->getJewel(), 55);

    open(JewelShopDialog::create());
    hostPays(jewelPackId(0));
    flightsLand();
    EXPECT_EQ(data()->getJewel(), 65);
    killAndRestart();
    EXPECT_EQ(data()->getJewel(), 65);
}

TEST_F(StorePurchaseTest, AnAbsurdOwedAmountInTheStoreIsDropped) {
    // Written straight to the key that holds the owed jewels. The next start drops such an amount
    // whole instead of cutting it down to a limit, logs one line that names the key, and stores
    // zero so that later starts find nothing.
    settings()->setIntegerForKey("pendingjewels", 2000000000);
    LogCapture log;
    killAndRestart();
    EXPECT_EQ(data()->getJewel(), 0);
    EXPECT_EQ(log.count("pendingjewels"), 1);
    EXPECT_EQ(PendingGrants::storedAmount(PendingGrants::JEWELS), 0);
}

TEST_F(StorePurchaseTest, ThePiggyBankIsFullAtFiftyFive) {
    data()->plusCurrentPiggyCount(54);
    // The player's own 7 jewels differ from the 54 in the bank, so the label in the coin bar shows
    // which of the two it displays.
    data()->plusJewel(7);
    PiggyBankDlg* piggy = open(PiggyBankDlg::create());
    eng::Node* root = piggy->getRoot();
    EXPECT_EQ(host->callsOf("setCurrentDialog").back().argument, "piggy_bank");
    EXPECT_TRUE(visible(root, "not_full"));
    EXPECT_FALSE(visible(root, "full"));
    EXPECT_EQ(textOf(root, "lbl_prog"), "54/55");
    // 54 / 55 is about 98.18 percent, which is why this is compared with a tolerance.
    EXPECT_NEAR(dynamic_cast<eng::ui::LoadingBar*>(at(root, "prog_bar"))->getPercent(), 54.0f / 55.0f * 100.0f, 0.01f);
    EXPECT_EQ(textOf(root, "coin_bar/label"), "7");

    data()->plusCurrentPiggyCount(1);
    // The dialog is already open when the last jewel goes in; this call makes it read the count
    // again.
    piggy->refreshState();
    EXPECT_TRUE(visible(root, "full"));
    EXPECT_TRUE(visible(root, "full/btn_buy"));
    EXPECT_FALSE(visible(root, "not_full"));
    EXPECT_EQ(textOf(root, "lbl_prog"), "55/55");
    EXPECT_FLOAT_EQ(dynamic_cast<eng::ui::LoadingBar*>(at(root, "prog_bar"))->getPercent(), 100.0f);
}

TEST_F(StorePurchaseTest, BreakingThePiggyBankPaysAtTheSuccessAndClosesAfterTheFlights) {
    data()->plusCurrentPiggyCount(55);
    PiggyBankDlg* piggy = open(PiggyBankDlg::create());
    eng::Node* root = piggy->getRoot();
    tapNode(at(root, "full/btn_buy"));
    ASSERT_EQ(host->callsOf("buyProduct").size(), 1u);
    EXPECT_EQ(host->callsOf("buyProduct")[0].argument, piggyId());

    // A failed answer leaves the bank full, so the next success still finds its 55 jewels to pay.
    hostPays(piggyId(), false);
    EXPECT_EQ(data()->getJewel(), 0);
    EXPECT_EQ(data()->getCurrentPiggyCount(), 55);

    hostPays(piggyId());
    EXPECT_EQ(data()->getJewel(), 55);
    EXPECT_EQ(data()->getCurrentPiggyCount(), 0);
    // Between payment and closing neither state is shown, so there is no buy button to press for a
    // bank that is now empty.
    EXPECT_FALSE(visible(root, "full"));
    EXPECT_FALSE(visible(root, "not_full"));
    EXPECT_EQ(textOf(root, "coin_bar/label"), "55");
    EXPECT_EQ(shown<PiggyBankDlg>(), piggy);
    // The jewels were credited before this, so landing only closes the dialog and the total stays
    // at 55.
    flightsLand();
    EXPECT_EQ(shown<PiggyBankDlg>(), nullptr);
    EXPECT_EQ(PiggyBankDlg::_instance, nullptr);
    EXPECT_EQ(data()->getJewel(), 55);
}

TEST_F(StorePurchaseTest, TheFirstPurchaseOfferSellsTwoStagesThenIsGone) {
    data()->setBoosterEnabled(BoosterType::Missile);  // stock 3
    data()->plusEnergy(-3);                            // 2 lives
    FirstBuyThingsDlg* offer = open(FirstBuyThingsDlg::create());
    eng::Node* dlg = at(offer->getRoot(), "dlg");
    EXPECT_EQ(host->callsOf("setCurrentDialog").back().argument, "first_buy");
    EXPECT_EQ(textOf(dlg, "btn_buy/lbl_cost"), "$0.99");
    EXPECT_TRUE(visible(dlg, "1"));
    EXPECT_FALSE(visible(dlg, "4"));

    tapNode(at(dlg, "btn_buy"));
    EXPECT_EQ(host->callsOf("buyProduct").back().argument, firstPurchaseId());
    // The button is off while the store has not answered, so a second tap cannot send a second
    // request.
    EXPECT_FALSE(dynamic_cast<eng::ui::Widget*>(at(dlg, "btn_buy"))->isEnabled());
    hostPays(firstPurchaseId());
    EXPECT_EQ(data()->getJewel(), 10);
    EXPECT_EQ(data()->getBoosterCount(BoosterType::Missile), 4);
    // Five lives are added to the 2 that were left, which goes past the 5 a new player starts
    // with.
    EXPECT_EQ(data()->getEnergy(), 7);
    // True while the first stage is unsold; the purchase turns it false, and the dialog moves on
    // to the second stage.
    EXPECT_FALSE(data()->getIsFirstGift());
    EXPECT_FALSE(data()->getStarterPack());
    EXPECT_EQ(shown<FirstBuyThingsDlg>(), offer);  // stays open, now the starter pack
    EXPECT_FALSE(visible(dlg, "1"));
    EXPECT_FALSE(visible(dlg, "2"));
    EXPECT_TRUE(visible(dlg, "3"));
    EXPECT_TRUE(visible(dlg, "4"));
    EXPECT_TRUE(visible(dlg, "5"));

    // Both stages are sold under one product id, so the player data decides which is paid. This
    // time it is 30 jewels (10 + 30 = 40), one more missile and 7200 seconds of unlimited lives.
    hostPays(firstPurchaseId());
    EXPECT_EQ(data()->getJewel(), 40);
    EXPECT_EQ(data()->getBoosterCount(BoosterType::Missile), 5);
    EXPECT_TRUE(data()->isUnlimitedEnergy());
    // While lives are unlimited this field holds the time at which they end.
    EXPECT_EQ(data()->getLastEnergyTime(), GameClock::now() + 7200);
    EXPECT_TRUE(data()->getStarterPack());
    flightsLand();
    EXPECT_EQ(shown<FirstBuyThingsDlg>(), nullptr);
    EXPECT_EQ(FirstBuyThingsDlg::_instance, nullptr);
    EXPECT_EQ(data()->getJewel(), 40);
}

TEST_F(StorePurchaseTest, TheStarterPackExtendsUnlimitedLivesFromTheirEnd) {
    // Marks the first stage as sold, so the answer below pays the starter pack.
    data()->setIsFirstGift();
    data()->setLastEnergyTime(GameClock::now() + 600);
    data()->plusEnergy(GameData::UNLIMITED_ENERGY);
    open(FirstBuyThingsDlg::create());
    hostPays(firstPurchaseId());
    // 600 seconds were left and 7200 are added to their end, giving 7800; counting from now would
    // have cost the player the 600.
    EXPECT_EQ(data()->getLastEnergyTime(), GameClock::now() + 7800);
    EXPECT_TRUE(data()->isUnlimitedEnergy());
}

TEST_F(StorePurchaseTest, AFailedFirstPurchaseEnablesTheButtonAgain) {
    FirstBuyThingsDlg* offer = open(FirstBuyThingsDlg::create());
    eng::Node* dlg = at(offer->getRoot(), "dlg");
    tapNode(at(dlg, "btn_buy"));
    hostPays(firstPurchaseId(), false);
    EXPECT_TRUE(dynamic_cast<eng::ui::Widget*>(at(dlg, "btn_buy"))->isEnabled());
    EXPECT_EQ(data()->getJewel(), 0);
    // After a failure the offer is still at its first stage and can be tried again.
    EXPECT_TRUE(data()->getIsFirstGift());
}
