/*
 * These tests feed scripted touches, one per frame, to a vertical ScrollView and check where its
 * content ends up. The offset is the container's y inside the view: the lower limit, view height
 * minus container height (400 - 1000 = -600), shows the top, and 0 shows the bottom. The fixture
 * builds the view in a running scene, buttons added to it count clicks, and a delegate logs the
 * offset at each scroll report. Several tests switch inertia off so that the finger's travel alone
 * decides the result.
 */
#include <vector>
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/sprites/RecordingRenderer.h"
#include "engine/ui/UiFixture.h"

using namespace eng;
using eng::ui::Button;
using eng::ui::ScrollView;

namespace {

class RecordingDelegate : public ui::ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView* view) override { offsets.push_back(view->getContentOffset().y); }
    std::vector<float> offsets;
};

// A 400 x 400 view at (100, 300) onto a 400 x 1000 container (offsets -600 .. 0).
class ScrollViewTest : public UiFixture {
protected:
    void SetUp() override {
        // The base class goes first: it creates the scene used below and writes the image that
        // addButtonAt loads.
        UiFixture::SetUp();
        view = ScrollView::create();
        view->setViewSize(Size(400, 400));
        view->setInnerContainerSize(Size(400, 1000));
        view->setPosition(100, 300);
        view->setDelegate(&delegate);
        scene->addChild(view);
    }
    // Takes a y inside the container. World y is 300 + offset + containerY, so 950 at offset -600
    // appears at 650, and x 200 appears at 300.
    Button* addButtonAt(float containerY) {
        Button* button = Button::create("ui/btn_n.png");
        button->setPosition(200, containerY);
        button->addClickEventListener([this](Ref*) { ++clicks; });
        view->addChild(button);
        return button;
    }

    ScrollView* view = nullptr;
    RecordingDelegate delegate;
    int clicks = 0;
};

TEST_F(ScrollViewTest, StartsShowingTheTopAndDragsWithinTheLimits) {
    view->setInertiaScrollEnabled(false);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -600));
    // Drops whatever was reported before the drag, so the count below covers the drag alone.
    delegate.offsets.clear();
    // Five moves of 50 take the offset from -600 through -550 to -350, with one report per move
    // and none for the release.
    drag(Vec2(300, 400), Vec2(300, 650), 5);  // finger up: content up
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -350);
    ASSERT_EQ(delegate.offsets.size(), 5u);
    EXPECT_FLOAT_EQ(delegate.offsets.front(), -550);
    // A rise of 370 from -350 would reach 20, so the offset is held at 0.
    drag(Vec2(300, 320), Vec2(300, 690), 2);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 0);
    // The 20 units lost at the limit are not remembered: 380 down from 0 gives exactly -380.
    drag(Vec2(300, 690), Vec2(300, 310), 2);  // back past the top limit
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -380);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, 0);  // vertical only
}

TEST_F(ScrollViewTest, AReleasedFlickGlidesSlowsAndStopsInsideTheLimits) {
    drag(Vec2(300, 400), Vec2(300, 460), 3);  // 20 units a frame: 1200 units/s
    float released = view->getContentOffset().y;
    // 60 dragged, then the release frame already glides 1200 / 60.
    EXPECT_FLOAT_EQ(released, -520);
    app.step();
    float first = view->getContentOffset().y - released;
    EXPECT_GT(first, 0.0f);
    // Ten seconds at 60 frames a second, ample time for the glide to die out.
    app.step(600);
    EXPECT_FALSE(view->isScrolling());
    float stopped = view->getContentOffset().y;
    EXPECT_GT(stopped, released + first);
    EXPECT_LE(stopped, 0.0f);
    // Compared exactly, so even a tiny leftover drift after the stop would fail.
    app.step(10);
    EXPECT_EQ(view->getContentOffset().y, stopped);
}

TEST_F(ScrollViewTest, ADragStartingOnAChildButtonScrollsAndDoesNotClick) {
    view->setInertiaScrollEnabled(false);
    Button* button = addButtonAt(950);  // world y 650, inside the view
    app.tap(Vec2(300, 650));
    EXPECT_EQ(clicks, 1);
    // The content cannot move down from the top limit, yet the finger's 50 units of travel still
    // cancel the click.
    drag(Vec2(300, 650), Vec2(300, 600), 5);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_LT(view->getContentOffset().y, -600 + 1);  // clamped at the top limit already
    drag(Vec2(300, 600), Vec2(300, 680), 4);
    EXPECT_EQ(clicks, 1);
    // The move that passes the threshold already scrolls.
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -520);
}

TEST_F(ScrollViewTest, ASmallWobbleOnAChildButtonStillClicks) {
    addButtonAt(950);
    // The finger travels about 7 units (4 across, 6 up), which stays a tap. Had it scrolled, the
    // offset would have risen above -600.
    drag(Vec2(300, 650), Vec2(304, 656), 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(view->getContentOffset().y, -600);
}

TEST_F(ScrollViewTest, ChildrenScrolledOutsideTheViewCannotBeTouched) {
    addButtonAt(550);  // world y 250: on screen, below the view
    app.tap(Vec2(300, 250));
    EXPECT_EQ(clicks, 0);
    // Now the button lies above the view, whose top edge is at 700, and its old place at y 250
    // must not react either.
    view->jumpToPercentVertical(100);  // offset 0: the button is at world y 850
    EXPECT_EQ(view->getContentOffset().y, 0);
    app.tap(Vec2(300, 250));
    EXPECT_EQ(clicks, 0);
    // 300 - 250 + 550 = 600 puts the button inside the view, which shows that the earlier taps
    // failed because of its place.
    view->setContentOffset(Vec2(0, -250));  // world y 600
    app.tap(Vec2(300, 600));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollViewTest, PercentsMapZeroToTheTopAndAreClamped) {
    // The offset is -600 + 6 * percent, so 50 gives -300. Values outside 0 to 100 behave like the
    // nearest end.
    const std::pair<float, float> cases[] = {{0, -600}, {50, -300}, {100, 0}, {-20, -600}, {130, 0}};
    for (auto [percent, offset] : cases) {
        view->jumpToPercentVertical(percent);
        EXPECT_FLOAT_EQ(view->getContentOffset().y, offset) << percent;
    }
    view->jumpToPercentVertical(25);
    EXPECT_FLOAT_EQ(view->getScrolledPercentVertical(), 25);
}

TEST_F(ScrollViewTest, ScrollToPercentArrivesAfterItsTimeTellingTheDelegateOnTheWay) {
    delegate.offsets.clear();
    view->scrollToPercentVertical(100, 1.0f, true);
    app.step(30);
    float half = view->getContentOffset().y;
    // Eased out: more than half the way after half the time.
    EXPECT_GT(half, -300);
    EXPECT_LT(half, 0);
    EXPECT_TRUE(view->isAutoScrolling());
    // Makes 61 frames in all, one more than the second needs, so rounding in the frame times
    // cannot leave the scroll short of its end.
    app.step(31);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 0);
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_GE(delegate.offsets.size(), 30u);
    EXPECT_FLOAT_EQ(delegate.offsets.back(), 0);
}

TEST_F(ScrollViewTest, GrowingTheContainerKeepsTheTopInView) {
    view->jumpToPercentVertical(0);
    view->setInnerContainerSize(Size(400, 2000));
    // The limit moves to 400 - 2000 = -1600 and the offset follows it. Staying at -600 would have
    // left the view 1000 units below the new top.
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -1600);
    view->setInnerContainerSize(Size(400, 200));  // shorter than the view: pinned to its top
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 200);
    drag(Vec2(300, 400), Vec2(300, 600), 2);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 200);
}

TEST_F(ScrollViewTest, ChildrenAreClippedToTheView) {
    // Gives the view something to draw, so the order of clip and content can be seen: the clip is
    // pushed before the child and popped after it.
    addButtonAt(950);
    RecordingRenderer renderer;
    scene->visit(renderer, AffineTransform::IDENTITY, DrawState{});
    ASSERT_EQ(renderer.clips.size(), 1u);
    EXPECT_EQ(renderer.clips[0].bl, Vec2(100, 300));
    EXPECT_EQ(renderer.clips[0].tr, Vec2(500, 700));
    EXPECT_EQ(renderer.calls, (std::vector<std::string>{"push", "texture", "pop"}));
}

}  // namespace
