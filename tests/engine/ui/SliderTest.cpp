/*
 * These tests check how a Slider turns a finger position on its track into a percentage, and when
 * it tells its listener. Touches go through the fixture's drag and produce events, while values
 * set from code are clamped silently.
 */
#include <vector>
#include "engine/ui/Slider.h"
#include "engine/ui/UiFixture.h"

using namespace eng;
using eng::ui::Slider;

namespace {

using SliderTest = UiFixture;

TEST_F(SliderTest, DraggingTheThumbFollowsTheFingerAndReportsEachChange) {
    Slider* slider = Slider::create("ui/track.png", "ui/thumb.png");
    slider->setPosition(360, 640);  // track from x 260 to 460
    std::vector<Slider::EventType> events;
    std::vector<int> percents;
    slider->addEventListener([&](Ref* sender, Slider::EventType type) {
        events.push_back(type);
        if (type == Slider::EventType::ON_PERCENTAGE_CHANGED) percents.push_back(static_cast<Slider*>(sender)->getPercent());
    });
    scene->addChild(slider);
    EXPECT_EQ(slider->getContentSize(), Size(200, 20));

    // The moves land on x 310 and 360, a quarter and half of the 200 unit track. The press at x
    // 260 means 0, which is no change, so no percentage is reported for it.
    drag(Vec2(260, 640), Vec2(360, 640), 2);
    EXPECT_EQ(slider->getPercent(), 50);
    EXPECT_EQ(percents, (std::vector<int>{25, 50}));
    EXPECT_EQ(events.front(), Slider::EventType::ON_SLIDEBALL_DOWN);
    EXPECT_EQ(events.back(), Slider::EventType::ON_SLIDEBALL_UP);

    // Past the end of the track the value stays at 100; off the track a press is ignored.
    drag(Vec2(400, 645), Vec2(600, 900), 2);
    EXPECT_EQ(slider->getPercent(), 100);
    // At y 700 the press is 60 above the track's centre line. Had it been accepted, the value
    // would have dropped from 100.
    drag(Vec2(360, 700), Vec2(260, 700), 1);
    EXPECT_EQ(slider->getPercent(), 100);
}

TEST_F(SliderTest, SetPercentClampsAndDoesNotNotify) {
    Slider* slider = Slider::create("ui/track.png", "ui/thumb.png");
    int calls = 0;
    slider->addEventListener([&](Ref*, Slider::EventType) { ++calls; });
    const std::pair<int, int> cases[] = {{-5, 0}, {40, 40}, {101, 100}};
    for (auto [given, kept] : cases) {
        slider->setPercent(given);
        EXPECT_EQ(slider->getPercent(), kept) << given;
    }
    EXPECT_EQ(calls, 0);
    // The last case left the value at 100, so the thumb sits at the track's right end, at half its
    // height of 20.
    EXPECT_EQ(slider->getThumbPosition(), Vec2(200, 10));
}

}  // namespace
