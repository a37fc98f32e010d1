/*
 * Checks when the campaign bot reaches for a booster: in a level that goes badly, once a shot,
 * from stock or else through the shop. Each test starts a level of 30 moves and 2 targets and then
 * writes the moves left and the targets done straight into it, so no shots are needed to get
 * there.
 */
#include "sim/CampaignBot.h"
#include <gtest/gtest.h>
#include "core/BoosterType.h"
#include "core/GameState.h"
#include "data/GameData.h"
#include "engine/platform/HeadlessApp.h"
#include "gameplay/GamePlayLayer.h"
#include "level/Level.h"
#include "sim/GameDriver.h"
#include "Classes/gameplay/GamePlayFixture.h"

namespace {

// A row of red and green pairs: nothing bursts from one shot.
const char* const MAP = "0_0_11/1_0_11/2_0_12/3_0_12/4_0_11/5_0_11/6_0_12/7_0_12/8_0_11/9_0_11/10_0_12";

class CampaignBotTest : public GamePlayFixture {
protected:
    void SetUp() override {
        GamePlayFixture::SetUp();
        ASSERT_TRUE(startLevel(levelJson(MAP, 1, 30, 2)));
    }
};

TEST_F(CampaignBotTest, ALevelGoesBadlyWithAThirdOfItsMovesLeftAndUnderHalfItsTargets) {
    struct Case {
        int remainMove;
        int doneTarget;
        bool badly;
    };
    // Both limits are tested on their edge. 10 of 30 moves is exactly a third and counts as bad,
    // 11 does not; 1 of 2 targets is exactly half and no longer under it.
    const Case cases[] = {{10, 0, true}, {11, 0, false}, {1, 0, true}, {10, 1, false}, {30, 0, false}};
    for (const Case& c : cases) {
        level->remainMove = c.remainMove;
        level->doneTarget = c.doneTarget;
        EXPECT_EQ(CampaignBot::goingBadly(*layer), c.badly) << c.remainMove << " moves, " << c.doneTarget << " done";
    }
}

TEST_F(CampaignBotTest, ABoosterInStockIsPressedOnceAShotOnlyWhenTheLevelGoesBadly) {
    GameData* data = GameData::getInstance();
    data->setBoosterEnabled(BoosterType::Missile);
    const int stock = data->getBoosterCount(BoosterType::Missile);
    ASSERT_GT(stock, 0);
    GameDriver driver(app->director());
    CampaignBot bot;
    EXPECT_FALSE(bot.useBooster(driver, *layer, 0)) << "30 moves left: not going badly";

    // 5 of 30 moves with no target done is going badly, so the same call now presses the booster.
    level->remainMove = 5;
    ASSERT_TRUE(CampaignBot::readyToShoot(*layer));
    EXPECT_TRUE(bot.useBooster(driver, *layer, 0));
    // The press needs some frames before the booster leaves the stock and lies armed.
    driver.step(40);
    EXPECT_EQ(data->getBoosterCount(BoosterType::Missile), stock - 1);
    EXPECT_EQ(layer->preparedBooster, static_cast<int>(BoosterType::Missile));
    EXPECT_FALSE(bot.useBooster(driver, *layer, 0)) << "one booster a shot";
    EXPECT_TRUE(bot.fireArmedRocket(driver, *layer));
    // Firing the rocket disarms it, which ends the shot.
    EXPECT_TRUE(app->stepUntil([&] { return layer->preparedBooster == GamePlayLayer::NO_BOOSTER; }, 60));
}

TEST_F(CampaignBotTest, WithoutStockTheShopIsOpenedOnlyWhenTheJewelsPayForOneBooster) {
    GameData* data = GameData::getInstance();
    data->setBoosterEnabled(BoosterType::Missile);
    while (data->getBoosterCount(BoosterType::Missile) > 0) data->decBoosterCount(BoosterType::Missile);
    GameDriver driver(app->director());
    CampaignBot bot;
    level->remainMove = 5;
    // One rocket costs 9 jewels: 9 are not enough, 10 are.
    EXPECT_FALSE(bot.useBooster(driver, *layer, 9));
    EXPECT_TRUE(bot.useBooster(driver, *layer, 10));
    // Gives the shop's dialog time to open.
    driver.step(60);
    EXPECT_EQ(driver.topDialogClass(), "PurchaseRocketDialog");
}

}  // namespace
