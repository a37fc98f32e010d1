/*
 * Drives a side panel that pushes a content node aside as it slides in and brings it back as it
 * closes. The fixture builds a small scene with a touch listener on a button inside the content
 * and a key listener on the scene itself, and their counters tell which input got past the panel.
 * A test shows a panel, steps the headless app until the slide is over, and reads positions,
 * parents and counters. Closing takes frames too, so a closed panel leaves its parent only after
 * more steps.
 */
#include "ui/SlideLayer.h"
#include <gtest/gtest.h>
#include "engine/base/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Scene.h"

using namespace eng;

namespace {

// 0.35 s with a frame to spare.
constexpr int kSlideFrames = 22;

class SlideLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        content = Node::create();
        button = Node::create();
        content->addChild(button);
        scene->addChild(content, 4);
        auto* touches = EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](Touch*, Event*) {
            ++contentTouches;
            return true;
        };
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyReleased = [this](KeyCode, Event*) { ++keysBeneath; };
        // The listener hangs on the button, not on the content, so it falls silent only when a
        // pause of the content reaches its descendants.
        app.director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, button);
        app.director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
        app.runScene(scene);
    }

    HeadlessApp app;
    Scene* scene = nullptr;
    Node* content = nullptr;
    Node* button = nullptr;
    int contentTouches = 0;
    int keysBeneath = 0;
};

TEST_F(SlideLayerTest, ShowSlidesPanelAndContentTogetherEitherWay) {
    for (bool direction : {true, false}) {
        content->setPosition(0, 0);
        RefPtr<SlideLayer> panel = SlideLayer::create();  // kept to look at after it closes
        panel->setDirection(direction);
        // With direction true the panel goes from -557 to 0 while the content goes from 0 to 557;
        // with false each sign flips.
        const float distance = direction ? 557.0f : -557.0f;
        panel->setPosition(-distance, 0);
        panel->show(content, 9);
        EXPECT_EQ(panel->getParent(), scene);
        EXPECT_EQ(panel->getLocalZOrder(), 9);
        EXPECT_EQ(panel->getContent(), content);
        app.step(10);
        // Partway through, after 10 of the 22 frames, the content must be at neither end, which a
        // jump instead of a slide would fail.
        EXPECT_NE(content->getPositionX(), 0.0f);
        EXPECT_NE(content->getPositionX(), distance);
        app.step(kSlideFrames - 10);
        EXPECT_NEAR(content->getPositionX(), distance, 1e-3f);
        EXPECT_NEAR(panel->getPositionX(), 0.0f, 1e-3f);
        panel->close();
        app.step(kSlideFrames);
        EXPECT_NEAR(content->getPositionX(), 0.0f, 1e-3f);
        EXPECT_EQ(panel->getParent(), nullptr) << "a closed panel leaves its parent";
        // The one reference left is the RefPtr's own, so nothing else still holds the closed
        // panel.
        EXPECT_EQ(panel->getReferenceCount(), 1u);
    }
}

TEST_F(SlideLayerTest, BackKeyClosesAndTheContentHearsTouchesAgain) {
    SlideLayer* panel = SlideLayer::create();
    // Keeps the panel readable after the scene lets it go; the release further down pairs with it.
    panel->retain();
    panel->show(content, 9);
    app.step(kSlideFrames);
    // The test silences the content's subtree itself, and the zero count after the tap proves it,
    // so a later touch can only come from closing the panel.
    app.director().getEventDispatcher()->pauseEventListenersForTarget(content, true);
    app.tap(Vec2(100, 100));
    ASSERT_EQ(contentTouches, 0);

    app.pressKey(KeyCode::Back);
    EXPECT_EQ(keysBeneath, 0) << "the panel consumes the back key";
    EXPECT_TRUE(panel->isClosing());
    app.step(kSlideFrames);
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_NEAR(content->getPositionX(), 0.0f, 1e-3f);
    app.tap(Vec2(100, 100));
    EXPECT_EQ(contentTouches, 1) << "the content's descendants hear touches again";
    EXPECT_EQ(panel->getReferenceCount(), 1u) << "the panel let go of everything else";
    panel->release();

    // With the panel gone the same key reaches the scene's listener, and the count goes from 0 to
    // 1.
    app.pressKey(KeyCode::Back);
    EXPECT_EQ(keysBeneath, 1);
}

TEST_F(SlideLayerTest, BackspaceClosesAndOtherKeysPassThrough) {
    SlideLayer* panel = SlideLayer::create();
    panel->show(content, 9);
    app.step(kSlideFrames);
    app.pressKey(KeyCode::Enter);
    EXPECT_EQ(keysBeneath, 1);
    EXPECT_FALSE(panel->isClosing());
    app.pressKey(KeyCode::Backspace);
    // Still the 1 that Enter left: Backspace stopped at the panel.
    EXPECT_EQ(keysBeneath, 1);
    EXPECT_TRUE(panel->isClosing());
}

TEST_F(SlideLayerTest, ClosingTwiceSlidesBackOnce) {
    SlideLayer* panel = SlideLayer::create();
    panel->show(content, 9);
    app.step(kSlideFrames);
    panel->close();
    // Five frames leave the slide back unfinished when the second request to close arrives. A
    // second move by the full distance would carry the content past 0.
    app.step(5);
    app.pressKey(KeyCode::Back);
    app.step(2 * kSlideFrames);
    EXPECT_NEAR(content->getPositionX(), 0.0f, 1e-3f);
}

TEST_F(SlideLayerTest, ContentWithoutAParentIsRefused) {
    RefPtr<SlideLayer> panel = SlideLayer::create();
    RefPtr<Node> loose = Node::create();
    panel->show(loose.get(), 0);
    panel->show(nullptr, 0);
    // Closing a panel that was never shown must do no harm either.
    panel->close();
    app.step(kSlideFrames);
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_EQ(loose->getPosition(), Vec2::ZERO);
}

}  // namespace
