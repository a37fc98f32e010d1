/*
 * Checks how a popup frame queues registered popups: one is on screen at a time, and the next
 * follows when that one closes. Tests register recording popups on a frame whose parent is the
 * fixture's scene, step the app long enough for the show or close animation, then compare the
 * queue count with what is on screen. The records live in the fixture and not in the popups, so
 * destruction can still be read after a popup is gone.
 */
#include "ui/PopupFrame.h"
#include <gtest/gtest.h>
#include <deque>
#include <vector>
#include "Classes/ui/RecordingPopup.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Scene.h"

using namespace eng;

namespace {

class PopupFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        app.runScene(scene);
    }

    // Three popups registered one by one on `frame`.
    void registerThree(PopupFrame& frame) {
        for (int i = 0; i < 3; ++i) {
            // Each popup keeps a reference to its record, and a deque's emplace_back leaves
            // references to earlier elements valid.
            popups.push_back(RecordingPopup::create(records.emplace_back()));
            frame.registerPopupToShow(popups.back());
        }
    }

    // The record is asked first, because the pointer of a destroyed popup dangles and must not be
    // dereferenced; the && stops before getParent.
    std::vector<bool> onScreen() const {
        std::vector<bool> result;
        for (std::size_t i = 0; i < popups.size(); ++i)
            result.push_back(records[i].destroyed == 0 && popups[i]->getParent() == scene);
        return result;
    }

    // Records outlive the app, which destroys the popups still on screen.
    std::deque<RecordingPopup::Record> records;
    HeadlessApp app;
    Scene* scene = nullptr;
    std::vector<RecordingPopup*> popups;
};

TEST_F(PopupFrameTest, ShowsRegisteredPopupsOneAtATimeInOrder) {
    PopupFrame frame;
    frame.setPopupParent(scene);
    registerThree(frame);
    app.step(kShowFrames);
    // The count includes the popup on screen, so it stays 3 until the first one has closed.
    EXPECT_EQ(frame.getRegisteredPopupCount(), 3);
    EXPECT_EQ(onScreen(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(popups[0]->getLocalZOrder(), 0);

    popups[0]->close();
    app.step(kCloseFrames);
    EXPECT_EQ(frame.getRegisteredPopupCount(), 2);
    EXPECT_EQ(onScreen(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(records[0].destroyed, 1);

    // The second popup gets its full show time first, so its onShow has run before it is closed.
    app.step(kShowFrames);
    popups[1]->close();
    app.step(kCloseFrames);
    EXPECT_EQ(onScreen(), (std::vector<bool>{false, false, true}));
    app.step(kShowFrames);
    EXPECT_EQ(records[2].shown, 1);

    popups[2]->close();
    app.step(kCloseFrames);
    EXPECT_EQ(frame.getRegisteredPopupCount(), 0);
    for (const RecordingPopup::Record& record : records) {
        EXPECT_EQ(record.shown, 1);
        EXPECT_EQ(record.reasons, std::vector<int>{0});
        EXPECT_EQ(record.destroyed, 1);
    }
}

TEST_F(PopupFrameTest, PopupClosedOutOfOrderLeavesTheQueueAlone) {
    PopupFrame frame;
    frame.setPopupParent(scene);
    registerThree(frame);
    app.step(kShowFrames);
    // Both popups are still waiting; a close notice for them must neither shorten the queue nor
    // bring up another popup.
    frame.notifyPopupClose(popups[1]);
    frame.notifyPopupClose(popups[2]);
    EXPECT_EQ(frame.getRegisteredPopupCount(), 3);
    EXPECT_EQ(onScreen(), (std::vector<bool>{true, false, false}));

    popups[0]->close();
    app.step(kCloseFrames);
    EXPECT_EQ(onScreen(), (std::vector<bool>{false, true, false})) << "the queue kept its order";
}

TEST_F(PopupFrameTest, WithoutAParentRegisteredPopupsAreDropped) {
    PopupFrame frame;
    registerThree(frame);
    EXPECT_EQ(frame.getRegisteredPopupCount(), 0);
    // Nothing holds the dropped popups but the autorelease pool, so one step is enough to destroy
    // them.
    app.step();
    for (const RecordingPopup::Record& record : records) {
        EXPECT_EQ(record.shown, 0);
        EXPECT_EQ(record.destroyed, 1);
    }
}

TEST_F(PopupFrameTest, RemovingAllLetsWaitingPopupsGoAndLeavesTheShownOne) {
    PopupFrame frame;
    frame.setPopupParent(scene);
    registerThree(frame);
    app.step(kShowFrames);
    frame.removeAllRegisteredPopups();
    app.step();
    EXPECT_EQ(frame.getRegisteredPopupCount(), 0);
    EXPECT_EQ(popups[0]->getParent(), scene);
    EXPECT_EQ(records[1].destroyed, 1);
    EXPECT_EQ(records[2].destroyed, 1);

    // The popup left on screen is no longer registered, yet closing it still has to reach its own
    // listeners and keep the count at 0.
    popups[0]->close();
    app.step(kCloseFrames);
    EXPECT_EQ(records[0].reasons, std::vector<int>{0});
    EXPECT_EQ(frame.getRegisteredPopupCount(), 0);
}

TEST_F(PopupFrameTest, PopupRegisteredAfterTheQueueEmptiedIsShownAtOnce) {
    PopupFrame frame;
    frame.setPopupParent(scene);
    popups.push_back(RecordingPopup::create(records.emplace_back()));
    frame.registerPopupToShow(popups[0]);
    // Closed before a single frame has run, so the steps below allow for both animations, 28 + 22
    // = 50 frames.
    popups[0]->close(nullptr);
    app.step(kShowFrames + kCloseFrames);
    ASSERT_EQ(frame.getRegisteredPopupCount(), 0);
    popups.push_back(RecordingPopup::create(records.emplace_back()));
    frame.registerPopupToShow(popups[1]);
    // No step lies between registering and this check: the popup is attached within the call
    // itself.
    EXPECT_EQ(popups[1]->getParent(), scene);
    EXPECT_EQ(frame.getRegisteredPopupCount(), 1);
}

TEST_F(PopupFrameTest, DestroyingTheFrameLetsWaitingPopupsGo) {
    {
        // The scope ends the frame's life while the first popup is on screen and two are waiting.
        PopupFrame frame;
        frame.setPopupParent(scene);
        registerThree(frame);
    }
    app.step();
    EXPECT_EQ(popups[0]->getParent(), scene);
    EXPECT_EQ(records[0].destroyed, 0);
    EXPECT_EQ(records[1].destroyed, 1);
    EXPECT_EQ(records[2].destroyed, 1);

    popups[0]->close();
    app.step(kCloseFrames);
    EXPECT_EQ(records[0].reasons, std::vector<int>{0}) << "closing after the frame is gone is safe";
}

}  // namespace
