/*
 * Drives the quest dialog in a headless app and checks what its three slots show and what a tap, a
 * collected gift, a video or a jewel payment changes. A test stores three quest texts, sets waits
 * or the clock, opens the dialog and then reads both the nodes and the player data. Calls to the
 * platform go to a recording host, so video requests can be inspected and their rewards reported
 * by hand. The app, the scene and the managers belong to one run of the game, and restartGame()
 * replaces them while stored data stays.
 */
#include <memory>
#include <string>
#include "Classes/data/GameDataFixture.h"
#include "cache/SoundManager.h"
#include "data/AchievementManager.h"
#include "engine/layout/NodeSearch.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "platform/BridgeRegistry.h"
#include "platform/VumoBridge.h"
#include "scenes/JewelShopDialog.h"
#include "scenes/QuestsDialog.h"
#include "support/RecordingHost.h"

namespace {

constexpr int kShowFrames = 40;  // the drop-in has landed

class QuestDialog : public GameDataFixture {
protected:
    void SetUp() override {
        GameDataFixture::SetUp();
        // The bridge takes ownership of the host in the move below, so the raw pointer is kept
        // first for reading recorded calls. The host is in place before the game starts and can
        // record from the first frame.
        auto recording = std::make_unique<RecordingHost>();
        host = recording.get();
        VumoBridge::setHost(std::move(recording));
        startGame();
    }

    void TearDown() override {
        // Takes things down in reverse order: the app and its managers go while the host is still
        // installed, and the player data of the base fixture goes last.
        stopGame();
        VumoBridge::setHost(nullptr);
        BridgeRegistry::clear();
        GameDataFixture::TearDown();
    }

    // A start of the game: the player data and the quests load from the store.
    void startGame() {
        restart();
        AchievementManager::getInstance()->load();
        app = std::make_unique<eng::HeadlessApp>();
        scene = eng::Scene::create();
        app->runScene(scene);
    }
    // Leaves scene and dialog pointing at the ended run. startGame() sets a new scene, but a test
    // must call openDialog() again before it uses dialog.
    void stopGame() {
        app.reset();
        AchievementManager::destroyInstance();
        SoundManager::destroyInstance();
    }
    void restartGame() {
        stopGame();
        startGame();
    }

    // A text holds kind, target, progress, gift kind and gift count: "3,20,5,1,1" is kind 3 with 5
    // of 20 done and one gift of kind 1. The load at the end is needed because the manager works
    // on its own tasks and not on the stored texts.
    void storeQuests(const char* q1, const char* q2, const char* q3) {
        settings()->setStringForKey("quest1", q1);
        settings()->setStringForKey("quest2", q2);
        settings()->setStringForKey("quest3", q3);
        AchievementManager::getInstance()->load();
    }

    QuestsDialog* openDialog() {
        dialog = QuestsDialog::create();
        EXPECT_NE(dialog, nullptr);
        dialog->show(scene, 10);
        app->step(kShowFrames);
        return dialog;
    }

    // Goes down one or two levels by child name and gives null when a name is not found. visible()
    // and text() use the result directly, so they need names that exist.
    eng::Node* node(int slot, const char* path1, const char* path2 = nullptr) {
        eng::Node* found = dialog->getSlotNode(slot)->getChildByName(path1);
        return path2 && found ? found->getChildByName(path2) : found;
    }
    bool visible(int slot, const char* name) { return node(slot, name)->isVisible(); }
    std::string text(int slot, const char* path1, const char* path2) {
        return dynamic_cast<eng::ui::Text*>(node(slot, path1, path2))->getString();
    }
    // "done", "wait" or "ongoing", read from what the slot shows.
    std::string state(int slot) {
        if (visible(slot, "done")) return "done";
        // "mixed" and "none" stand for combinations that no proper state has, such as the wait
        // panel together with the progress panel. A test that expects a real state then fails with
        // a telling word.
        if (visible(slot, "wait")) return visible(slot, "assit") || visible(slot, "ongoing") ? "mixed" : "wait";
        return visible(slot, "ongoing") && visible(slot, "assit") ? "ongoing" : "none";
    }
    const AchievementTask& task(int slot) { return *AchievementManager::getInstance()->getTask(slot); }

    // Sends a real tap through the app, so it also covers the wiring of the button, which direct
    // calls such as dialog->onCollect() bypass.
    void tapNode(eng::Node* target) {
        app->tap(target->convertToWorldSpaceAR(eng::Vec2(0, 0)));
        app->step(10);  // the press feedback and the click
    }

    RecordingHost* host = nullptr;
    std::unique_ptr<eng::HeadlessApp> app;
    eng::Scene* scene = nullptr;
    QuestsDialog* dialog = nullptr;
};

TEST_F(QuestDialog, ShowsEachSlotInItsState) {
    storeQuests("2,18,18,3,300", "3,20,5,1,1", "7,10,4,0,2");
    data()->setQuestDelayTime(2, false);
    // A wait lasts 7200 seconds, so moving the clock on by 7200 - 100 leaves 100 seconds, shown as
    // "01:40".
    GameClock::advance(7200 - 100);
    openDialog();

    EXPECT_EQ(state(0), "done");
    EXPECT_FALSE(visible(0, "btn_refresh"));
    EXPECT_EQ(text(0, "assit", "lbl_target"), "     Get Stars.     ");
    EXPECT_EQ(text(0, "assit", "lbl_count"), "18/18");
    EXPECT_EQ(dynamic_cast<eng::ui::Text*>(node(0, "assit", "reward")->getChildByName("lbl_count"))->getString(), "300");

    EXPECT_EQ(state(1), "ongoing");
    EXPECT_TRUE(visible(1, "btn_refresh"));
    EXPECT_EQ(text(1, "assit", "lbl_count"), "5/20");
    auto* bar = dynamic_cast<eng::ui::LoadingBar*>(node(1, "ongoing", "pronode")->getChildByName("pro_bar"));
    // 5 of 20 is 25 percent.
    EXPECT_FLOAT_EQ(bar->getPercent(), 25.0f);
    eng::Node* icon = node(1, "assit", "img_target");
    // The content size ignores scaling, so it is multiplied by the scale to get the width on
    // screen.
    EXPECT_FLOAT_EQ(icon->getContentSize().width * icon->getScaleX(), 40.0f);

    EXPECT_EQ(state(2), "wait");
    EXPECT_EQ(text(2, "wait", "lbl_time"), "01:40");
    EXPECT_EQ(host->callsOf("setCurrentDialog").back().argument, "quest_dlg");
}

TEST_F(QuestDialog, CollectingPaysOnceAndRefillsByKind) {
    storeQuests("2,18,18,3,300", "3,20,20,4,2", "7,10,4,0,2");
    // Takes energy away first so that the gift of 2 from the second slot shows in the count, which
    // must then read 3.
    data()->plusEnergy(-4);
    openDialog();

    tapNode(node(0, "done", "btn_ok"));
    EXPECT_EQ(data()->getCoin(), 300);
    EXPECT_EQ(state(0), "ongoing");  // an immediate quest refills at once
    EXPECT_EQ(task(0).progress, 0);
    EXPECT_NE(task(0).id, 2);
    // The slot already holds a new quest with no progress, so a second collect finds nothing
    // finished and pays nothing.
    dialog->onCollect(0);
    EXPECT_EQ(data()->getCoin(), 300);

    dialog->onCollect(1);
    EXPECT_EQ(data()->getEnergy(), 3);
    EXPECT_EQ(state(1), "wait");  // the other kinds wait two hours
    EXPECT_EQ(text(1, "wait", "lbl_time"), "02:00:00");
    // A waiting slot cannot be collected either, so energy stays at 3.
    dialog->onCollect(1);
    EXPECT_EQ(data()->getEnergy(), 3);
    // The next quest is drawn and stored at the moment of collecting, although the player sees it
    // only after the wait.
    EXPECT_EQ(settings()->getStringForKey("quest2", ""), task(1).serialize());

    // The same after a restart, and the slot refills once its wait has run out.
    const std::string waiting = task(1).serialize();
    // Leaves 200 of the 7200 seconds, which is 3 minutes and 20 seconds.
    GameClock::advance(7000);
    restartGame();
    openDialog();
    EXPECT_EQ(task(1).serialize(), waiting);
    EXPECT_EQ(state(1), "wait");
    EXPECT_EQ(text(1, "wait", "lbl_time"), "03:20");
    GameClock::advance(200);
    // The dialog stays open here: it has to notice the end of the wait by itself while frames run.
    app->step(61);
    EXPECT_EQ(state(1), "ongoing");
    // The end of the wait reveals the quest drawn earlier and does not draw another.
    EXPECT_EQ(task(1).serialize(), waiting);
}

TEST_F(QuestDialog, BoosterGiftGoesToAnUnlockedBooster) {
    // The first quest is finished at 7 of 7 and carries a gift of kind 1 with count 3. The
    // expected 6 is the booster's total after the payment, not the size of the gift.
    storeQuests("8,7,7,1,3", "3,20,5,3,100", "1,4,0,4,1");
    data()->setBoosterEnabled(BoosterType::RainbowBall);
    openDialog();
    dialog->onCollect(0);
    EXPECT_EQ(data()->getBoosterCount(BoosterType::RainbowBall), 6);
}

TEST_F(QuestDialog, RefreshingAnOngoingQuestMakesTheSlotWait) {
    storeQuests("2,18,3,3,300", "3,20,5,1,1", "7,10,4,0,2");
    openDialog();
    const std::string before = task(1).serialize();
    tapNode(node(1, "btn_refresh"));
    // The quest is exchanged at once and the two-hour wait starts from the same moment, so a
    // refresh cannot be repeated while the slot waits.
    EXPECT_NE(task(1).serialize(), before);
    EXPECT_EQ(state(1), "wait");
    EXPECT_FALSE(visible(1, "btn_refresh"));
    EXPECT_EQ(data()->getQuestDelayTime(1), GameClock::now() + 7200);
}

TEST_F(QuestDialog, VideoSkipsTheWaitOnlyWhileTheDialogIsOpen) {
    storeQuests("2,18,3,3,300", "3,20,5,1,1", "7,10,4,0,2");
    data()->setQuestDelayTime(2, false);
    openDialog();
    eng::Node* movie = node(2, "wait", "btn_movie");
    EXPECT_TRUE(dynamic_cast<eng::ui::Widget*>(movie)->isEnabled());
    EXPECT_TRUE(movie->getChildByName("img_movie")->isVisible());

    tapNode(movie);
    ASSERT_EQ(host->callsOf("showRewardVideoAds").size(), 1u);
    EXPECT_EQ(host->callsOf("showRewardVideoAds")[0].argument, "66");
    const std::string before = task(2).serialize();
    // Reports the reward under the number that the request carried, 66. The step after it lets the
    // dialog act on the report.
    VumoBridge::rewardedVideoOnRedward(66);
    app->step();
    EXPECT_EQ(state(2), "ongoing");
    EXPECT_NE(task(2).serialize(), before);
    // An end time equal to now means that no wait is left.
    EXPECT_EQ(data()->getQuestDelayTime(2), GameClock::now());

    // A second report of the same video finds no waiting slot.
    const std::string refilled = task(2).serialize();
    VumoBridge::rewardedVideoOnRedward(66);
    app->step();
    EXPECT_EQ(task(2).serialize(), refilled);

    // Closed, the dialog hears no video.
    data()->setQuestDelayTime(2, false);
    dialog->close();
    app->step(kShowFrames);
    VumoBridge::rewardedVideoOnRedward(66);
    app->step();
    EXPECT_EQ(task(2).serialize(), refilled);
}

TEST_F(QuestDialog, NoVideoReadyDisablesTheVideoButton) {
    // Set before the dialog opens, so the waiting slot is shown with no video to offer.
    host->videoAvailable = false;
    storeQuests("2,18,3,3,300", "3,20,5,1,1", "7,10,4,0,2");
    data()->setQuestDelayTime(0, false);
    openDialog();
    eng::Node* movie = node(0, "wait", "btn_movie");
    EXPECT_FALSE(dynamic_cast<eng::ui::Widget*>(movie)->isEnabled());
    EXPECT_FALSE(movie->getChildByName("img_movie")->isVisible());
}

TEST_F(QuestDialog, JewelsSkipTheWaitWhenThePlayerHasTwo) {
    storeQuests("2,18,3,3,300", "3,20,5,1,1", "7,10,4,0,2");
    data()->setQuestDelayTime(0, false);
    // One jewel is one short of the price. Nothing is taken, and the slot keeps both its wait and
    // its quest.
    data()->plusJewel(1);
    openDialog();
    const std::string before = task(0).serialize();
    dialog->onGetNow(0);
    EXPECT_EQ(data()->getJewel(), 1);
    EXPECT_EQ(state(0), "wait");
    EXPECT_EQ(task(0).serialize(), before);
    // Too few jewels open the jewel shop over the list; closed, the list is in front again.
    app->step(kShowFrames);
    ASSERT_NE(JewelShopDialog::_instance, nullptr);
    JewelShopDialog::_instance->close();
    app->step(kShowFrames);

    // 1 + 2 makes 3 jewels, and the skip takes 2, so 1 remains.
    data()->plusJewel(2);
    tapNode(node(0, "wait", "btn_getnow"));
    EXPECT_EQ(data()->getJewel(), 1);
    EXPECT_EQ(state(0), "ongoing");
    EXPECT_NE(task(0).serialize(), before);
    // The slot no longer waits, so asking again costs nothing.
    dialog->onGetNow(0);
    EXPECT_EQ(data()->getJewel(), 1);
}

TEST_F(QuestDialog, ClockSetBackKeepsTheWaitWithinTwoHours) {
    storeQuests("2,18,3,3,300", "3,20,5,1,1", "7,10,4,0,2");
    data()->setQuestDelayTime(1, false);
    // A day back would leave 86400 + 7200 = 93600 seconds to wait. The dialog cuts this to 7200
    // and also writes the new end time to the player data, so the display and the data agree.
    GameClock::advance(-86400);
    openDialog();
    EXPECT_EQ(state(1), "wait");
    EXPECT_EQ(text(1, "wait", "lbl_time"), "02:00:00");
    EXPECT_EQ(data()->getQuestDelayTime(1), GameClock::now() + 7200);
}

TEST_F(QuestDialog, CloseButtonClosesTheDialog) {
    storeQuests("2,18,3,3,300", "3,20,5,1,1", "7,10,4,0,2");
    openDialog();
    // Closing takes the dialog out of its parent, which could free it. The extra reference keeps
    // it readable for the checks below and is given back by release() at the end.
    dialog->retain();
    eng::Node* closeButton = eng::seekNodeByName(dialog, "btn_close");
    ASSERT_NE(closeButton, nullptr);
    tapNode(closeButton);
    app->step(kShowFrames);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(dialog->getCloseReason(), Popup::REASON_CLOSED);
    dialog->release();
}

}  // namespace
