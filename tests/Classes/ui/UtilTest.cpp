/*
 * Checks the click feedback for buttons and the formatting of time spans. Feedback tests run on a
 * node in a live scene and step single frames, because the swelling, the settling and the callback
 * are told apart by frame: 3 to the peak, 6 to the end. The time test needs no app and compares a
 * table of seconds with the expected strings.
 */
#include "ui/Util.h"
#include <gtest/gtest.h>
#include <string>
#include "engine/actions/Sequence.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Scene.h"

using namespace eng;

namespace {

class UtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        app.runScene(scene);
        node = Node::create();
        scene->addChild(node);
    }

    HeadlessApp app;
    Scene* scene = nullptr;
    Node* node = nullptr;
};

TEST_F(UtilTest, ButtonClickSwellsAndSettlesThenCallsThenOnceAfterATenthOfASecond) {
    // Unequal scales show that the swelling is relative to each axis: 5 percent more turns 2 into
    // 2.1 and 3 into 3.15.
    node->setScale(2, 3);
    int calls = 0;
    Util::doButtonClick(node, [&] { ++calls; });
    app.step(3);
    EXPECT_NEAR(node->getScaleX(), 2.1f, 1e-4f);
    EXPECT_NEAR(node->getScaleY(), 3.15f, 1e-4f);
    // Five frames are short of the 0.1 s, so the callback must still be waiting; the sixth
    // completes it.
    app.step(2);
    EXPECT_EQ(calls, 0);
    app.step();
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 3.0f);
    app.step(30);
    EXPECT_EQ(calls, 1);
}

TEST_F(UtilTest, ButtonClickWithoutThenOrNodeIsHarmless) {
    Util::doButtonClick(node, nullptr);
    Util::doButtonClick(nullptr, [] { FAIL() << "no node, no feedback"; });
    app.step(10);
    EXPECT_FLOAT_EQ(node->getScale(), 1.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(UtilTest, ClickActionIsBuiltNotRunAndTakesScaleOneForNoNode) {
    node->setScale(2);
    int calls = 0;
    // Kept past the frame: nothing runs them, so the pool would let them go.
    RefPtr<Sequence> ofNode = Util::getButtonClickAction(node, [&] { ++calls; });
    // Adding 10 instead of 1 lets the total tell which of the two sequences ran.
    RefPtr<Sequence> ofNothing = Util::getButtonClickAction(nullptr, [&] { calls += 10; });
    ASSERT_TRUE(ofNode);
    ASSERT_TRUE(ofNothing);
    EXPECT_FLOAT_EQ(ofNode->getDuration(), 0.1f);
    app.step(10);
    EXPECT_EQ(calls, 0);
    EXPECT_FLOAT_EQ(node->getScale(), 2.0f);

    // Built without a node, the action swells from scale 1, so this node at scale 2 peaks at 1.05,
    // not 2.1, and ends at 1.
    node->runAction(ofNothing.get());
    app.step(3);
    EXPECT_NEAR(node->getScale(), 1.05f, 1e-4f);
    app.step(3);
    EXPECT_FLOAT_EQ(node->getScale(), 1.0f);
    EXPECT_EQ(calls, 10);
}

TEST(UtilTimeTest, TimeDayStringPicksItsFormatByMagnitude) {
    struct Case {
        int seconds;
        const char* text;
    };
    // Days appear from 86400 s and hours from 3600 s, so 90061 = 86400 + 3600 + 60 + 1 reads
    // 1D:01:01:01. The last value is the lowest int, which has no positive counterpart, so simply
    // negating it as an int would overflow.
    const Case cases[] = {
        {0, "00:00"},          {59, "00:59"},        {61, "01:01"},          {3599, "59:59"},
        {3600, "01:00:00"},    {3661, "01:01:01"},   {86399, "23:59:59"},    {86400, "1D:00:00:00"},
        {90061, "1D:01:01:01"}, {950400, "11D:00:00:00"},
        {-5, "-00:05"},        {-3600, "-01:00:00"}, {-90061, "-1D:01:01:01"},
        {2147483647, "24855D:03:14:07"}, {-2147483647 - 1, "-24855D:03:14:08"},
    };
    for (const Case& c : cases) EXPECT_EQ(Util::getTimeDayString(c.seconds), c.text) << c.seconds;
}

}  // namespace
