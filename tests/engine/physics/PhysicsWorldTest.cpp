/*
 * Steps a headless physics scene frame by frame and checks where nodes end up, how fast their
 * bodies move and which contacts get reported. The fixture supplies a running scene and its world;
 * balls and floors go in through addNode, which attaches the body before the node joins the tree.
 * Expected heights come from eulerFall for free flight and from REST_Y for landings. Cases looped
 * inside one test share a single world, so they take their nodes out again before the next round.
 * The shape test at the end needs no fixture.
 */
#include <gtest/gtest.h>
#include <map>
#include <utility>
#include <vector>
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Scene.h"

namespace {

using eng::Node;
using eng::PhysicsBody;
using eng::PhysicsBodyDef;
using eng::Vec2;

// The expected values hold only while one app.step(1) advances the world by this much.
constexpr float FRAME = 1.0f / 60.0f;
constexpr float GRAVITY = -1000.0f;  // units/s^2
constexpr float BALL_RADIUS = 20.0f;
// No bounce (the larger restitution of a pair applies), so a landing ball touches once.
constexpr eng::PhysicsMaterial DEAD{0.01f, 0.0f, 0.5f};
constexpr float FLOOR_TOP = 110.0f;
// Where a ball comes to rest on the floor: the solver keeps a box's 1-unit skin and lets
// contacts sink by up to half a unit.
constexpr float REST_Y = FLOOR_TOP + BALL_RADIUS;
constexpr float REST_TOLERANCE = 2.0f;

// A dropped body after n solver steps of h seconds (semi-implicit Euler, as the solver
// integrates): v_n = n g h, and the fall is g h^2 n (n + 1) / 2.
float eulerFall(float g, float h, int n) {
    // One second at g = -1000 in 60 steps gives -1000 / 3600 * 1830 = -508.33, not the -500 of the
    // continuous formula. Comparing against the continuous value would fail by more than the tests
    // allow.
    return g * h * h * static_cast<float>(n) * static_cast<float>(n + 1) * 0.5f;
}

class PhysicsWorldTest : public ::testing::Test {
protected:
    // Substeps stay at the world's default here. Tests that don't set them use one solver step per
    // frame in their arithmetic, so another default would shift their expected falls.
    void SetUp() override {
        scene = eng::Scene::createWithPhysics();
        app.runScene(scene);
        world = scene->getPhysicsWorld();
        world->setGravity({0.0f, GRAVITY});
    }

    // The tree holds the only lasting reference to the returned node: removing it destroys node
    // and body unless the test has retained it. If the parent is already in the scene, the body is
    // in the world when this returns.
    Node* addNode(const Vec2& position, PhysicsBody* body, Node* parent = nullptr) {
        Node* node = Node::create();
        node->setPosition(position);
        node->setPhysicsBody(body);
        (parent != nullptr ? parent : scene)->addChild(node);
        return node;
    }
    Node* addBall(const Vec2& position, int tag = 1, Node* parent = nullptr) {
        PhysicsBody* body = PhysicsBody::createCircle(BALL_RADIUS, DEAD);
        body->setTag(tag);
        return addNode(position, body, parent);
    }
    // A static 720 x 20 slab whose top is at FLOOR_TOP (in its parent's space).
    Node* addFloor(Node* parent = nullptr) {
        PhysicsBody* body = PhysicsBody::createBox({720.0f, 20.0f}, DEAD);
        body->setDynamic(false);
        // Differs from the tags the tests give their balls, so a listener can tell the floor from
        // a ball.
        body->setTag(9);
        // The node sits at the box's centre: y 100 plus half of the height 20 puts the top at 110.
        return addNode({360.0f, FLOOR_TOP - 10.0f}, body, parent);
    }

    eng::HeadlessApp app;
    eng::Scene* scene = nullptr;
    eng::PhysicsWorld* world = nullptr;
};

TEST_F(PhysicsWorldTest, BodyFallsByTheIntegratedAmountAndItsNodeFollowsInParentSpace) {
    for (int substeps : {1, 10}) {
        SCOPED_TRACE(substeps);
        world->setSubsteps(substeps);
        // The parent is offset so that world and parent space differ.
        Node* parent = Node::create();
        parent->setPosition(100.0f, 200.0f);
        scene->addChild(parent);
        Node* ball = addBall({300.0f, 900.0f}, 1, parent);
        app.step(60);
        // The fall is 508.33 units with 1 substep but 500.83 with 10, so the tolerance of 0.05
        // also shows that setSubsteps took effect.
        const float expected = eulerFall(GRAVITY, FRAME / static_cast<float>(substeps), 60 * substeps);
        // Height in the parent's space: the ball starts at 1100 in the world, so a node given
        // world coordinates would be 200 off.
        EXPECT_NEAR(ball->getPositionY(), 900.0f + expected, 0.05f);
        EXPECT_NEAR(ball->getPositionX(), 300.0f, 1e-3f);
        // The speed after a second is g whatever the substeps, since n * h stays 1.
        EXPECT_NEAR(ball->getPhysicsBody()->getVelocity().y, GRAVITY, 0.5f);
        parent->removeFromParent();
    }
}

TEST_F(PhysicsWorldTest, RotationFollowsClockwiseInDegrees) {
    PhysicsBodyDef def;
    def.gravityEnabled = false;
    def.shapes.push_back(eng::PhysicsShape::box({40.0f, 10.0f}));
    PhysicsBody* body = PhysicsBody::create(def);
    Node* parent = Node::create();
    // With the parent turned by 30, a node given the world angle would read 120 after the turn
    // instead of 90.
    parent->setRotation(30.0f);
    scene->addChild(parent);
    Node* bar = addNode({0.0f, 0.0f}, body, parent);
    body->setAngularVelocity(90.0f);
    app.step(60);
    // 90 degrees clockwise in a second, measured in the rotated parent.
    EXPECT_NEAR(bar->getRotation(), 90.0f, 0.1f);
    EXPECT_NEAR(body->getAngularVelocity(), 90.0f, 1e-3f);
}

TEST_F(PhysicsWorldTest, StaticFloorStopsAFallingBall) {
    addFloor();
    Node* ball = addBall({360.0f, 400.0f});
    // The drop of 270 units takes about 0.73 s, which leaves more than a second of the two for the
    // ball to settle.
    app.step(120);
    EXPECT_NEAR(ball->getPositionY(), REST_Y, REST_TOLERANCE);
    EXPECT_NEAR(ball->getPhysicsBody()->getVelocity().y, 0.0f, 1.0f);
}

TEST_F(PhysicsWorldTest, CategoryAndCollisionMasksFilterBothWays) {
    struct Case {
        // A pair collides only if each side's category shares a bit with the other's collision
        // mask. Row one: 2 & 6 = 2 and 8 & -1 = 8, so it collides. Row two: 2 & 4 = 0, and one
        // failed direction is enough to let the ball through.
        int ballCategory, ballCollision, floorCategory, floorCollision;
        bool collides;
    };
    // The game's dropped bubble against its walls first.
    const Case cases[] = {
        {2, -1, 8, 6, true},
        {2, -1, 8, 4, false},  // the floor does not take the ball's category
        {2, 16, 8, -1, false}, // the ball does not take the floor's category
        {4, 8, 8, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ballCategory << "/" << c.ballCollision << " vs " << c.floorCategory
                                        << "/" << c.floorCollision);
        Node* floor = addFloor();
        Node* ball = addBall({360.0f, 300.0f});
        // The masks are set once both bodies are in the world, so the filter has to apply to
        // bodies that already exist there.
        floor->getPhysicsBody()->setCategoryBitmask(c.floorCategory);
        floor->getPhysicsBody()->setCollisionBitmask(c.floorCollision);
        ball->getPhysicsBody()->setCategoryBitmask(c.ballCategory);
        ball->getPhysicsBody()->setCollisionBitmask(c.ballCollision);
        app.step(90);
        if (c.collides) {
            EXPECT_NEAR(ball->getPositionY(), REST_Y, REST_TOLERANCE);
        } else {
            // Falling free for 90 frames takes the ball from 300 to about -837, far from any
            // resting height.
            EXPECT_LT(ball->getPositionY(), 0.0f);
        }
        // A floor left behind would catch the ball of a later case that expects a fall.
        floor->removeFromParent();
        ball->removeFromParent();
    }
}

TEST_F(PhysicsWorldTest, ContactBeginFiresOncePerPairWhoseTestMasksMatchBothWays) {
    Node* floor = addFloor();
    floor->getPhysicsBody()->setContactTestBitmask(6);
    floor->getPhysicsBody()->setCategoryBitmask(16);
    // Reported because both directions match: its category 2 is in the floor's test mask 6, and
    // the floor's category 16 is in its own test mask.
    Node* reported = addBall({200.0f, 300.0f}, 1);
    reported->getPhysicsBody()->setCategoryBitmask(2);
    reported->getPhysicsBody()->setContactTestBitmask(16);
    // Its category meets the floor's test mask, but its own test mask ignores the floor.
    Node* silent = addBall({500.0f, 300.0f}, 2);
    silent->getPhysicsBody()->setCategoryBitmask(4);
    silent->getPhysicsBody()->setContactTestBitmask(8);

    std::map<std::pair<int, int>, int> calls;
    world->setContactBeginListener([&](eng::PhysicsContact& contact) {
        EXPECT_EQ(contact.getNodeA()->getPhysicsBody(), contact.getBodyA());
        EXPECT_EQ(contact.getShapeA().type, contact.getBodyA()->getShapes()[0].type);
        // Which body comes as A is not relied on: minmax turns (9, 1) and (1, 9) into the same
        // key.
        ++calls[std::minmax(contact.getTagA(), contact.getTagB())];
        return true;
    });
    app.step(120);  // lands and comes to rest touching
    EXPECT_EQ(calls, (std::map<std::pair<int, int>, int>{{{1, 9}, 1}}));
    // Test masks decide only about reporting; the unreported ball still lands on the floor.
    EXPECT_NEAR(silent->getPositionY(), REST_Y, REST_TOLERANCE);
}

TEST_F(PhysicsWorldTest, ListenerReturningFalseLetsThePairPassThrough) {
    addFloor()->getPhysicsBody()->setContactTestBitmask(-1);
    Node* ghost = addBall({200.0f, 300.0f}, 1);
    Node* solid = addBall({500.0f, 300.0f}, 2);
    ghost->getPhysicsBody()->setContactTestBitmask(-1);
    solid->getPhysicsBody()->setContactTestBitmask(-1);
    int calls = 0;
    world->setContactBeginListener([&](eng::PhysicsContact& contact) {
        ++calls;
        // Refuses the pair of the ball tagged 1, whichever side of the contact that ball is on.
        return contact.getTagA() != 1 && contact.getTagB() != 1;
    });
    app.step(120);
    EXPECT_LT(ghost->getPositionY(), 0.0f);  // fell through the floor
    EXPECT_NEAR(solid->getPositionY(), REST_Y, REST_TOLERANCE);
    // One call for each ball: a refused pair is not asked about again while the ball sinks through
    // the slab.
    EXPECT_EQ(calls, 2);
}

TEST_F(PhysicsWorldTest, ListenerIsSkippedWhileItsOwnerIsPaused) {
    addFloor()->getPhysicsBody()->setContactTestBitmask(-1);
    Node* ball = addBall({360.0f, 300.0f});
    ball->getPhysicsBody()->setContactTestBitmask(-1);
    Node* owner = Node::create();
    scene->addChild(owner);
    owner->pause();
    int calls = 0;
    // Counts the call and then returns false, which would drop the ball through the floor. The
    // resting height below therefore shows that a skipped listener leaves the collision in force.
    world->setContactBeginListener([&](eng::PhysicsContact&) { return ++calls, false; }, owner);
    app.step(90);
    EXPECT_EQ(calls, 0);
    EXPECT_NEAR(ball->getPositionY(), REST_Y, REST_TOLERANCE);
}

TEST_F(PhysicsWorldTest, RemovingNodesInsideTheListenerIsSafe) {
    Node* floor = addFloor();
    floor->getPhysicsBody()->setContactTestBitmask(-1);
    // Two balls land in the same step; the first call removes both of them.
    Node* first = addBall({200.0f, 300.0f}, 1);
    // Centres 60 apart with radii of 20, so the balls don't touch each other and the floor is
    // their only contact.
    Node* second = addBall({260.0f, 300.0f}, 2);
    first->getPhysicsBody()->setContactTestBitmask(-1);
    second->getPhysicsBody()->setContactTestBitmask(-1);
    int calls = 0;
    world->setContactBeginListener([&](eng::PhysicsContact&) {
        ++calls;
        if (first != nullptr) {
            first->removeFromParent();  // the last reference: node and body die here
            second->removeFromParent();
            // Both pointers dangle after the removal; clearing them also keeps a later call out of
            // this branch.
            first = second = nullptr;
        }
        return true;
    });
    app.step(120);
    // The second ball's contact belongs to the same step, but its body is gone by then and must
    // not be reported.
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(world->getAllBodies().size(), 1u);
    EXPECT_EQ(world->getAllBodies()[0], floor->getPhysicsBody());
}

// The per-frame walk sees the bodies as they were when it started, whatever the visits do
// to the world: a body leaving (here its node, retained so its pointer stays valid) is still
// visited, one joining is not, and a walk inside the walk sees the world as it is then.
TEST_F(PhysicsWorldTest, WalkOverTheBodiesSeesTheListOfItsStartWhileVisitsChangeIt) {
    Node* first = addBall({100.0f, 900.0f}, 1);
    Node* second = addBall({200.0f, 900.0f}, 2);
    Node* third = addBall({300.0f, 900.0f}, 3);
    // The outer walk still visits this body after its node has left the scene, and reads its tag.
    second->retain();
    std::vector<int> tags;
    std::vector<std::size_t> nestedSizes;
    Node* joined = nullptr;
    for (int pass = 0; pass < 2; ++pass) {
        tags.clear();
        world->forEachBody([&](PhysicsBody* body) {
            tags.push_back(body->getTag());
            if (pass == 0 && body->getTag() == 1) {
                second->removeFromParent();
                joined = addBall({400.0f, 900.0f}, 4);
                std::size_t count = 0;
                world->forEachBody([&](PhysicsBody*) { ++count; });
                nestedSizes.push_back(count);
            }
        });
        // The first pass shows the starting list although 2 left and 4 joined during it; the
        // second shows the result, with the newcomer last.
        EXPECT_EQ(tags, pass == 0 ? (std::vector<int>{1, 2, 3}) : (std::vector<int>{1, 3, 4})) << pass;
    }
    // The nested walk ran after both changes and counted balls 1, 3 and 4.
    EXPECT_EQ(nestedSizes, (std::vector<std::size_t>{3}));
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(world->getAllBodies(),
              (std::vector<PhysicsBody*>{first->getPhysicsBody(), third->getPhysicsBody(), joined->getPhysicsBody()}));
    second->release();
}

TEST_F(PhysicsWorldTest, ChangesMadeInsideTheListenerApplyAfterTheStep) {
    addFloor()->getPhysicsBody()->setContactTestBitmask(-1);
    Node* ball = addBall({200.0f, 300.0f});
    ball->getPhysicsBody()->setContactTestBitmask(-1);
    Node* spawned = nullptr;
    world->setContactBeginListener([&](eng::PhysicsContact&) {
        if (spawned == nullptr) {
            // This runs in the middle of a step, so the new place must survive the step's own
            // update of the node.
            ball->setPosition(100.0f, 800.0f);
            ball->getPhysicsBody()->setVelocity(Vec2::ZERO);
            spawned = addBall({600.0f, 800.0f}, 2);
        }
        return true;
    });
    // Stops on the frame of the contact, so the checks below see the changes before another step
    // moves anything.
    app.stepUntil([&] { return spawned != nullptr; }, 60);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(world->getAllBodies().size(), 3u);
    EXPECT_NEAR(ball->getPositionY(), 800.0f, 1e-3f);
    app.step(10);
    // Ten frames from rest fall 15.28 units. The moved and the spawned ball must agree, so both
    // start falling on the same step.
    EXPECT_NEAR(ball->getPositionY(), 800.0f + eulerFall(GRAVITY, FRAME, 10), 0.05f);
    EXPECT_NEAR(spawned->getPositionY(), 800.0f + eulerFall(GRAVITY, FRAME, 10), 0.05f);
}

TEST_F(PhysicsWorldTest, NodeLeavingAndReenteringKeepsItsBodyAndMotion) {
    Node* ball = addBall({360.0f, 900.0f});
    // Keeps the node and its body alive while no parent holds them; released once the scene has
    // taken the node back.
    ball->retain();
    app.step(30);
    const Vec2 velocity = ball->getPhysicsBody()->getVelocity();
    ball->removeFromParent();
    EXPECT_TRUE(world->getAllBodies().empty());
    EXPECT_EQ(ball->getPhysicsBody()->getWorld(), nullptr);
    app.step(5);  // a step with the node gone
    // Gravity does not act on a body outside the world, so the five frames leave its velocity
    // unchanged.
    EXPECT_EQ(ball->getPhysicsBody()->getVelocity(), velocity);
    scene->addChild(ball);
    ball->release();
    const float y = ball->getPositionY();
    app.step(1);
    // Velocity changes first and then moves the body: from about -500, one frame gives -516.67 and
    // a move of -8.61.
    EXPECT_NEAR(ball->getPositionY(), y + (velocity.y + GRAVITY * FRAME) * FRAME, 0.01f);
}

TEST_F(PhysicsWorldTest, SetPositionAndRotationTeleportTheBody) {
    addFloor();
    Node* ball = addBall({360.0f, 300.0f});
    // Lets the ball land and settle first, so it has almost no speed when it is moved.
    app.step(90);
    ball->setPosition(100.0f, 600.0f);
    ball->setRotation(45.0f);
    app.step(1);
    // One frame of free fall from rest at the new place.
    EXPECT_NEAR(ball->getPositionX(), 100.0f, 1e-3f);
    EXPECT_NEAR(ball->getPositionY(), 600.0f + eulerFall(GRAVITY, FRAME, 1), 0.05f);
    EXPECT_NEAR(ball->getRotation(), 45.0f, 1e-3f);
}

TEST_F(PhysicsWorldTest, StaticBodiesFollowTheirMovingAncestors) {
    Node* ground = Node::create();
    scene->addChild(ground);
    addFloor(ground);
    // Moves only the ancestor, after the floor has joined: the floor node's own position stays the
    // same, yet its body must sink by 60, which puts its top at 50.
    ground->setPosition(0.0f, -60.0f);
    Node* ball = addBall({360.0f, 300.0f});
    app.step(120);
    EXPECT_NEAR(ball->getPositionY(), REST_Y - 60.0f, REST_TOLERANCE);
}

TEST_F(PhysicsWorldTest, ImpulseOnAnExplicitMassChangesVelocityAtOnceOrOnEntering) {
    world->setGravity(Vec2::ZERO);
    for (bool beforeEntering : {false, true}) {
        SCOPED_TRACE(beforeEntering);
        PhysicsBody* body = PhysicsBody::createCircle(28.0f, {100.0f, 0.7f, 0.1f});
        body->setMass(60.0f);
        body->setMoment(2.0f);
        // Mass is set before this, since the change in velocity is impulse / mass: -45000 / 60 =
        // -750. Given outside the world, the impulse must carry over when the body enters.
        if (beforeEntering) body->applyImpulse({0.0f, -45000.0f});
        Node* node = addNode({360.0f, 600.0f}, body);
        if (!beforeEntering) body->applyImpulse({0.0f, -45000.0f});
        EXPECT_NEAR(body->getMass(), 60.0f, 1e-3f);
        EXPECT_NEAR(body->getMoment(), 2.0f, 1e-3f);
        EXPECT_NEAR(body->getVelocity().y, -750.0f, 1e-2f);
        node->removeFromParent();
    }
}

TEST_F(PhysicsWorldTest, ContinuousForceActsOnEveryStepUntilReset) {
    world->setGravity(Vec2::ZERO);
    world->setSubsteps(4);
    PhysicsBody* body = PhysicsBody::createCircle(BALL_RADIUS);
    body->setMass(2.0f);
    addNode({360.0f, 600.0f}, body);
    // The force must act on each of the 4 substeps; acting on just the first of a frame, it would
    // give 12.5 after a second instead of 50.
    body->applyForce({100.0f, 0.0f});  // 50 units/s^2
    app.step(60);
    EXPECT_NEAR(body->getVelocity().x, 50.0f, 0.01f);
    body->resetForces();
    app.step(30);
    // Reset ends the acceleration but keeps the speed; a force still acting would have brought it
    // to 75.
    EXPECT_NEAR(body->getVelocity().x, 50.0f, 0.01f);
}

TEST_F(PhysicsWorldTest, DisabledBodiesTakeNoPart) {
    Node* floor = addFloor();
    Node* ball = addBall({200.0f, 300.0f});
    Node* frozen = addBall({500.0f, 300.0f});
    frozen->getPhysicsBody()->setEnabled(false);
    floor->getPhysicsBody()->setEnabled(false);
    app.step(90);
    EXPECT_LT(ball->getPositionY(), 0.0f);
    // Compared exactly: a disabled body must not move its node at all, not even by a rounding
    // error.
    EXPECT_EQ(frozen->getPosition(), Vec2(500.0f, 300.0f));
}

TEST_F(PhysicsWorldTest, WithoutAutoStepOnlyManualStepsAdvance) {
    Node* ball = addBall({360.0f, 600.0f});
    world->setAutoStep(false);
    app.step(30);
    EXPECT_EQ(ball->getPositionY(), 600.0f);
    world->step(FRAME);
    // A manual step moves the node as well, here by 0.28 units, without a frame of the app.
    EXPECT_NEAR(ball->getPositionY(), 600.0f + eulerFall(GRAVITY, FRAME, 1), 1e-3f);
}

TEST(PhysicsShapeTest, OutlinesTheSolverCannotTakeAreRefused) {
    using eng::PhysicsShape;
    // The factories hand back a shape even for an outline that can't be used; isValid is what
    // tells them apart.
    const PhysicsShape invalid[] = {
        PhysicsShape::circle(0.0f),
        PhysicsShape::box({0.0f, 10.0f}),
        PhysicsShape::polygon({{0, 0}, {10, 0}}),
        PhysicsShape::polygon({{0, 0}, {10, 0}, {20, 0}}),  // no area
        PhysicsShape::polygon({{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 2}, {5, 4}, {6, 7}, {7, 9}, {0, 9}}),  // 9 points
        PhysicsShape::edge({5, 5}, {5, 5}),
    };
    for (const PhysicsShape& shape : invalid) EXPECT_FALSE(shape.isValid());
    // A basket lid: four points given from its lower-left corner.
    EXPECT_TRUE(PhysicsShape::polygon({{0, 10}, {0, 25.5f}, {50, 24}, {100, 10}}, {}, {-50, -15}).isValid());
    eng::HeadlessApp app;
    eng::PhysicsBodyDef def;
    // One unusable shape refuses the whole body, although the circle beside it is fine.
    def.shapes = {PhysicsShape::circle(5.0f), PhysicsShape::box({0.0f, 0.0f})};
    EXPECT_EQ(PhysicsBody::create(def), nullptr);
}

}  // namespace
