/*
 * Drives buttons with simulated touches in a headless app and checks which clicks, touch events
 * and images result. A test adds one or more buttons to the fixture's scene, sends touches at
 * world positions, and reads the counters and event names that the listeners filled in.
 * Overlapping buttons get separate counters, which shows which of them received a touch. A button
 * at (360, 640) covers x 310 to 410 and y 610 to 670, and the touch points are chosen around those
 * edges.
 */
#include <string>
#include <vector>
#include "engine/scene/Director.h"
#include "engine/sprites/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiFixture.h"

using namespace eng;
using eng::ui::Button;
using eng::ui::Widget;

namespace {

// The counters live in the fixture, so they start empty for every test. Tests with a second button
// pass their own locals to addButton instead.
class ButtonTest : public UiFixture {
protected:
    // A 100 x 60 button centred at `at`, recording its touch events and clicks.
    Button* addButton(const Vec2& at, std::vector<std::string>& events, int& clicks) {
        // Both listeners keep references to the caller's vector and counter, so these must outlive
        // the last touch sent to the button.
        Button* button = Button::create("ui/btn_n.png", "ui/btn_p.png", "ui/btn_d.png");
        button->setPosition(at);
        button->addTouchEventListener([&events](Ref*, Widget::TouchEventType type) {
            // Indexed by the numeric value of the event type, so the order here must match the
            // enum. A reordered enum would mislabel events without a compile error.
            static const char* names[] = {"began", "moved", "ended", "canceled"};
            events.push_back(names[int(type)]);
        });
        button->addClickEventListener([&clicks](Ref*) { ++clicks; });
        scene->addChild(button);
        return button;
    }
    Texture2D* texture(const char* name) { return app.director().getTextureCache()->getTextureForKey(name); }

    std::vector<std::string> events;
    int clicks = 0;
};

TEST_F(ButtonTest, PressAndReleaseInsideClicksOnce) {
    Button* button = addButton(Vec2(360, 640), events, clicks);
    EXPECT_EQ(button->getContentSize(), Size(100, 60));
    // The point lies off centre but inside the box. A tap without movement reports no "moved"
    // between "began" and "ended".
    app.tap(Vec2(400, 660));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(ButtonTest, ReleaseOutsideCancelsWithoutAClick) {
    Button* button = addButton(Vec2(360, 640), events, clicks);
    app.touchDown(Vec2(360, 640));
    app.step();
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(button->getCurrentFrame()->getTexture(), texture("ui/btn_p.png"));
    // y 800 is above the top edge at 670. Leaving the box drops the highlight and the pressed
    // image at once, but "canceled" is reported only when the touch is released.
    app.touchMove(Vec2(360, 800));
    app.step();
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(button->getCurrentFrame()->getTexture(), texture("ui/btn_n.png"));
    app.touchUp(Vec2(360, 800));
    app.step();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"began", "moved", "canceled"}));
}

TEST_F(ButtonTest, MovingBackInsideBeforeReleaseStillClicks) {
    addButton(Vec2(360, 640), events, clicks);
    // This first gesture ends outside, so it must not click. The second one also leaves the box
    // but returns to (370, 650) before release, so only the release position decides.
    drag(Vec2(360, 640), Vec2(360, 900), 1);
    EXPECT_EQ(clicks, 0);
    app.touchDown(Vec2(360, 640));
    app.touchMove(Vec2(360, 900));
    app.touchMove(Vec2(370, 650));
    app.touchUp(Vec2(370, 650));
    app.step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, DisabledButtonIgnoresTouchesShowsItsDisabledImageAndLetsThemThrough) {
    std::vector<std::string> belowEvents;
    int belowClicks = 0;
    addButton(Vec2(360, 640), belowEvents, belowClicks);
    // Added later at the same position, so it lies above the first button and would take the tap
    // if it were enabled.
    Button* top = addButton(Vec2(360, 640), events, clicks);
    top->setEnabled(false);
    EXPECT_EQ(top->getCurrentFrame()->getTexture(), texture("ui/btn_d.png"));
    app.tap(Vec2(360, 640));
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(belowClicks, 1);

    top->setEnabled(true);
    EXPECT_EQ(top->getCurrentFrame()->getTexture(), texture("ui/btn_n.png"));
    // Once enabled again the top button swallows the touch, so the lower count stays at the 1 it
    // got while the top was disabled.
    app.tap(Vec2(360, 640));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(belowClicks, 1);
}

TEST_F(ButtonTest, TheTopmostButtonSwallowsUnlessToldNotTo) {
    std::vector<std::string> belowEvents;
    int belowClicks = 0;
    addButton(Vec2(360, 640), belowEvents, belowClicks);
    // Shifted by 20, this button covers x 330 to 430. So x 370 hits both buttons, and x 315 hits
    // just the lower one.
    Button* top = addButton(Vec2(380, 640), events, clicks);
    app.tap(Vec2(370, 640));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(belowClicks, 0);

    top->setSwallowTouches(false);
    app.tap(Vec2(370, 640));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(belowClicks, 1);

    // Where only the lower button lies, it hears the touch.
    app.tap(Vec2(315, 640));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(belowClicks, 2);
}

TEST_F(ButtonTest, HiddenOrTouchDisabledButtonsDoNotClaimTouches) {
    Node* holder = Node::create();
    scene->addChild(holder);
    Button* button = Button::create("ui/btn_n.png");
    button->setPosition(360, 640);
    button->addClickEventListener([this](Ref*) { ++clicks; });
    holder->addChild(button);
    // The parent is hidden while the button's own flag stays visible, so the touch check has to
    // look at the ancestors too.
    holder->setVisible(false);
    app.tap(Vec2(360, 640));
    holder->setVisible(true);
    button->setTouchEnabled(false);
    app.tap(Vec2(360, 640));
    EXPECT_EQ(clicks, 0);
    button->setTouchEnabled(true);
    app.tap(Vec2(360, 640));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, HitTestFollowsTheButtonsWorldTransform) {
    Node* holder = Node::create();
    holder->setPosition(100, 100);
    holder->setScale(2.0f);
    scene->addChild(holder);
    Button* button = Button::create("ui/btn_n.png");
    button->setPosition(50, 50);  // world centre (200, 200), 200 x 120
    button->addClickEventListener([this](Ref*) { ++clicks; });
    holder->addChild(button);
    // The scaled box spans x 100 to 300 and y 140 to 260, so this point is just inside. Without
    // the holder's scale it would miss, and x 305 below misses even with it.
    app.tap(Vec2(295, 255));
    EXPECT_EQ(clicks, 1);
    app.tap(Vec2(305, 200));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, AClickThatRemovesItsButtonIsSafe) {
    Button* button = addButton(Vec2(360, 640), events, clicks);
    // Replaces the click listener from addButton. If both were kept, one tap would count 2. The
    // count goes up before the removal because the removal may destroy the button together with
    // this lambda, after which its captured pointer must not be read.
    button->addClickEventListener([this](Ref* sender) {
        ++clicks;
        static_cast<Node*>(sender)->removeFromParent();
    });
    app.tap(Vec2(360, 640));
    app.step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ButtonTest, ReAddedButtonListensAgain) {
    Button* button = addButton(Vec2(360, 640), events, clicks);
    // Removal drops the parent's reference, so this one keeps the button alive until the scene
    // holds it again. The release afterwards balances it.
    button->retain();
    button->removeFromParent();  // cleanup drops its listener
    scene->addChild(button);
    button->release();
    app.tap(Vec2(360, 640));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TitleIsACentredLabelChild) {
    Button* button = addButton(Vec2(360, 640), events, clicks);
    button->setTitleText("Play");
    button->setTitleFontSize(30);
    button->setTitleColor(Color3B(10, 20, 30));
    ASSERT_NE(button->getTitleLabel(), nullptr);
    EXPECT_EQ(button->getTitleText(), "Play");
    // Half of the 100 x 60 button, in the button's own coordinates. Setting a title must not
    // resize the button to fit the text.
    EXPECT_EQ(button->getTitleLabel()->getPosition(), Vec2(50, 30));
    EXPECT_EQ(button->getTitleColor(), Color3B(10, 20, 30));
    EXPECT_EQ(button->getContentSize(), Size(100, 60));
}

}  // namespace
