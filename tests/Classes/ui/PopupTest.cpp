/*
 * Checks the life of a popup: its mask, the way it drops in and lifts out, who is told about the
 * close, and which input it keeps from the screen beneath. The tests show a recording popup over
 * the fixture's scene, step the app frame by frame and read counters that survive the popup. Input
 * tests first put a counting node under the popups, so a touch or key that gets through is visible
 * as a number. The last test builds popups from layout files and brings its own app and data
 * folder.
 */
#include "ui/Popup.h"
#include <gtest/gtest.h>
#include <deque>
#include <string>
#include <vector>
#include "engine/actions/Show.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "support/LogCapture.h"
#include "support/TestEnvironment.h"
#include "Classes/ui/RecordingPopup.h"

using namespace eng;

namespace {

class PopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        app.runScene(scene);
    }

    // A full-screen node beneath the popups that counts the touches and keys reaching it.
    void listenBeneath() {
        Node* beneath = Node::create();
        scene->addChild(beneath, 0);
        auto* touches = EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](Touch*, Event*) {
            ++touchesBeneath;
            // Returning true claims the touch; the counter has gone up by then.
            return true;
        };
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyReleased = [this](KeyCode, Event*) { ++keysBeneath; };
        EventDispatcher* dispatcher = app.director().getEventDispatcher();
        dispatcher->addEventListenerWithSceneGraphPriority(touches, beneath);
        // Scene graph priority offers input to nodes drawn on top first, so a popup at z-order 10
        // is asked before this node at 0.
        dispatcher->addEventListenerWithSceneGraphPriority(keys, beneath);
    }

    // Returns with the drop-in finished and onShow called. The scene owns the popup, so the
    // pointer is good until the popup closes or is removed.
    RecordingPopup* showPopup(RecordingPopup::Record& record) {
        RecordingPopup* popup = RecordingPopup::create(record);
        popup->show(scene, 10);
        app.step(kShowFrames);
        return popup;
    }

    // Records outlive the app, which destroys the popups still on screen.
    RecordingPopup::Record& newRecord() { return records.emplace_back(); }
    // A deque, because popups and their listeners hold references to earlier records while new
    // ones are appended.
    std::deque<RecordingPopup::Record> records;
    HeadlessApp app;
    Scene* scene = nullptr;
    int touchesBeneath = 0;
    int keysBeneath = 0;
};

TEST_F(PopupTest, MaskCoversTheWindowFromBeneathThePopup) {
    struct Case {
        Popup* popup;
        bool visible;
        Color4B color;
    };
    // A plain popup carries a hidden mask of default colour; one created with a mask takes over
    // the given visibility and colour.
    const Case cases[] = {{Popup::create(), false, Color4B(0, 0, 0, 120)},
                          {Popup::createWithMask(true, Color4B(10, 20, 30, 200)), true, Color4B(10, 20, 30, 200)}};
    for (const Case& c : cases) {
        LayerColor* mask = c.popup->getMask();
        ASSERT_NE(mask, nullptr);
        EXPECT_EQ(mask->getParent(), c.popup);
        EXPECT_EQ(mask->getLocalZOrder(), Popup::MASK_Z_ORDER);
        EXPECT_EQ(mask->getPosition(), Vec2(360, 640));
        EXPECT_FLOAT_EQ(mask->getScaleX(), 4.0f);
        EXPECT_FLOAT_EQ(mask->getScaleY(), 4.0f);
        // Every corner of the window lies under the mask, not only the upper-right quarter.
        const Size size = mask->getContentSize();
        // World corners take in the mask's position and scale together, so they show the area
        // really covered whatever the anchor is.
        const Vec2 lowerLeft = mask->convertToWorldSpace(Vec2(0, 0));
        const Vec2 upperRight = mask->convertToWorldSpace(Vec2(size.width, size.height));
        EXPECT_LE(lowerLeft.x, 0.0f);
        EXPECT_LE(lowerLeft.y, 0.0f);
        EXPECT_GE(upperRight.x, 720.0f);
        EXPECT_GE(upperRight.y, 1280.0f);
        EXPECT_EQ(mask->isVisible(), c.visible);
        EXPECT_EQ(mask->getColor(), Color3B(c.color.r, c.color.g, c.color.b));
        // The alpha of the four-part colour ends up as the node's opacity, while getColor holds
        // just red, green and blue.
        EXPECT_EQ(mask->getOpacity(), c.color.a);
        EXPECT_FALSE(c.popup->isBackKeyEnabled());
        EXPECT_EQ(c.popup->getCloseReason(), Popup::REASON_NONE);
    }
}

TEST_F(PopupTest, DropsInFromOneScreenAboveThenCallsOnShow) {
    RecordingPopup::Record& record = newRecord();
    RecordingPopup* popup = RecordingPopup::create(record);
    popup->show(scene, 7);
    EXPECT_EQ(popup->getParent(), scene);
    EXPECT_EQ(popup->getLocalZOrder(), 7);
    // The start position is set inside show, before a frame has run: one design height above the
    // resting place.
    EXPECT_EQ(popup->getPosition(), Vec2(0, 1280));
    // 13 frames are about half of the 27 that 0.45 s takes at 60 frames a second, so the popup is
    // still on its way down and onShow must wait.
    app.step(13);
    EXPECT_EQ(record.shown, 0);
    EXPECT_GT(popup->getPositionY(), 0.0f);
    app.step(kShowFrames - 13);
    EXPECT_EQ(record.shown, 1);
    EXPECT_NEAR(popup->getPositionY(), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(popup->getPositionX(), 0.0f);
}

TEST_F(PopupTest, LiftsOutThenLeavesItsParentAndTellsListenersOnce) {
    RecordingPopup::Record& record = newRecord();
    RecordingPopup* popup = showPopup(record);
    popup->close();
    // Halfway through the lift-out of about 21 frames the popup is still attached and its
    // listeners have heard nothing; they are told after the move ends.
    app.step(11);
    EXPECT_EQ(popup->getParent(), scene);
    EXPECT_GT(popup->getPositionY(), 0.0f);
    EXPECT_TRUE(record.reasons.empty());
    app.step(kCloseFrames - 11);
    EXPECT_EQ(record.closed, 1);
    EXPECT_EQ(record.reasons, std::vector<int>{Popup::REASON_CLOSED});
    EXPECT_EQ(record.destroyed, 1);
}

// An enabled back key closes the popup with its own reason. A disabled one leaves it open, but the
// key is still kept from the screen beneath.
TEST_F(PopupTest, BackKeyIsConsumedAndClosesOnlyWhenAllowed) {
    struct Case {
        bool backKeyEnabled;
        KeyCode key;
        std::vector<int> reasons;
    };
    const Case cases[] = {{true, KeyCode::Back, {Popup::REASON_BACK_KEY}},
                          {true, KeyCode::Backspace, {Popup::REASON_BACK_KEY}},
                          {false, KeyCode::Back, {}},
                          {false, KeyCode::Backspace, {}}};
    listenBeneath();
    for (const Case& c : cases) {
        RecordingPopup::Record& record = newRecord();
        RecordingPopup* popup = showPopup(record);
        // Set in both directions, since RecordingPopup::create has already switched the back key
        // on.
        popup->setBackKeyEnabled(c.backKeyEnabled);
        keysBeneath = 0;
        app.pressKey(c.key);
        app.step(kCloseFrames);
        EXPECT_EQ(keysBeneath, 0) << "the key reached the screen beneath the popup";
        EXPECT_EQ(record.reasons, c.reasons);
        EXPECT_EQ(record.destroyed, c.backKeyEnabled ? 1 : 0);
        if (!c.backKeyEnabled) {
            EXPECT_EQ(popup->getParent(), scene);
            EXPECT_EQ(popup->getCloseReason(), Popup::REASON_NONE);
            // The popup that refused to close would otherwise stay on screen and swallow the final
            // key press, which has to reach the node beneath.
            popup->removeFromParent();
        }
    }
    app.pressKey(KeyCode::Back);
    EXPECT_EQ(keysBeneath, 1) << "with no popup the key reaches the screen";
}

TEST_F(PopupTest, OtherKeysPassThrough) {
    listenBeneath();
    RecordingPopup::Record& record = newRecord();
    showPopup(record);
    app.pressKey(KeyCode::Enter);
    // Long enough for a lift-out, so a close wrongly started by Enter would show up in the
    // reasons.
    app.step(kCloseFrames);
    EXPECT_EQ(keysBeneath, 1);
    EXPECT_TRUE(record.reasons.empty());
}

TEST_F(PopupTest, BackKeyPressedTwiceWhileClosingClosesOnce) {
    RecordingPopup::Record& record = newRecord();
    showPopup(record);
    app.pressKey(KeyCode::Back);
    app.pressKey(KeyCode::Back);
    // The second press arrives before a frame has passed, while the popup is already closing.
    // Twice the close time leaves room for a second close to be noticed.
    app.step(2 * kCloseFrames);
    EXPECT_EQ(record.closed, 1);
    EXPECT_EQ(record.reasons, std::vector<int>{Popup::REASON_BACK_KEY});
    EXPECT_EQ(record.destroyed, 1);
}

TEST_F(PopupTest, TouchesBeneathAreSwallowedWhileItsOwnButtonStillGetsThem) {
    listenBeneath();
    app.tap(Vec2(100, 100));
    // Proves that the listener counts without a popup, so that the zeros below mean swallowed
    // touches and not a dead listener.
    ASSERT_EQ(touchesBeneath, 1);

    RecordingPopup::Record& record = newRecord();
    RecordingPopup* popup = showPopup(record);
    auto* button = ui::Widget::create();
    button->setContentSize(Size(100, 60));
    button->setPosition(Vec2(360, 640));
    button->setTouchEnabled(true);
    int clicks = 0;
    button->addClickEventListener([&](Ref*) {
        ++clicks;
        // Closing from within the popup's own click callback is allowed for, because the popup
        // lives on until the lift-out ends.
        popup->close();
    });
    popup->addChild(button);

    touchesBeneath = 0;
    app.tap(Vec2(100, 100));
    // A point close to the upper-right corner of the 720 x 1280 design area, far from the button,
    // to show that the edges are covered too.
    app.tap(Vec2(700, 1270));
    EXPECT_EQ(touchesBeneath, 0);
    EXPECT_EQ(clicks, 0);
    // 20 units right and 10 up from the button's position, so inside its 100 x 60 area.
    app.tap(Vec2(380, 650));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(touchesBeneath, 0);
    app.step(kCloseFrames);
    EXPECT_EQ(record.reasons, std::vector<int>{Popup::REASON_CLOSED});

    app.tap(Vec2(100, 100));
    EXPECT_EQ(touchesBeneath, 1) << "a closed popup no longer swallows";
}

TEST_F(PopupTest, MissingDefaultActionsFallBackToInstantShowAndHide) {
    RecordingPopup::Record& record = newRecord();
    // With false both default action getters return null, so show and close have no animation to
    // run and a single step completes each.
    RecordingPopup* popup = RecordingPopup::create(record, false);
    popup->show(scene, 0);
    app.step();
    EXPECT_EQ(record.shown, 1);
    EXPECT_TRUE(popup->isVisible());
    popup->close();
    app.step();
    EXPECT_EQ(record.reasons, std::vector<int>{Popup::REASON_CLOSED});
    EXPECT_EQ(record.destroyed, 1);
}

TEST_F(PopupTest, GivenActionReplacesTheDefault) {
    RecordingPopup::Record& record = newRecord();
    RecordingPopup* popup = RecordingPopup::create(record);
    popup->show(scene, 0, Show::create());
    app.step();
    EXPECT_EQ(record.shown, 1);
    // show places the popup one screen up whichever action it gets. Show merely makes it visible,
    // so the popup stays at 1280 and onShow still follows.
    EXPECT_EQ(popup->getPosition(), Vec2(0, 1280)) << "the drop-in move was not run";
}

TEST_F(PopupTest, ListenersRunInOrderAndAnEmptyOneIsSkippedWithOneLogLine) {
    LogCapture logs;
    RecordingPopup::Record& record = newRecord();
    RecordingPopup* popup = showPopup(record);
    std::vector<std::string> calls;
    // Named second because RecordingPopup::create has already added the listener that fills
    // record.reasons.
    popup->addCloseListener([&](int) { calls.push_back("second"); });
    popup->addCloseListener(nullptr);
    popup->addCloseListener([&](int reason) { calls.push_back("fourth " + std::to_string(reason)); });
    popup->close();
    app.step(kCloseFrames);
    EXPECT_EQ(record.reasons, std::vector<int>{0});
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "fourth 0"}));
    EXPECT_EQ(logs.count("empty close listener"), 1);
}

TEST_F(PopupTest, SetCloseListenerLeavesExactlyThatOne) {
    RecordingPopup::Record& record = newRecord();
    RecordingPopup* popup = showPopup(record);
    int told = 0;
    popup->addCloseListener([&](int) { told += 100; });
    popup->setCloseListener([&](int) { ++told; });
    EXPECT_EQ(popup->getCloseListenerCount(), 1u);
    popup->close();
    app.step(kCloseFrames);
    // A surviving first listener would make this 101. The listener added by create is replaced as
    // well, which is why the record stays without reasons.
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(record.reasons.empty());
}

TEST_F(PopupTest, ShowWithoutParentDoesNothing) {
    LogCapture logs;
    RecordingPopup::Record& record = newRecord();
    RecordingPopup* popup = RecordingPopup::create(record);
    popup->show(nullptr, 0);
    app.step(kShowFrames);
    EXPECT_EQ(record.shown, 0);
    // The refusal is logged once and onShow is not called, even after the full show time.
    EXPECT_EQ(logs.count("no parent"), 1);
}

// A dialog that opens its own layout, as the shops and reward dialogs do.
class LayoutPopup : public Popup {
public:
    // Leaves the popup uninitialised, so that the test can call initWithLayout itself and look at
    // its result. The autorelease pool owns it.
    static LayoutPopup* create() {
        auto* popup = new LayoutPopup();
        popup->autorelease();
        return popup;
    }
};

TEST(PopupLayoutTest, OpensTheLayoutAsItsRootOverAShownMaskOrRefusesAnUnreadableOne) {
    HeadlessApp app;
    TestEnvironment env;
    // The text breaks off after the key, so the file exists but cannot be parsed, unlike the
    // missing NoSuchDialog.csb.
    env.writeDataFile("new/Scene/Broken.csb", "{ \"Content\": ");
    struct Case {
        const char* layout;
        bool backKey;
        Color4B mask;
        bool opens;
    };
    const Case cases[] = {
        {"new/Scene/QuestDlg.csb", true, Color4B(0, 0, 0, 120), true},
        {"new/Scene/QuestDlg.csb", false, Color4B(0, 0, 0, 150), true},
        {"new/Scene/Broken.csb", true, Color4B(0, 0, 0, 120), false},
        {"new/Scene/NoSuchDialog.csb", true, Color4B(0, 0, 0, 120), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        LayoutPopup* popup = LayoutPopup::create();
        Node* root = popup->initWithLayout(c.layout, c.backKey, c.mask);
        EXPECT_EQ(root != nullptr, c.opens);
        // A refused layout yields a null root, and there is nothing more to check on that popup.
        if (!root) continue;
        EXPECT_NE(root->getParent(), nullptr);
        EXPECT_NE(root->getChildrenCount(), 0u);
        ASSERT_NE(popup->getMask(), nullptr);
        EXPECT_TRUE(popup->getMask()->isVisible());
        EXPECT_EQ(popup->getMask()->getOpacity(), c.mask.a);
        EXPECT_EQ(popup->isBackKeyEnabled(), c.backKey);
    }
}

}  // namespace
