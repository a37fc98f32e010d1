/*
 * Feeds touches and keys through a headless app and checks which listeners hear them and in what
 * order. Scene graph listeners are ranked by how their nodes are drawn, while fixed priority
 * listeners rank by number around them. A touch is first offered through onTouchBegan; those who
 * return true have claimed it and hear its moves and its end, and a claimer that swallows hides it
 * from the listeners after it. Most tests read the result from the names collected in heard, so a
 * wrong order fails as surely as a missing call.
 */
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "engine/base/RefPtr.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace {

using eng::EventListenerTouchOneByOne;
using eng::Node;

class EventDispatcherTest : public ::testing::Test {
protected:
    // A touch listener on `node` that claims every touch and records what it heard.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool swallow) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        // The name is captured by value because the callbacks run long after listen has returned.
        listener->onTouchBegan = [this, name](eng::Touch*, eng::Event*) {
            heard.push_back(name + " began");
            return true;
        };
        listener->onTouchMoved = [this, name](eng::Touch*, eng::Event*) { heard.push_back(name + " moved"); };
        listener->onTouchEnded = [this, name](eng::Touch*, eng::Event*) { heard.push_back(name + " ended"); };
        app.director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    eng::HeadlessApp app;
    std::vector<std::string> heard;
};

TEST_F(EventDispatcherTest, TopmostNodeHearsFirstAndSwallows) {
    eng::Scene* scene = eng::Scene::create();
    Node* board = Node::create();
    Node* dialog = Node::create();
    // The dialog is added to the scene first but its listener is registered second, so only its
    // higher z can put it ahead of the board.
    scene->addChild(dialog, 10);
    scene->addChild(board, 0);
    listen(board, "board", false);
    listen(dialog, "dialog", true);
    app.runScene(scene);
    app.tap({100, 100});
    EXPECT_EQ(heard, (std::vector<std::string>{"dialog began", "dialog ended"}));
}

TEST_F(EventDispatcherTest, WithoutSwallowingEveryClaimerHearsMovesAndEnd) {
    eng::Scene* scene = eng::Scene::create();
    Node* low = Node::create();
    Node* high = Node::create();
    scene->addChild(low);
    scene->addChild(high);  // same z, added later: drawn on top
    listen(low, "low", false);
    listen(high, "high", false);
    app.runScene(scene);
    // The three inputs are made before the single step. Each one still reaches both listeners, top
    // one first, before the next is delivered.
    app.touchDown({1, 1});
    app.touchMove({2, 2});
    app.touchUp({2, 2});
    app.step();
    EXPECT_EQ(heard, (std::vector<std::string>{"high began", "low began", "high moved", "low moved", "high ended",
                                               "low ended"}));
}

TEST_F(EventDispatcherTest, PausedTreeHearsNothingWhileADialogOnItStillDoes) {
    eng::Scene* scene = eng::Scene::create();
    Node* map = Node::create();
    Node* button = Node::create();
    map->addChild(button);
    scene->addChild(map);
    Node* dialog = Node::create();
    scene->addChild(dialog, 5);
    listen(button, "button", false);
    listen(dialog, "dialog", false);
    app.runScene(scene);
    // The true extends the pause to the map's children, which is how it reaches the button. The
    // dialog hangs on the scene and not on the map, so it keeps hearing.
    app.director().getEventDispatcher()->pauseEventListenersForTarget(map, true);
    app.tap({1, 1});
    EXPECT_EQ(heard, (std::vector<std::string>{"dialog began", "dialog ended"}));
    heard.clear();
    app.director().getEventDispatcher()->resumeEventListenersForTarget(map, true);
    app.tap({1, 1});
    // Began and ended from both listeners make four.
    EXPECT_EQ(heard.size(), 4u);
}

TEST_F(EventDispatcherTest, ListenerRemovedDuringDispatchIsNotCalledAgain) {
    eng::Scene* scene = eng::Scene::create();
    Node* node = Node::create();
    scene->addChild(node);
    app.runScene(scene);
    auto* listener = EventListenerTouchOneByOne::create();
    int began = 0;
    listener->onTouchBegan = [&](eng::Touch*, eng::Event*) {
        ++began;
        // Removing the node may free it, so nothing after this line touches node. The second tap
        // below then finds no listener and the count stays at one.
        node->removeFromParent();  // cleanup removes this very listener
        return true;
    };
    app.director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    app.tap({1, 1});
    app.tap({1, 1});
    EXPECT_EQ(began, 1);
}

TEST_F(EventDispatcherTest, KeysReachListenersUntilOneStopsThem) {
    app.runScene(eng::Scene::create());
    std::vector<int> order;
    auto* first = eng::EventListenerKeyboard::create();
    first->onKeyReleased = [&](eng::KeyCode key, eng::Event* event) {
        // The key is recorded as its number, which is 6 for Back. The second listener would add
        // -1, so a list of just 6 shows that the event was stopped.
        order.push_back(int(key));
        event->stopPropagation();
    };
    auto* second = eng::EventListenerKeyboard::create();
    second->onKeyReleased = [&](eng::KeyCode, eng::Event*) { order.push_back(-1); };
    app.director().getEventDispatcher()->addEventListenerWithFixedPriority(first, -1);
    app.director().getEventDispatcher()->addEventListenerWithFixedPriority(second, 1);
    app.pressKey(eng::KeyCode::Back);
    EXPECT_EQ(order, (std::vector<int>{6}));
    // Fixed priority listeners belong to no node whose cleanup would remove them. Their callbacks
    // refer to locals of this test, so they are taken out before those locals go.
    app.director().getEventDispatcher()->removeEventListener(first);
    app.director().getEventDispatcher()->removeEventListener(second);
}

// Negative fixed priorities hear first (lowest first), then the scene graph's listeners
// (topmost drawn node first), then positive priorities; ties keep their registration order.
TEST_F(EventDispatcherTest, FixedPrioritiesAroundTheSceneGraphTiesInRegistrationOrder) {
    eng::EventDispatcher* dispatcher = app.director().getEventDispatcher();
    eng::Scene* scene = eng::Scene::create();
    Node* low = Node::create();
    Node* high = Node::create();
    Node* inner = Node::create();
    scene->addChild(high, 5);
    scene->addChild(low, 1);
    // The negative z draws inner behind its parent, so low hears the touch before its own child
    // does.
    low->addChild(inner, -1);  // drawn before its parent
    listen(low, "low", false);
    listen(inner, "inner", false);
    listen(high, "high", false);
    listen(high, "high again", false);
    std::vector<eng::EventListenerTouchOneByOne*> fixed;
    // Priority 3 appears twice to make a tie. The number after the # is the place in the
    // registration order, so 3#0 must come before 3#3.
    for (int priority : {3, -1, -5, 3, 7}) {
        auto* listener = EventListenerTouchOneByOne::create();
        const std::string name = "fixed " + std::to_string(priority) + "#" + std::to_string(fixed.size());
        listener->onTouchBegan = [this, name](eng::Touch*, eng::Event*) {
            heard.push_back(name);
            // Refusing the touch leaves it open for the listeners after this one and keeps later
            // events out of the list.
            return false;
        };
        dispatcher->addEventListenerWithFixedPriority(listener, priority);
        fixed.push_back(listener);
    }
    app.runScene(scene);
    app.touchDown({10, 10});
    app.step();
    EXPECT_EQ(heard, (std::vector<std::string>{"fixed -5#2", "fixed -1#1", "high began", "high again began",
                                               "low began", "inner began", "fixed 3#0", "fixed 3#3", "fixed 7#4"}));
    for (auto* listener : fixed) dispatcher->removeEventListener(listener);
}

// A button claims touches on its left part only. It loses its listener, or leaves the scene
// without cleanup, while its finger is down; the finger lifts; it comes back. A later touch
// beside it must not reach it through the claim of the old one.
TEST_F(EventDispatcherTest, ClaimOfATouchEndedWhileAwayIsForgotten) {
    eng::EventDispatcher* dispatcher = app.director().getEventDispatcher();
    eng::Scene* scene = eng::Scene::create();
    Node* button = Node::create();
    scene->addChild(button);
    app.runScene(scene);
    // The test holds its own reference so that the listener survives the time between its removal
    // and its new registration.
    eng::RefPtr<EventListenerTouchOneByOne> listener(EventListenerTouchOneByOne::create());
    listener->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
        heard.push_back("began");
        // A touch at x 10 is claimed and one at x 500 is refused, so an ended after the second
        // touch could only come from the stale claim.
        return touch->getLocation().x < 100;
    };
    listener->onTouchEnded = [this](eng::Touch*, eng::Event*) { heard.push_back("ended"); };
    dispatcher->addEventListenerWithSceneGraphPriority(listener.get(), button);
    struct Case {
        const char* name;
        std::function<void()> takeAway, bringBack;
    };
    const Case cases[] = {
        {"listener re-registered", [&] { dispatcher->removeEventListener(listener.get()); },
         [&] { dispatcher->addEventListenerWithSceneGraphPriority(listener.get(), button); }},
        {"node re-added",
         [&] {
             // The extra reference keeps the button alive while it has no parent. It is given back
             // once the scene holds the button again.
             button->retain();
             // Without cleanup the button keeps its listener registered, so this case differs from
             // the first, where the listener itself goes.
             button->removeFromParentAndCleanup(false);
         },
         [&] {
             scene->addChild(button);
             button->release();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        app.touchDown({10, 10});
        app.step();
        c.takeAway();
        app.touchUp({10, 10});
        app.step();
        c.bringBack();
        app.tap({500, 10});
        // The first began is the claimed touch, whose end came while the button was away. The
        // second is the tap at x 500, refused and so without an ended.
        EXPECT_EQ(heard, (std::vector<std::string>{"began", "began"}));
    }
}

TEST_F(EventDispatcherTest, ListenerAddedToAPausedNodeWaitsForItsResume) {
    eng::Scene* scene = eng::Scene::create();
    Node* layer = Node::create();
    scene->addChild(layer);
    app.runScene(scene);
    // The pause comes before the listener exists, so the listener has to take over the node's
    // paused state when it is added.
    layer->pause();
    listen(layer, "layer", false);
    app.tap({1, 1});
    EXPECT_TRUE(heard.empty());
    layer->resume();
    app.tap({1, 1});
    EXPECT_EQ(heard, (std::vector<std::string>{"layer began", "layer ended"}));
}

// A node's pause, resume and clean-up reach exactly the listeners it holds at that moment,
// however many were added to it and taken away before, and a dispatcher that is not the
// node's own still reaches the listeners it holds for it.
TEST_F(EventDispatcherTest, NodeReachesTheListenersItHoldsAfterAddsAndRemovals) {
    eng::EventDispatcher* own = app.director().getEventDispatcher();
    // The node is in no scene here, so this reference is what keeps it alive.
    eng::RefPtr<Node> node(Node::create());
    eng::RefPtr<EventListenerTouchOneByOne> first(listen(node.get(), "first", false));
    eng::RefPtr<EventListenerTouchOneByOne> second(listen(node.get(), "second", false));
    own->removeEventListener(first.get());
    // The first listener was removed before the pause, so only the second may be marked as paused.
    node->pause();
    EXPECT_TRUE(second->isPaused());
    EXPECT_FALSE(first->isPaused());
    own->removeEventListener(second.get());
    node->resume();
    EXPECT_TRUE(second->isPaused());  // no longer the node's: untouched

    listen(node.get(), "again", false);
    // Two listeners were added and removed before this one, and the count shows that they left
    // nothing behind.
    EXPECT_EQ(own->getListenerCount(), 1u);
    node->cleanup();
    EXPECT_EQ(own->getListenerCount(), 0u);

    // A dispatcher of the test's own, to which the node is merely a target. Pausing through it
    // works, but the node's own resume does not reach it.
    eng::EventDispatcher other;
    auto* foreign = EventListenerTouchOneByOne::create();
    other.addEventListenerWithSceneGraphPriority(foreign, node.get());
    other.pauseEventListenersForTarget(node.get());
    EXPECT_TRUE(foreign->isPaused());
    node->resume();  // the node's own dispatcher holds nothing of the other's
    EXPECT_TRUE(foreign->isPaused());
    // Removal by target works here as well, which empties this dispatcher before it and the node
    // go away.
    other.removeEventListenersForTarget(node.get());
    EXPECT_EQ(other.getListenerCount(), 0u);
}

}  // namespace
