#include <gtest/gtest.h>
#include <bit>
#include <cstdint>
#include <functional>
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
        buildWalls();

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

    void buildWalls() {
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
    }

    // Bodies whose motion the game breaks into: one moved by hand in flight, one switched off
    // and on again, an off-centre ball that spins, and one without gravity that slows down on
    // its own until it falls asleep, touching nothing.
    std::vector<Node*> buildInterruptedScene() {
        buildWalls();

        std::vector<Node*> moving;
        PhysicsBody* moved = PhysicsBody::createCircle(28.0f, {0.01f, 0.7f, 0.3f});
        moved->setVelocity({300.0f, 200.0f});
        moved->setLinearDamping(0.35f);
        moving.push_back(add(moved, {150.0f, 1000.0f}));
        PhysicsBody* switched = PhysicsBody::createCircle(28.0f, {0.01f, 0.7f, 0.3f});
        switched->setVelocity({-250.0f, 0.0f});
        moving.push_back(add(switched, {560.0f, 1100.0f}));
        PhysicsBody* offCentre = PhysicsBody::createCircle(25.0f, {0.01f, 0.6f, 0.4f}, {6.0f, -4.0f});
        offCentre->setAngularVelocity(-500.0f);
        moving.push_back(add(offCentre, {400.0f, 900.0f}, 30.0f));
        PhysicsBody* drifting = PhysicsBody::createCircle(20.0f, {0.01f, 0.5f, 0.5f});
        drifting->setGravityEnable(false);
        drifting->setLinearDamping(3.0f);
        drifting->setVelocity({40.0f, -30.0f});
        moving.push_back(add(drifting, {300.0f, 1150.0f}));
        return moving;
    }

    // A level's shower of fruit: two dozen bouncy, damped balls thrown down into the box at
    // once, many of them fast enough for the time-of-impact pass against the walls, piling up
    // in and around the pot.
    std::vector<Node*> buildShower() {
        buildWalls();

        std::vector<Node*> moving;
        for (int i = 0; i < 24; ++i) {
            PhysicsBody* ball = PhysicsBody::createCircle(28.0f, {0.01f, 0.7f, 0.3f});
            ball->setLinearDamping(0.35f);
            const float side = (i % 2 == 0) ? 1.0f : -1.0f;
            ball->setVelocity({side * (150.0f + 40.0f * static_cast<float>(i % 5)), -300.0f * static_cast<float>(i % 4)});
            ball->setAngularVelocity(side * 90.0f * static_cast<float>(i % 3));
            const Vec2 position{70.0f + 95.0f * static_cast<float>(i % 7), 780.0f + 120.0f * static_cast<float>(i / 7)};
            moving.push_back(add(ball, position));
        }
        return moving;
    }

    // Steps to each sample's frame, calling beforeFrame(n) ahead of frame n, and compares.
    void expectSamples(const std::vector<Node*>& bodies, const std::vector<Sample>& expected,
                       const std::function<void(int)>& beforeFrame = {}) {
        int frame = 0;
        for (const Sample& sample : expected) {
            for (; frame < sample.frame; ++frame) {
                if (beforeFrame) beforeFrame(frame + 1);
                app.step(1);
            }
            SCOPED_TRACE(testing::Message() << "frame " << frame << ", body " << sample.body);
            const Node* node = bodies.at(static_cast<std::size_t>(sample.body));
            EXPECT_EQ(std::bit_cast<std::uint32_t>(node->getPositionX()), sample.x);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(node->getPositionY()), sample.y);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(node->getRotation()), sample.rotation);
        }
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
    expectSamples(buildScene(), EXPECTED);
}

// Recorded at frames 1, 25, 45, 90, 180 and 240 of the scene above (the drifting ball is asleep
// by 180), the first body moved to (500, 1050) turned 10 degrees ahead of frame 30, the second
// switched off ahead of frame 20 and on again ahead of frame 40.
const std::vector<Sample> INTERRUPTED_EXPECTED = {
    {1, 0, 0x431afbe8u, 0x447abc43u, 0x80000000u},
    {1, 1, 0x440af556u, 0x448973c7u, 0x80000000u},
    {1, 2, 0x43c78c67u, 0x4460c58au, 0x41ad5559u},
    {1, 3, 0x43965307u, 0x448fb06eu, 0x80000000u},
    {25, 0, 0x43852421u, 0x44597bafu, 0x80000000u},
    {25, 1, 0x43f06ad2u, 0x44737f8eu, 0x80000000u},
    {25, 2, 0x43cc89e4u, 0x4427deccu, 0xc3325561u},
    {25, 3, 0x439ac02fu, 0x448edbf8u, 0x80000000u},
    {45, 0, 0x440d1eb1u, 0x4434da91u, 0x41200000u},
    {45, 1, 0x43e3eadeu, 0x445c878eu, 0x80000000u},
    {45, 2, 0x43c737c7u, 0x4342439eu, 0xc3ac8023u},
    {45, 3, 0x439bf5cau, 0x448ea1e9u, 0x80000000u},
    {90, 0, 0x442cae86u, 0x43db8de5u, 0x42efc9c2u},
    {90, 1, 0x42ffc176u, 0x4295a47du, 0xc3343566u},
    {90, 2, 0x43654834u, 0x4375c6fbu, 0xc43a710au},
    {90, 3, 0x439c9781u, 0x448e8397u, 0x80000000u},
    {180, 0, 0x4421646du, 0x42c8e892u, 0x43e8ccc6u},
    {180, 1, 0x4272dadau, 0x42a59e92u, 0xc42c1c39u},
    {180, 2, 0x43501f68u, 0x429d992eu, 0xc4addaf4u},
    {180, 3, 0x439ca2ddu, 0x448e8174u, 0x80000000u},
    {240, 0, 0x4425736eu, 0x42978a1au, 0x43fabf89u},
    {240, 1, 0x4290edbbu, 0x4289d0fdu, 0xc42614a1u},
    {240, 2, 0x4388dbf0u, 0x42753a3bu, 0xc49cd3ccu},
    {240, 3, 0x439ca2ddu, 0x448e8174u, 0x80000000u},
};

TEST_F(PhysicsTraceTest, BodiesMovedSwitchedOrAsleepFollowTheRecordedTrajectoriesBitForBit) {
    const std::vector<Node*> bodies = buildInterruptedScene();
    expectSamples(bodies, INTERRUPTED_EXPECTED, [&bodies](int frame) {
        if (frame == 20) bodies[1]->getPhysicsBody()->setEnabled(false);
        if (frame == 40) bodies[1]->getPhysicsBody()->setEnabled(true);
        if (frame == 30) {
            bodies[0]->setPosition({500.0f, 1050.0f});
            bodies[0]->setRotation(10.0f);
        }
    });
}

// Recorded at frames 20, 45, 90 and 180 of the shower above, five of its balls.
const std::vector<Sample> SHOWER_EXPECTED = {
    {20, 0, 0x42af9b12u, 0x4408bae6u, 0xc23ced47u},
    {20, 5, 0x4405260eu, 0x4406e29fu, 0xc1750e4eu},
    {20, 11, 0x43c31e69u, 0x43f153b2u, 0xc26ffff4u},
    {20, 17, 0x43bb8db1u, 0x443e123au, 0x41c640a8u},
    {20, 23, 0x433af74fu, 0x444536c8u, 0xc2c4b73du},
    {45, 0, 0x4237c146u, 0x429474c7u, 0xc2aae518u},
    {45, 5, 0x43ff5cbeu, 0x43036628u, 0xc2696410u},
    {45, 11, 0x43c59275u, 0x42a90697u, 0x42b824cfu},
    {45, 17, 0x43b5d703u, 0x434fa5deu, 0x426d685cu},
    {45, 23, 0x430e86c4u, 0x4303d440u, 0xc3758b92u},
    {90, 0, 0x4209ac98u, 0x4289ec77u, 0xc35a7110u},
    {90, 5, 0x4408444eu, 0x42ebb056u, 0xc32742b6u},
    {90, 11, 0x43c08fd7u, 0x4289fe4eu, 0x43088282u},
    {90, 17, 0x43c2430au, 0x4335a75eu, 0xc39ff607u},
    {90, 23, 0x430528fau, 0x42eaf430u, 0xc36edd9au},
    {180, 0, 0x41e7bb99u, 0x4289ec99u, 0xc365a614u},
    {180, 5, 0x44084656u, 0x42ebbd08u, 0xc327844du},
    {180, 11, 0x43c08ccbu, 0x4289fc2bu, 0x43087df6u},
    {180, 17, 0x4397f8dau, 0x430d237eu, 0xc3751c36u},
    {180, 23, 0x43052e6du, 0x42eaef11u, 0xc36eeedeu},
};

TEST_F(PhysicsTraceTest, AShowerOfBallsFollowsTheRecordedTrajectoriesBitForBit) {
    expectSamples(buildShower(), SHOWER_EXPECTED);
}

}  // namespace
