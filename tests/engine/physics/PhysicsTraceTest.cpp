#include <gtest/gtest.h>
#include <bit>
#include <cstdint>
#include <vector>
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Scene.h"

// The solver's exact trajectories, bit for bit. The expected words below were recorded from
// the solver as the system's package built it, before the game built the solver itself (with
// its profiling timers taken out); any change in how the solver is built or stepped that moves
// a body by one bit in the last place fails here, long before a golden run's hash would say why.
namespace {

using eng::Node;
using eng::PhysicsBody;
using eng::Vec2;

// The level's own set-up: 10 solver steps a frame under a strong gravity.
constexpr int SUBSTEPS = 10;
constexpr float GRAVITY = -2500.0f;

struct Sample {
    int frame;
    int body;
    std::uint32_t x, y, rotation;
};

class PhysicsTraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = eng::Scene::createWithPhysics();
        app.runScene(scene);
        scene->getPhysicsWorld()->setGravity({0.0f, GRAVITY});
        scene->getPhysicsWorld()->setSubsteps(SUBSTEPS);
    }

    Node* add(PhysicsBody* body, const Vec2& position, float rotation = 0.0f) {
        Node* node = Node::create();
        node->setPosition(position);
        node->setRotation(rotation);
        node->setPhysicsBody(body);
        scene->addChild(node);
        return node;
    }

    // A walled box with a sloped polygon pot in it; balls fall and roll, bounce off the walls
    // and each other, and a tumbling box turns: every kind of contact the level uses.
    std::vector<Node*> buildScene() {
        PhysicsBody* floor = PhysicsBody::createBox({720.0f, 40.0f}, {0.01f, 0.2f, 0.6f});
        floor->setDynamic(false);
        add(floor, {360.0f, 20.0f});
        for (float x : {0.0f, 720.0f}) {
            PhysicsBody* wall = PhysicsBody::createEdgeSegment({0.0f, 0.0f}, {0.0f, 1280.0f}, {0.01f, 0.8f, 0.1f});
            wall->setDynamic(false);
            add(wall, {x, 0.0f});
        }
        PhysicsBody* pot = PhysicsBody::createPolygon({{0.0f, 0.0f}, {160.0f, 0.0f}, {160.0f, 60.0f}}, {0.01f, 0.3f, 0.4f});
        pot->setDynamic(false);
        add(pot, {420.0f, 40.0f});

        std::vector<Node*> moving;
        PhysicsBody* first = PhysicsBody::createCircle(30.0f, {0.01f, 0.5f, 0.5f});
        first->setVelocity({900.0f, 0.0f});
        moving.push_back(add(first, {100.0f, 900.0f}));
        PhysicsBody* second = PhysicsBody::createCircle(30.0f, {0.02f, 0.3f, 0.2f});
        second->setVelocity({-700.0f, 300.0f});
        moving.push_back(add(second, {600.0f, 700.0f}));
        PhysicsBody* box = PhysicsBody::createBox({50.0f, 30.0f}, {0.01f, 0.1f, 0.7f});
        box->setAngularVelocity(240.0f);
        box->setLinearDamping(0.2f);
        moving.push_back(add(box, {360.0f, 1100.0f}, 15.0f));
        PhysicsBody* fast = PhysicsBody::createCircle(12.0f, {0.01f, 0.6f, 0.3f});
        fast->setVelocity({0.0f, -6000.0f});
        moving.push_back(add(fast, {500.0f, 1200.0f}));
        return moving;
    }

    eng::HeadlessApp app;
    eng::Scene* scene = nullptr;
};

// Recorded at frames 1, 20, 60, 120 and 240 of the scene above (body order as built).
const std::vector<Sample> EXPECTED = {
    {1, 0, 0x42e5fffeu, 0x4460e78eu, 0x80000000u},
    {1, 1, 0x44131554u, 0x4430278eu, 0x80000000u},
    {1, 2, 0x43b40000u, 0x448973cbu, 0x4197ffffu},
    {1, 3, 0x43fa0000u, 0x448973c7u, 0x80000000u},
    {20, 0, 0x43c8002au, 0x443e1aaau, 0x80000000u},
    {20, 1, 0x43b7550eu, 0x44251aaau, 0x80000000u},
    {20, 2, 0x43b40000u, 0x4470dfcdu, 0x42be0025u},
    {20, 3, 0x42b3ed3cu, 0x43f78dc0u, 0xc48bad43u},
    {60, 0, 0x43c46a5au, 0x434d7150u, 0xc404f30du},
    {60, 1, 0x42f7e4e8u, 0x42e96e88u, 0x4328cd19u},
    {60, 2, 0x43b55d24u, 0x42ba2633u, 0x4374a970u},
    {60, 3, 0x43321d42u, 0x44948d72u, 0xc5b900adu},
    {120, 0, 0x43ac9eeau, 0x429020a2u, 0xc421cbe0u},
    {120, 1, 0x43cba86bu, 0x428debc7u, 0x4432a2c5u},
    {120, 2, 0x43e8a7a8u, 0x42966477u, 0x43a9d79du},
    {120, 3, 0x438bff52u, 0x43a1b513u, 0xc5f81c65u},
    {240, 0, 0x4399fee3u, 0x428dfb2au, 0xc4267b6du},
    {240, 1, 0x43b9a5a7u, 0x428dfc07u, 0x441c725fu},
    {240, 2, 0x43edb387u, 0x429dc50du, 0x43a9bd2cu},
    {240, 3, 0x415e0063u, 0x42b363d7u, 0xc6845fd2u},
};

TEST_F(PhysicsTraceTest, BodiesFollowTheRecordedTrajectoriesBitForBit) {
    const std::vector<Node*> bodies = buildScene();
    int frame = 0;
    for (const Sample& expected : EXPECTED) {
        if (expected.frame != frame) {
            app.step(expected.frame - frame);
            frame = expected.frame;
        }
        SCOPED_TRACE(testing::Message() << "frame " << frame << ", body " << expected.body);
        const Node* node = bodies.at(static_cast<std::size_t>(expected.body));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(node->getPositionX()), expected.x);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(node->getPositionY()), expected.y);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(node->getRotation()), expected.rotation);
    }
}

}  // namespace
