/*
 * Checks the scene graph node: child order, lookup, reference counts, transforms, life-cycle
 * notifications and timers. Nodes come from create and are held by an autorelease pool that the
 * app's step drains, so tests that step keep a node alive through a parent or an explicit retain.
 * Notification order is read from a shared log that tracing nodes fill while a scene runs. The
 * last test compares transforms asked for before a change with those of a newly built tree, float
 * for float.
 */
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include "engine/base/RefPtr.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

using eng::Node;
using eng::Vec2;

// Records its life-cycle notifications into a shared log.
class TracingNode : public Node {
public:
    static TracingNode* create(const std::string& name, std::vector<std::string>* log) {
        auto* node = new TracingNode();
        node->init();
        node->setName(name);
        node->_log = log;
        node->autorelease();
        return node;
    }
    // Logged before the base call, which passes the event on to the children, so a parent appears
    // ahead of its child.
    void onEnter() override { _log->push_back("enter " + getName()); Node::onEnter(); }
    void onEnterTransitionDidFinish() override {
        _log->push_back("entered " + getName());
        Node::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        _log->push_back("exiting " + getName());
        Node::onExitTransitionDidStart();
    }
    // The base call comes first, so the children have logged their exits before this node does.
    void onExit() override {
        Node::onExit();
        _log->push_back("exit " + getName());
        // The hook is moved out before it is called, so a nested exit finds it empty and cannot
        // run it again. The running callable is a temporary outside the node, and no member is
        // touched after it returns.
        if (onExitHook) std::exchange(onExitHook, nullptr)();
    }

    // Runs once, at the end of the next onExit.
    std::function<void()> onExitHook;

private:
    std::vector<std::string>* _log = nullptr;
};

// Allows a small error because rotation and scale go through float arithmetic; expectSameFloats
// below is the exact comparison.
void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST(NodeTest, ChildrenSortByZOrderAndStayStableAmongEquals) {
    eng::HeadlessApp app;
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    parent->addChild(a, 1, "a");
    parent->addChild(b, -1, "b");
    parent->addChild(c, 1, "c");
    parent->addChild(d, 0, "d");
    // b has -1 and d has 0, while a and c share 1 and keep the order in which they were added.
    parent->sortAllChildren();
    std::vector<Node*> expected{b, d, a, c};
    EXPECT_EQ(parent->getChildren(), expected);
    // Reordering to an equal z puts the node after its equals.
    a->setLocalZOrder(1);
    parent->sortAllChildren();
    expected = {b, d, c, a};
    EXPECT_EQ(parent->getChildren(), expected);
}

TEST(NodeTest, LookupByNameTagAndDepth) {
    eng::HeadlessApp app;
    Node* root = Node::create();
    Node* panel = Node::create();
    Node* button = Node::create();
    root->addChild(panel, 0, "panel");
    // An integer third argument sets a tag where a string sets a name, so the button gets its name
    // separately.
    panel->addChild(button, 0, 7);
    button->setName("btn_close");
    EXPECT_EQ(root->getChildByName("panel"), panel);
    // The button is a grandchild of root: getChildByName looks at direct children, while
    // findDescendantByName goes deeper.
    EXPECT_EQ(root->getChildByName("btn_close"), nullptr);
    EXPECT_EQ(root->findDescendantByName("btn_close"), button);
    EXPECT_EQ(panel->getChildByTag(7), button);
    EXPECT_EQ(root->findDescendantByName("missing"), nullptr);
}

TEST(NodeTest, ParentHoldsAReferenceUntilRemoval) {
    eng::HeadlessApp app;
    Node* parent = Node::create();
    // The parent has no parent of its own, so without this reference the drain below would destroy
    // it, and the child with it.
    parent->retain();
    Node* child = Node::create();
    parent->addChild(child);
    app.step();  // drains the pool: the child now lives only through its parent
    EXPECT_EQ(child->getReferenceCount(), 1u);
    EXPECT_EQ(child->getParent(), parent);
    // Raises the count to 2, so that removal leaves 1 and the child can still be questioned
    // afterwards.
    child->retain();
    parent->removeChild(child);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getReferenceCount(), 1u);
    child->release();
    parent->release();
}

TEST(NodeTest, TransformsComposePositionAnchorScaleAndClockwiseRotation) {
    eng::HeadlessApp app;
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    parent->setRotation(90);  // clockwise: local +x points down the screen
    Node* child = Node::create();
    child->setContentSize({40, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setScale(2.0f, 1.0f);
    child->setPosition(10, 0);
    parent->addChild(child);

    // Turned clockwise by 90 degrees, (10, 0) becomes (0, -10), and adding the position (100, 200)
    // gives (100, 190).
    expectNear(parent->convertToWorldSpace({10, 0}), {100, 190});
    // The child's anchor sits at its position; its right edge is 2 x 20 further along x.
    expectNear(child->convertToWorldSpaceAR({0, 0}), {100, 190});
    // The 20 is doubled by the child's scale to 40, which puts the point at (50, 0) in the parent
    // and at (100, 200 - 50) in the world.
    expectNear(child->convertToWorldSpaceAR({20, 0}), {100, 150});
    Vec2 world{123, 456};
    expectNear(child->convertToWorldSpace(child->convertToNodeSpace(world)), world);
    // The box is in the parent's space, so the parent's rotation does not swap its sides: 40 x 2 =
    // 80 wide, 20 high, and centred on the position because the anchor is in the middle.
    eng::Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.size.width, 80, 1e-3f);
    EXPECT_NEAR(box.size.height, 20, 1e-3f);
    EXPECT_NEAR(box.getMidX(), 10, 1e-3f);
}

TEST(NodeTest, EnterAndExitRunParentsFirstOnEnterAndChildrenFirstOnExit) {
    eng::HeadlessApp app;
    std::vector<std::string> log;
    eng::Scene* scene = eng::Scene::create();
    TracingNode* parent = TracingNode::create("parent", &log);
    parent->addChild(TracingNode::create("child", &log));
    scene->addChild(parent);
    app.runScene(scene);
    // The two enter events are separate passes: the whole branch has entered before the first node
    // hears that the transition finished.
    std::vector<std::string> expected{"enter parent", "enter child", "entered parent", "entered child"};
    EXPECT_EQ(log, expected);
    log.clear();
    parent->removeFromParent();
    expected = {"exiting parent", "exiting child", "exit child", "exit parent"};
    EXPECT_EQ(log, expected);
}

TEST(NodeTest, RemovalWithCleanupStopsTimers) {
    eng::HeadlessApp app;
    eng::Scene* scene = eng::Scene::create();
    Node* node = Node::create();
    // Keeps the node alive between its removal and its return to the scene.
    node->retain();
    scene->addChild(node);
    app.runScene(scene);
    int calls = 0;
    node->schedule([&](float) { ++calls; }, "tick");
    app.step(2);
    EXPECT_EQ(calls, 2);
    node->removeFromParent();
    // Back in the running scene the node would tick again if its timer had merely been paused; the
    // count staying at 2 shows that removal dropped it.
    scene->addChild(node);
    app.step(2);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(node->isScheduled("tick"));
    node->release();
}

TEST(NodeTest, ChildWhoseExitEmptiesItsParentExitsOnceAndDiesOnce) {
    eng::HeadlessApp app;
    std::vector<std::string> log;
    eng::Scene* scene = eng::Scene::create();
    Node* holder = Node::create();
    TracingNode* dialog = TracingNode::create("dialog", &log);
    holder->addChild(dialog);
    holder->addChild(TracingNode::create("mask", &log));
    scene->addChild(holder);
    app.runScene(scene);
    // Without draining the pool, its references would keep the children alive and hide a child
    // destroyed too early or twice.
    app.step();  // the holder alone keeps its children alive
    log.clear();
    // A dialog that clears its holder on the way out while the holder is removing it.
    dialog->onExitHook = [holder] { holder->removeAllChildren(); };
    // The removal makes the dialog exit, and its hook then empties the holder from within this
    // same call. The nested call must take out the mask, which is still a child, without making
    // the dialog exit a second time.
    holder->removeChild(dialog);
    EXPECT_EQ(holder->getChildrenCount(), 0u);
    std::vector<std::string> expected{"exiting dialog", "exit dialog", "exiting mask", "exit mask"};
    EXPECT_EQ(log, expected);
}

// A grandparent, a parent, a child and a spare node, laid out with rotations and scales so
// that every product of the transforms rounds.
struct TransformTree {
    // The member initialisers have created the four nodes by the time this body runs; adding them
    // here gives each of the other three a parent that holds it.
    TransformTree() {
        root->setPosition(13.7f, 21.3f);
        root->setScale(1.13f);
        parent->setPosition(101.9f, -7.1f);
        parent->setRotation(33.3f);
        parent->setContentSize({57.3f, 12.9f});
        parent->setAnchorPoint({0.3f, 0.7f});
        child->setPosition(-3.3f, 44.1f);
        child->setRotation(-71.7f);
        child->setScale(0.77f, 1.31f);
        spare->setPosition(-250.5f, 17.25f);
        spare->setRotation(12.5f);
        root->addChild(parent);
        root->addChild(spare);
        parent->addChild(child);
    }
    // The one owning pointer of the tree. The others are raw and rely on the parent's reference,
    // so a change that detaches a node has to hold it meanwhile.
    eng::RefPtr<Node> root{Node::create()};
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* spare = Node::create();
};

// Compares without tolerance, so an answer reached by a different order of float operations fails
// even if it is very close.
void expectSameFloats(const eng::AffineTransform& got, const eng::AffineTransform& fresh) {
    EXPECT_EQ(got.a, fresh.a);
    EXPECT_EQ(got.b, fresh.b);
    EXPECT_EQ(got.c, fresh.c);
    EXPECT_EQ(got.d, fresh.d);
    EXPECT_EQ(got.tx, fresh.tx);
    EXPECT_EQ(got.ty, fresh.ty);
}

// Whatever changes on the way to the root, a node asked before the change answers after it
// exactly as a tree that was never asked does.
TEST(NodeTest, WorldTransformAskedBeforeAChangeAboveEqualsAFreshTreeAfterIt) {
    eng::HeadlessApp app;
    // Each change is a function because it is applied to two trees, one questioned beforehand and
    // one not, which must end in the same state.
    const std::vector<std::pair<const char*, std::function<void(TransformTree&)>>> changes{
        {"root moves", [](TransformTree& t) { t.root->setPosition(-4.1f, 9.9f); }},
        {"root scales", [](TransformTree& t) { t.root->setScale(0.61f, 1.7f); }},
        {"parent turns", [](TransformTree& t) { t.parent->setRotation(-12.4f); }},
        {"parent anchor", [](TransformTree& t) { t.parent->setAnchorPoint({0.9f, 0.1f}); }},
        {"parent size", [](TransformTree& t) { t.parent->setContentSize({3.3f, 99.1f}); }},
        {"parent ignores anchor", [](TransformTree& t) { t.parent->setIgnoreAnchorPointForPosition(true); }},
        {"child moves", [](TransformTree& t) { t.child->setPositionY(1.5f); }},
        {"child to the spare", [](TransformTree& t) {
             // Holds the child while it has no parent, between leaving one and joining the other.
             eng::RefPtr<Node> keep(t.child);
             t.child->removeFromParentAndCleanup(false);
             t.spare->addChild(t.child);
         }},
        {"parent leaves the root", [](TransformTree& t) {
             eng::RefPtr<Node> keep(t.parent);
             // Unlike the child's move above, this one removes with cleanup, so both ways of
             // changing parents are covered.
             t.parent->removeFromParent();
             t.spare->addChild(t.parent);
         }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        TransformTree asked;
        const Vec2 world{311.7f, -45.2f};
        // Asks for both directions, to the world and back, on all three levels, so that any result
        // a node keeps is in place before the change makes it stale.
        for (Node* node : {asked.child, asked.parent, asked.root.get()}) {
            node->getNodeToWorldTransform();
            node->convertToNodeSpace(world);
        }
        change(asked);
        // Built after the first tree was changed and asked nothing before its own change, so its
        // answers cannot come from earlier results.
        TransformTree fresh;
        change(fresh);
        // A change to the root or the parent has to reach the child although no setter was called
        // on the child itself.
        expectSameFloats(asked.child->getNodeToWorldTransform(), fresh.child->getNodeToWorldTransform());
        expectSameFloats(asked.parent->getNodeToWorldTransform(), fresh.parent->getNodeToWorldTransform());
        expectSameFloats(asked.child->getNodeToParentTransform(), fresh.child->getNodeToParentTransform());
        expectSameFloats(asked.parent->getWorldToNodeTransform(), fresh.parent->getWorldToNodeTransform());
        EXPECT_EQ(asked.child->convertToNodeSpace(world).x, fresh.child->convertToNodeSpace(world).x);
        EXPECT_EQ(asked.child->convertToNodeSpace(world).y, fresh.child->convertToNodeSpace(world).y);
    }
}

}  // namespace
