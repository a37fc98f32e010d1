/*
 * Checks the notice that tells the player progress cannot be saved. A test opens the settings
 * store on a usable or a missing folder, asks for the notice on the running scene, and reads its
 * text, place and lifetime. The store and the language data are singletons that outlive a test, so
 * the fixture destroys both afterwards; otherwise a failed store or a chosen language would leak
 * into the next one.
 */
#include "ui/StorageNotice.h"
#include <gtest/gtest.h>
#include "data/Localization.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Text.h"
#include "support/LogCapture.h"
#include "support/TestEnvironment.h"

namespace {

class StorageNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = eng::Scene::create();
        app.runScene(scene);
        app.step(1);
    }
    void TearDown() override {
        eng::SettingsStore::destroyInstance();
        Localization::destroyInstance();
    }

    // A store whose folder does not exist: it cannot save anything this run.
    void openUnsavableStore() {
        // The capture must exist before the store opens to catch its message. Exactly one message
        // proves the store really failed to open for saving.
        LogCapture log;
        eng::SettingsStore::open(env.writablePath() + "no/such/folder/settings.db");
        ASSERT_EQ(log.count("progress cannot be saved"), 1);
    }

    // Gives the text of the first label among the notice's children, or an empty string without
    // one, so a missing label fails the comparison.
    static std::string shownText(StorageNotice* notice) {
        for (eng::Node* child : notice->getChildren()) {
            if (auto* text = dynamic_cast<eng::ui::Text*>(child)) return text->getString();
        }
        return "";
    }

    TestEnvironment env;
    eng::HeadlessApp app;
    eng::Scene* scene = nullptr;
};

TEST_F(StorageNoticeTest, ShownOnceAtTheTopWhenProgressCannotBeSavedAndGoesAfterSixSeconds) {
    openUnsavableStore();
    ASSERT_TRUE(Localization::getInstance()->loadData(0));  // English
    StorageNotice* notice = StorageNotice::showIfNeeded(scene);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getParent(), scene);
    EXPECT_EQ(shownText(notice), "Progress cannot be saved on this device right now.");
    EXPECT_FLOAT_EQ(notice->getPositionY() + StorageNotice::HEIGHT, 1280.0f);
    EXPECT_EQ(StorageNotice::showIfNeeded(scene), nullptr) << "once a run";

    // Lets the parent be read after the scene has dropped the notice.
    notice->retain();
    // At 60 frames a second these 300 frames are five seconds, and the notice must still be up.
    // The next 66 make 366, just past six seconds.
    app.step(5 * 60);
    EXPECT_EQ(notice->getParent(), scene);
    app.step(61 + 5);
    EXPECT_EQ(notice->getParent(), nullptr);
    notice->release();
}

TEST_F(StorageNoticeTest, NothingIsShownWhileTheStoreSaves) {
    eng::SettingsStore::open(env.writablePath() + "settings.db");
    EXPECT_EQ(StorageNotice::showIfNeeded(scene), nullptr);
    EXPECT_TRUE(scene->getChildren().empty());
}

TEST_F(StorageNoticeTest, TheTextFollowsTheLanguage) {
    openUnsavableStore();
    ASSERT_TRUE(Localization::getInstance()->changeLanguage(1));  // French
    StorageNotice* notice = StorageNotice::showIfNeeded(scene);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(shownText(notice), "La progression ne peut pas être sauvegardée sur cet appareil pour le moment.");
}

}  // namespace
