/*
 * Drives the quit-challenge dialog by taps and checks which handler runs, how often, and that the
 * dialog leaves the scene. SetUp installs a recording host, shows the dialog with two counting
 * handlers and lets it settle for 40 frames. Each button test then goes through tapTwice and reads
 * the counters.
 */
#include <memory>
#include "Classes/data/GameDataFixture.h"
#include "cache/SoundManager.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/ui/Text.h"
#include "platform/VumoBridge.h"
#include "scenes/QuitChallengeDialog.h"
#include "support/RecordingHost.h"
#include "ui/DialogKit.h"

namespace {

class QuitChallengeDialogTest : public GameDataFixture {
protected:
    void SetUp() override {
        GameDataFixture::SetUp();
        auto recording = std::make_unique<RecordingHost>();
        // The raw pointer is taken before std::move gives the host away; the tests need it to read
        // the recorded calls. The host is in place before show(), so the dialog's report of its
        // name is recorded.
        host = recording.get();
        VumoBridge::setHost(std::move(recording));
        app = std::make_unique<eng::HeadlessApp>();
        scene = eng::Scene::create();
        app->runScene(scene);
        dialog = QuitChallengeDialog::create();
        dialog->setOnReturnHandler([this] { ++returns; });
        dialog->setOnQuitHandler([this] { ++quits; });
        dialog->show(scene, 10);
        app->step(40);
    }

    void TearDown() override {
        // The handlers capture this fixture, so the dialog is let go while the fixture is still
        // whole, and before the app it was shown in.
        dialog.reset();
        app.reset();
        SoundManager::destroyInstance();
        VumoBridge::setHost(nullptr);
        GameDataFixture::TearDown();
    }

    // Taps the same spot twice with no step in between, so the second tap comes before the close
    // has had its frames; a handler must still count 1. The ASSERT leaves only this helper, not
    // the calling test.
    void tapTwice(const char* name) {
        eng::Node* button = DialogKit::find(dialog->getRoot(), name);
        ASSERT_NE(button, nullptr);
        const eng::Vec2 at = button->convertToWorldSpaceAR(eng::Vec2(0, 0));
        app->tap(at);
        app->tap(at);
        app->step(40);
    }

    RecordingHost* host = nullptr;
    std::unique_ptr<eng::HeadlessApp> app;
    eng::Scene* scene = nullptr;
    eng::RefPtr<QuitChallengeDialog> dialog;
    int returns = 0;
    int quits = 0;
};

TEST_F(QuitChallengeDialogTest, ReportsItsNameAndOutlinesItsTitle) {
    EXPECT_EQ(host->callsOf("setCurrentDialog").back().argument, "challenge_quit");
    auto* title = dynamic_cast<eng::ui::Text*>(DialogKit::find(dialog->getRoot(), "lbl_title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getVirtualRenderer()->getOutlineSize(), 3);
    EXPECT_TRUE(dialog->getMask()->isVisible());
}

TEST_F(QuitChallengeDialogTest, QuitClosesAndCallsItsHandlerOnce) {
    tapTwice("btn_quit");
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(returns, 0);
    // The RefPtr keeps the dialog alive after it has left the scene, so its parent can still be
    // read.
    EXPECT_EQ(dialog->getParent(), nullptr);
}

TEST_F(QuitChallengeDialogTest, ReturnClosesAndCallsItsHandlerOnce) {
    tapTwice("btn_return");
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(dialog->getParent(), nullptr);
}

TEST_F(QuitChallengeDialogTest, WithoutAHandlerItsButtonOnlyCloses) {
    // Replaces the counting handler from SetUp, so returns must stay 0 while the close goes on as
    // usual.
    dialog->setOnReturnHandler(nullptr);
    tapTwice("btn_return");
    EXPECT_EQ(returns, 0);
    EXPECT_EQ(dialog->getParent(), nullptr);
}

}  // namespace
