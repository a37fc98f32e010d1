/*
 * Supplies the UI tests with a headless app, a running scene and image files in a test data
 * folder. Tests add widgets to the scene, send touches through the app and step its frames, so
 * input takes effect at known moments.
 */
#pragma once
#include <gtest/gtest.h>
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TestImages.h"
#include "support/TestEnvironment.h"

// A running empty scene and a few images: "ui/btn_n.png", "ui/btn_p.png", "ui/btn_d.png"
// (100 x 60), "ui/track.png" (200 x 20), "ui/thumb.png" (30 x 30), "ui/bar.png" (200 x 20).
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        env.writeDataFile("ui/btn_n.png", makePng(100, 60));
        env.writeDataFile("ui/btn_p.png", makePng(100, 60));
        env.writeDataFile("ui/btn_d.png", makePng(100, 60));
        env.writeDataFile("ui/track.png", makePng(200, 20));
        env.writeDataFile("ui/thumb.png", makePng(30, 30));
        env.writeDataFile("ui/bar.png", makePng(200, 20));
        scene = eng::Scene::create();
        app.runScene(scene);
    }
    // Runs before the members are destroyed, so the cached frames go while the app still exists.
    void TearDown() override { eng::SpriteFrameCache::destroyInstance(); }

    // Press, optional moves, release, one frame per event.
    void drag(const eng::Vec2& from, const eng::Vec2& to, int moves) {
        app.touchDown(from);
        app.step();
        for (int i = 1; i <= moves; ++i) {
            // The last move lands exactly on the end point. With moves = 2 the fractions are 0.5
            // and 1, and with 0 there is only the press and the release.
            app.touchMove(eng::Vec2::lerp(from, to, float(i) / float(moves)));
            app.step();
        }
        app.touchUp(to);
        app.step();
    }

    // Declared before the app, so the environment is built first and destroyed last.
    TestEnvironment env;
    eng::HeadlessApp app;
    eng::Scene* scene = nullptr;
};
