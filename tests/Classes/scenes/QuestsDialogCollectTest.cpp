/*
 * Checks what the quest list does when a gift is collected and when a wait cannot be paid off.
 * Quests are written to the settings as text, loaded by AchievementManager and then shown by a
 * QuestsDialog. The tests call the dialog's handlers directly with a slot index from 0, step one
 * frame and look for the dialog that came up.
 */
#include <gtest/gtest.h>
#include "Classes/scenes/ShopFixture.h"
#include "data/AchievementManager.h"
#include "engine/render/Texture2D.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/ui/ImageView.h"
#include "scenes/GetRewardDialog.h"
#include "scenes/JewelShopDialog.h"
#include "scenes/QuestsDialog.h"

namespace {

class QuestsDialogCollectTest : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        AchievementManager::getInstance()->load();
    }
    void TearDown() override {
        // The game stops before the manager is destroyed, and the base fixture goes last,
        // mirroring SetUp.
        stopGame();
        AchievementManager::destroyInstance();
        ShopFixture::TearDown();
    }
    // Loads again after writing, because SetUp loaded the manager before these strings were
    // stored. The last two fields of a quest are its gift kind and amount.
    void storeQuests(const char* q1, const char* q2, const char* q3) {
        settings()->setStringForKey("quest1", q1);
        settings()->setStringForKey("quest2", q2);
        settings()->setStringForKey("quest3", q3);
        AchievementManager::getInstance()->load();
    }
};

}  // namespace

TEST_F(QuestsDialogCollectTest, CollectingShowsTheGiftNoticeOverTheListAndPaysOnce) {
    // Slot 1: a finished quest whose gift is 300 coins (gift kind 3).
    storeQuests("2,18,18,3,300", "3,20,5,1,1", "7,10,4,0,2");
    QuestsDialog* quests = open(QuestsDialog::create(), 10);
    quests->onCollect(0);
    app->step(1);

    GetRewardDialog* notice = shown<GetRewardDialog>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getParent(), scene);
    EXPECT_EQ(notice->getLocalZOrder(), 10);
    EXPECT_EQ(textOf(notice->getRoot(), "dlg/lbl_cost"), "300");
    auto* icon = dynamic_cast<eng::ui::ImageView*>(at(notice->getRoot(), "dlg/img_coin"));
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->getFrame(), nullptr);
    const std::string gift = AchievementTask::getGiftImagePath(3);
    // Only the end of the path is compared, since the texture's path may have a directory in front
    // of the name.
    const std::string& path = icon->getFrame()->getTexture()->getPath();
    EXPECT_EQ(path.substr(path.size() - gift.size()), gift);
    EXPECT_EQ(data()->getCoin(), 300);

    app->step(150);  // the notice closes itself after 1.8 s
    EXPECT_EQ(shown<GetRewardDialog>(), nullptr);
    EXPECT_EQ(shown<QuestsDialog>(), quests);
    // Still 300: neither the notice nor its closing pays the gift a second time.
    EXPECT_EQ(data()->getCoin(), 300);
}

TEST_F(QuestsDialogCollectTest, TooFewJewelsToSkipTheWaitOpenTheJewelShop) {
    storeQuests("2,18,3,3,300", "3,20,5,1,1", "7,10,4,0,2");
    data()->setQuestDelayTime(0, false);
    data()->plusJewel(1);
    QuestsDialog* quests = open(QuestsDialog::create(), 10);
    quests->onGetNow(0);
    app->step(1);
    JewelShopDialog* shop = shown<JewelShopDialog>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getLocalZOrder(), 10);
    EXPECT_EQ(data()->getJewel(), 1);
    // The wait is two hours, 7200 s, with one second of slack; a failed purchase must leave both
    // it and the single jewel untouched.
    EXPECT_GE(data()->getQuestDelayTime(0), GameClock::now() + 7199);
}
