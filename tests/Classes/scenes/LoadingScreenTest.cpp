/*
 * Runs the loading cover in a headless app and checks what it shows, when it hides and when it
 * calls back. The fixture adds the cover to a scene, and the tests then move time by hand with
 * app->step, 60 frames to the second. Tests that time close() or open() call reset() first, which
 * leaves the cover visible and opaque. The last test does without the fixture, to cover a missing
 * layer.
 */
#include "scenes/LoadingScreen.h"
#include <gtest/gtest.h>
#include <memory>
#include "engine/animation/SkeletonAnimation.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Scene.h"
#include "support/TestEnvironment.h"

namespace {

class LoadingScreenTest : public ::testing::Test {
protected:
    // A screen relatively taller than the design (rate 1.125), so the fit shows.
    void SetUp() override {
        // 1440 / 720 = 2, and 2 / 1.125 is about 1.78, the height to width of the design.
        app = std::make_unique<eng::HeadlessApp>(eng::Size(720, 1440));
        scene = eng::Scene::create();
        app->runScene(scene);
        ASSERT_TRUE(cover.init(scene, 1000));
    }
    // Ends the app while cover and env still exist; left to the destructors, cover would go first,
    // as members are destroyed in reverse order.
    void TearDown() override { app.reset(); }

    TestEnvironment env;
    std::unique_ptr<eng::HeadlessApp> app;
    eng::Scene* scene = nullptr;
    LoadingScreen cover;
};

TEST_F(LoadingScreenTest, InitAddsTheHiddenCoverWithTheFittedPigletAtItsMarker) {
    eng::Node* root = cover.getRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getParent(), scene);
    EXPECT_EQ(root->getLocalZOrder(), 1000);
    EXPECT_FALSE(root->isVisible());
    ASSERT_NE(cover.getLabel(), nullptr);
    EXPECT_EQ(cover.getLabel()->getName(), "_label");

    eng::SkeletonAnimation* piglet = cover.getPiglet();
    ASSERT_NE(piglet, nullptr);
    EXPECT_EQ(piglet->getParent(), root);
    EXPECT_FLOAT_EQ(piglet->getScaleX(), 0.4f);
    EXPECT_FLOAT_EQ(piglet->getScaleY(), 0.4f / 1.125f);
    ASSERT_NE(root->getChildByName("root"), nullptr);
    EXPECT_EQ(piglet->getPosition(), root->getChildByName("root")->getPosition());
    EXPECT_EQ(piglet->getCurrentAnimationName(0), "show");
}

TEST_F(LoadingScreenTest, CloseShowsTheCoverForOneAndAHalfSecondsThenHidesItAndCallsOn) {
    int called = 0;
    cover.reset(false, 0, false);
    cover.close([&] { ++called; });
    EXPECT_TRUE(cover.getRoot()->isVisible());
    // 1.5 s is 90 frames: these 85 fall short of it, the next 10 pass it.
    app->step(85);
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(cover.getRoot()->isVisible());
    app->step(10);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(cover.getRoot()->isVisible());
}

TEST_F(LoadingScreenTest, OpenFadesThePigletAndTextThenHidesAfterOneSecond) {
    int called = 0;
    cover.reset(false, 0, false);
    cover.open([&] { ++called; });
    // 50 frames pass the 48 of the fade but not the 60 after which the cover hides.
    app->step(50);
    EXPECT_EQ(cover.getPiglet()->getOpacity(), 0) << "faded over 0.8 s";
    EXPECT_EQ(cover.getLabel()->getOpacity(), 0);
    EXPECT_TRUE(cover.getRoot()->isVisible());
    EXPECT_EQ(called, 0);
    app->step(15);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(cover.getRoot()->isVisible());

    cover.reset(false, 0, false);
    EXPECT_TRUE(cover.getRoot()->isVisible());
    EXPECT_EQ(cover.getPiglet()->getOpacity(), 255);
    EXPECT_EQ(cover.getLabel()->getOpacity(), 255);
}

TEST_F(LoadingScreenTest, ResetKeepsANonZeroImageShowAndDrawsATipOnlyWhenAsked) {
    LoadingScreen::_imageShow = 0;
    // 7 lies outside the 0 to 3 accepted below, so it tells a kept index from a drawn one. Both
    // values are static and outlast a test, so they are set here.
    LoadingScreen::_tipImageIndex = 7;
    cover.reset(false, -1, true);
    EXPECT_EQ(LoadingScreen::_imageShow, -1);
    EXPECT_EQ(LoadingScreen::_tipImageIndex, 7);
    cover.reset(true, 0, false);
    EXPECT_EQ(LoadingScreen::_imageShow, -1) << "0 leaves the value alone";
    EXPECT_GE(LoadingScreen::_tipImageIndex, 0);
    EXPECT_LT(LoadingScreen::_tipImageIndex, 4);
}

TEST_F(LoadingScreenTest, SetStateShowsTheCoverWhateverTheFlag) {
    cover.setState(false);
    EXPECT_TRUE(cover.getRoot()->isVisible());
}

TEST(LoadingScreenWithoutLayer, InitFailsAndCloseStillCallsOn) {
    TestEnvironment env;
    eng::HeadlessApp app;
    LoadingScreen cover;
    EXPECT_FALSE(cover.init(nullptr, 10));
    int called = 0;
    cover.close([&] { ++called; });
    // No frame is stepped, so the callback has to run inside close() itself.
    EXPECT_EQ(called, 1) << "the scene change is not lost";
}

}  // namespace
