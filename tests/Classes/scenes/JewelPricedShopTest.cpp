/*
 * Checks the dialogs that sell packs for jewels: coins, three kinds of booster and lives. A test
 * fills the player data, opens a shop, taps a buy button found by its node path, and then reads
 * jewels and goods back from the data. Coins and boosters are credited at the tap, whereas lives
 * are credited when their flights land, so the tests on lives look at the data both before and
 * after flightsLand(). Closing a shop takes frames, which is why app->step(30) or flightsLand()
 * follows close().
 */
#include <gtest/gtest.h>
#include <functional>
#include "Classes/scenes/ShopFixture.h"
#include "core/BoosterType.h"
#include "data/Localization.h"
#include "engine/ui/Button.h"
#include "scenes/CoinShopDialog.h"
#include "scenes/JewelShopDialog.h"
#include "scenes/LifeShopDialog.h"
#include "scenes/PurchaseColorPickerDialog.h"
#include "scenes/PurchaseMagicCandyDialog.h"
#include "scenes/PurchaseRocketDialog.h"
#include "support/LogCapture.h"

namespace {

// Gives the tests one way to reach a shop's root node through the common base, from which they
// look up children by path.
class JewelPricedShopTest : public ShopFixture {
protected:
    eng::Node* root(JewelPricedShop* shop) { return shop->getRoot(); }
};

}  // namespace

// A purchase needs strictly more jewels than the price: pack 1 costs 9, so a player holding
// exactly 9 is refused and keeps them.
TEST_F(JewelPricedShopTest, ExactlyThePriceIsRefusedAndTheJewelShopOpensInItsPlace) {
    data()->plusJewel(9);
    // The 7 is an unusual z-order picked up again below: the jewel shop must take over the order
    // of the shop it replaces.
    CoinShopDialog* shop = open(CoinShopDialog::create(), 7);
    tapNode(at(root(shop), "btn_buy1"));
    app->step(30);  // the shop's close

    EXPECT_EQ(data()->getJewel(), 9);
    EXPECT_EQ(data()->getCoin(), 0);
    EXPECT_EQ(shown<CoinShopDialog>(), nullptr);
    JewelShopDialog* jewels = shown<JewelShopDialog>();
    ASSERT_NE(jewels, nullptr);
    EXPECT_EQ(jewels->getLocalZOrder(), 7);
    EXPECT_EQ(JewelShopDialog::_instance, jewels);
}

// The lowest balance that buys: 10 jewels against a price of 9 leaves 1.
TEST_F(JewelPricedShopTest, OneJewelMoreThanThePriceBuysAndTheShopStaysOpen) {
    data()->plusJewel(10);
    CoinShopDialog* shop = open(CoinShopDialog::create());
    tapNode(at(root(shop), "btn_buy1"));

    // Coins are paid at the click, before any flight lands.
    EXPECT_EQ(data()->getCoin(), 3000);
    EXPECT_EQ(data()->getJewel(), 1);
    flightsLand();
    // The same total after the landing shows that the coin flights are only a picture; crediting
    // there as well would give 6000.
    EXPECT_EQ(data()->getCoin(), 3000);
    EXPECT_EQ(shown<CoinShopDialog>(), shop);
    EXPECT_EQ(shown<JewelShopDialog>(), nullptr);
}

TEST_F(JewelPricedShopTest, ShowsEachShopsPacksPricesTitleAndAnalyticsName) {
    struct Case {
        std::function<JewelPricedShop*()> create;
        const char* analytics;
        const char* title;
        const char* labels[3];
        const char* prices[3];
    };
    // A null title skips the title check, because only the coin shop's title is compared here.
    const Case cases[] = {
        {[] { return CoinShopDialog::create(); }, "coin_shop", "Coin Shop",
         {"3000 Coins", "10500 Coins", "55000 Coins"}, {"9", "30", "150"}},
        {[] { return PurchaseRocketDialog::create(); }, "buy_rocketbooster", nullptr,
         {"6 items", "3 items", "1 item"}, {"52", "27", "9"}},
        {[] { return PurchaseMagicCandyDialog::create(); }, "buy_magicbooster", nullptr,
         {"6 items", "3 items", "1 item"}, {"36", "18", "6"}},
        {[] { return PurchaseColorPickerDialog::create(); }, "buy_colorpickerbooster", nullptr,
         {"6 items", "3 items", "1 item"}, {"30", "15", "5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.analytics);
        JewelPricedShop* shop = open(c.create());
        ASSERT_NE(shop, nullptr);
        // The host records each call, so the last one belongs to the shop just opened.
        EXPECT_EQ(host->callsOf("setCurrentDialog").back().argument, c.analytics);
        if (c.title) {
            EXPECT_EQ(textOf(root(shop), "lbl_title"), c.title);
        }
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(textOf(root(shop), DialogKit::format("lbl_pack%d", i + 1)), c.labels[i]);
            EXPECT_EQ(textOf(root(shop), DialogKit::format("btn_buy%d/lbl_cost", i + 1)), c.prices[i]);
            // Node names count from 1 but tags from 0: btn_buy1 carries tag 0, the index of its
            // pack.
            EXPECT_EQ(at(root(shop), DialogKit::format("btn_buy%d", i + 1))->getTag(), i);
        }
        // The shop has to be gone before the next case opens its own.
        shop->close();
        app->step(30);
    }
}

TEST_F(JewelPricedShopTest, BoosterPacksAddTheirCountForTheirPrice) {
    struct Case {
        std::function<JewelPricedShop*()> create;
        BoosterType type;
        int pack;
        int price;
        int count;
    };
    const Case cases[] = {
        {[] { return PurchaseRocketDialog::create(); }, BoosterType::Missile, 0, 52, 6},
        {[] { return PurchaseRocketDialog::create(); }, BoosterType::Missile, 2, 9, 1},
        {[] { return PurchaseMagicCandyDialog::create(); }, BoosterType::RainbowBall, 1, 18, 3},
        {[] { return PurchaseColorPickerDialog::create(); }, BoosterType::PickColor, 0, 30, 6},
        {[] { return PurchaseColorPickerDialog::create(); }, BoosterType::PickColor, 2, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        // A booster still locked would take the jewels and add nothing, as the rocket test below
        // shows, so each type is unlocked first.
        data()->setBoosterEnabled(c.type);
        const int before = data()->getBoosterCount(c.type);
        // Brings the balance to price + 1 whatever the last case left. With 1 jewel left over and
        // a price of 9, the sum adds -1 + 9 + 1 = 9, which makes 10.
        data()->plusJewel(-data()->getJewel() + c.price + 1);
        JewelPricedShop* shop = open(c.create());
        tapNode(at(root(shop), DialogKit::format("btn_buy%d", c.pack + 1)));
        EXPECT_EQ(data()->getJewel(), 1);
        EXPECT_EQ(data()->getBoosterCount(c.type), before + c.count);
        EXPECT_EQ(shown<JewelPricedShop>(), shop);
        shop->close();
        app->step(30);
    }
}

// Buying does not depend on the unlock: 60 - 52 = 8 jewels remain, yet the count of the locked
// booster stays 0.
TEST_F(JewelPricedShopTest, SixRocketsWhileLockedTakeTheJewelsAndAddNone) {
    data()->plusJewel(60);
    PurchaseRocketDialog* shop = open(PurchaseRocketDialog::create());
    tapNode(at(root(shop), "btn_buy1"));
    EXPECT_EQ(data()->getJewel(), 8);
    EXPECT_FALSE(data()->getBoosterEnabled(BoosterType::Missile));
    EXPECT_EQ(data()->getBoosterCount(BoosterType::Missile), 0);
}

TEST_F(JewelPricedShopTest, LivesArriveWithTheThirdFlightAndRestartTheClock) {
    // A new player holds 5 lives, so this empties them.
    data()->plusEnergy(-5);
    data()->plusJewel(30);
    LifeShopDialog* shop = LifeShopDialog::create();
    ASSERT_TRUE(shop->initWithScene(nullptr));
    open(shop);
    EXPECT_EQ(host->callsOf("setCurrentDialog").back().argument, "life_shop");
    EXPECT_EQ(textOf(root(shop), "lbl_pack2"), "10 Lives");
    // Moves the clock off the fixture's noon, so that the time stored with the lives can be told
    // from the starting time.
    GameClock::advance(100);

    tapNode(at(root(shop), "btn_buy2"));
    // Pack 2 costs 14 jewels: 30 - 14 = 16.
    EXPECT_EQ(data()->getJewel(), 16);  // taken at the click
    EXPECT_EQ(data()->getEnergy(), 0);  // the lives are still flying
    flightsLand();
    EXPECT_EQ(data()->getEnergy(), 10);
    EXPECT_EQ(data()->getLastEnergyTime(), kMonday + 12 * 3600 + 100);
    // Lives in flight are kept in a stored pending amount. It must be back at 0 once they are
    // credited, or a later start would grant them again.
    EXPECT_EQ(PendingGrants::storedAmount(PendingGrants::LIVES), 0);
}

// Closing the shop in mid-flight must neither lose the paid lives nor pay them twice. Pack 3 costs
// 25 jewels and holds 15 lives, so 30 jewels become 5 and 0 lives become 15.
TEST_F(JewelPricedShopTest, LivesStillFlyingWhenTheShopClosesArriveOnce) {
    data()->plusEnergy(-5);
    data()->plusJewel(30);
    LifeShopDialog* shop = LifeShopDialog::create();
    ASSERT_TRUE(shop->initWithScene(nullptr));
    open(shop);
    tapNode(at(root(shop), "btn_buy3"));
    ASSERT_EQ(data()->getEnergy(), 0);
    shop->close();
    flightsLand();

    EXPECT_EQ(shown<LifeShopDialog>(), nullptr);
    EXPECT_EQ(LifeShopDialog::_instance, nullptr);
    EXPECT_EQ(data()->getEnergy(), 15);
    EXPECT_EQ(data()->getJewel(), 5);
    EXPECT_EQ(PendingGrants::storedAmount(PendingGrants::LIVES), 0);
}

TEST_F(JewelPricedShopTest, TheLivesVideoPaysOneLifeOnlyWhileTheShopIsOpen) {
    data()->plusEnergy(-5);
    LifeShopDialog* shop = LifeShopDialog::create();
    ASSERT_TRUE(shop->initWithScene(nullptr));
    open(shop);
    EXPECT_TRUE(at(root(shop), "btn_guang")->isVisible());
    tapNode(at(root(shop), "btn_guang"));
    ASSERT_EQ(host->callsOf("showRewardVideoAds").size(), 1u);
    EXPECT_EQ(host->callsOf("showRewardVideoAds")[0].argument, "8");

    // Plays the host's part and reports the video as watched, with the same number 8 that the
    // request carried.
    VumoBridge::rewardedVideoOnRedward(8);
    app->step(1);
    // After one frame the reward is only on its way; like bought lives, it counts on landing.
    EXPECT_EQ(data()->getEnergy(), 0);
    flightsLand();
    EXPECT_EQ(data()->getEnergy(), 1);

    shop->close();
    app->step(30);
    // The same report with no shop open must pay nothing, so the total stays at 1.
    VumoBridge::rewardedVideoOnRedward(8);
    app->step(1);
    flightsLand();
    EXPECT_EQ(data()->getEnergy(), 1);
}

// The button is set during initWithScene(), so the shop need not be opened to check it.
TEST_F(JewelPricedShopTest, TheVideoButtonHidesWithoutAVideo) {
    host->videoAvailable = false;
    LifeShopDialog* shop = LifeShopDialog::create();
    ASSERT_TRUE(shop->initWithScene(nullptr));
    EXPECT_FALSE(at(root(shop), "btn_guang")->isVisible());
}

TEST_F(JewelPricedShopTest, ALayoutMissingItsButtonsStillOpensAndSaysWhatIsMissing) {
    // Replaces the layout with one that has only the title, so every lookup of a button or pack
    // label fails.
    env->writeDataFile("new/Scene/coin_shop.csb",
                       "{\"type\": \"Node\", \"name\": \"root\", \"size\": [720, 1280], \"children\": ["
                       "{\"type\": \"Text\", \"name\": \"lbl_title\", \"text\": \"\"}]}");
    // Has to exist before the shop is created, since the missing nodes are reported while it is
    // built.
    LogCapture log;
    CoinShopDialog* shop = open(CoinShopDialog::create());
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shown<CoinShopDialog>(), shop);
    EXPECT_EQ(textOf(root(shop), "lbl_title"), "Coin Shop");
    // Counts whole lines that match exactly, so a report made twice would fail the test.
    auto lines = [&log](const std::string& line) {
        int n = 0;
        for (const std::string& l : log.lines()) n += l == line;
        return n;
    };
    EXPECT_EQ(lines("new/Scene/coin_shop.csb: no node btn_buy1"), 1);
    EXPECT_EQ(lines("new/Scene/coin_shop.csb: no node btn_close"), 1);
    // The player has no jewels here, so the call takes the refusal path and no coins arrive.
    shop->onClickBuy(0);  // still refused or paid by the rules, without its button
    EXPECT_EQ(data()->getCoin(), 0);
}

TEST_F(JewelPricedShopTest, TheTextsFollowALanguageChangeWhileOpen) {
    CoinShopDialog* shop = open(CoinShopDialog::create());
    ASSERT_EQ(textOf(root(shop), "lbl_pack1"), "3000 Coins");
    ASSERT_TRUE(Localization::getInstance()->changeLanguage(1));  // French
    const std::string french = DialogKit::localized("lobby_coinstore_coins");
    // Rules out a pass in which the lookup still returned the English word.
    EXPECT_NE(french, "Coins");
    EXPECT_EQ(textOf(root(shop), "lbl_pack1"), "3000 " + french);
    EXPECT_EQ(textOf(root(shop), "lbl_title"), DialogKit::localized("lobby_coinstore_title"));
}

TEST_F(JewelPricedShopTest, LivesPaidForWhenTheGameIsKilledMidFlightArriveAfterTheRestart) {
    // Not a fresh install (those load as 5 lives): the clock of lives has run before.
    data()->setLastEnergyTime(GameClock::now() - 60);
    data()->plusEnergy(-5);
    data()->plusJewel(9);
    LifeShopDialog* shop = LifeShopDialog::create();
    ASSERT_TRUE(shop->initWithScene(nullptr));
    open(shop);
    // Pack 1 costs 8 of the 9 jewels and holds 5 lives.
    tapNode(at(root(shop), "btn_buy1"));
    ASSERT_EQ(data()->getEnergy(), 0);

    // The restart comes before any landing, so the 5 lives can only come from the stored pending
    // amount.
    killAndRestart();
    EXPECT_EQ(data()->getJewel(), 1);
    EXPECT_EQ(data()->getEnergy(), 5);
    // A second restart finds the pending amount already used up, so the lives stay at 5 instead of
    // reaching 10.
    killAndRestart();
    EXPECT_EQ(data()->getEnergy(), 5);
}
