#pragma once
#include <gtest/gtest.h>
#include "engine/actions/Action.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

// A running scene and a factory for nodes in a known, non-default state, so that actions that
// work from the node's current values (rotation, opacity, position) show it.
class ActionTestScene : public ::testing::Test {
protected:
    static constexpr float START_X = 100.0f;
    static constexpr float START_Y = 200.0f;
    static constexpr float START_ROTATION = 30.0f;
    static constexpr uint8_t START_OPACITY = 128;

    void SetUp() override {
        _scene = eng::Scene::create();
        _app.runScene(_scene);
    }

    eng::Node* makeNode(eng::Node* parent = nullptr) {
        eng::Node* node = eng::Node::create();
        node->setPosition(START_X, START_Y);
        node->setRotation(START_ROTATION);
        node->setOpacity(START_OPACITY);
        (parent ? parent : _scene)->addChild(node);
        return node;
    }

    // Steps single frames until `done` holds; returns the number of frames that took, or -1
    // when it did not happen within `maxFrames`.
    template <typename Predicate>
    int framesUntil(Predicate done, int maxFrames = 1000) {
        for (int frame = 1; frame <= maxFrames; ++frame) {
            _app.step();
            if (done()) return frame;
        }
        return -1;
    }

    eng::HeadlessApp _app;
    eng::Scene* _scene = nullptr;
};
