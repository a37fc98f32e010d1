#include "engine/events/EventDispatcher.h"
#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include "engine/events/Event.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {

void collectTree(Node* node, bool recursive, std::unordered_set<Node*>& out) {
    out.insert(node);
    if (!recursive) return;
    for (Node* child : node->getChildren()) collectTree(child, true, out);
}

bool isInTree(const Node* node, const Node* root) {
    while (node && node != root) node = node->getParent();
    return node == root;
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node || listener->isRegistered()) return;
    listener->retain();
    listener->setAttachedNode(node);
    listener->setFixedPriority(0);
    listener->setRegistered(true);
    // A running node that is paused keeps its new listener quiet until it resumes.
    listener->setPaused(node->isRunning() && node->getScheduler()->isTargetPaused(node));
    _listeners.push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener || priority == 0 || listener->isRegistered()) return;
    listener->retain();
    listener->setAttachedNode(nullptr);
    listener->setFixedPriority(priority);
    listener->setRegistered(true);
    listener->setPaused(false);
    _listeners.push_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    auto found = std::find(_listeners.begin(), _listeners.end(), listener);
    if (found == _listeners.end()) return;
    listener->setRegistered(false);
    // Touches it claimed end unheard; added again, it must not hear their ends.
    if (listener->getKind() == EventListener::Kind::TouchOneByOne)
        static_cast<EventListenerTouchOneByOne*>(listener)->claimedTouches.clear();
    _listeners.erase(found);
    if (_dispatching > 0) {
        _removed.push_back(listener);  // still referenced by the dispatch in progress
    } else {
        listener->release();
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    std::unordered_set<Node*> nodes;
    collectTree(node, recursive, nodes);
    std::vector<EventListener*> doomed;
    for (EventListener* listener : _listeners)
        if (listener->getAttachedNode() && nodes.count(listener->getAttachedNode())) doomed.push_back(listener);
    for (EventListener* listener : doomed) removeEventListener(listener);
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    std::unordered_set<Node*> nodes;
    collectTree(node, recursive, nodes);
    for (EventListener* listener : _listeners)
        if (nodes.count(listener->getAttachedNode())) listener->setPaused(true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    std::unordered_set<Node*> nodes;
    collectTree(node, recursive, nodes);
    for (EventListener* listener : _listeners)
        if (nodes.count(listener->getAttachedNode())) listener->setPaused(false);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> all = _listeners;
    for (EventListener* listener : all) removeEventListener(listener);
    purgeRemoved();
}

std::size_t EventDispatcher::getListenerCount() const { return _listeners.size(); }

bool EventDispatcher::isActive(const EventListener* listener) const {
    if (!listener->isRegistered() || !listener->isEnabled() || listener->isPaused()) return false;
    const Node* node = listener->getAttachedNode();
    return !node || node->isRunning();
}

std::vector<EventListener*> EventDispatcher::orderedListeners(Node* scene, int kind) {
    std::vector<EventListener*> before, graph, after;
    for (EventListener* listener : _listeners) {
        if (int(listener->getKind()) != kind) continue;
        if (!listener->getAttachedNode()) {
            (listener->getFixedPriority() < 0 ? before : after).push_back(listener);
        } else if (scene && isInTree(listener->getAttachedNode(), scene)) {
            graph.push_back(listener);
        }
    }
    auto byPriority = [](EventListener* a, EventListener* b) { return a->getFixedPriority() < b->getFixedPriority(); };
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);
    if (!graph.empty()) {
        // Topmost drawn node first; several listeners on one node keep registration order.
        std::vector<Node*> drawOrder;
        scene->collectInDrawOrder(drawOrder);
        // Only the listeners' nodes need a rank, not every node drawn (a level has hundreds);
        // one missing from the draw order ranks 0.
        std::unordered_map<const Node*, std::size_t> rank;
        for (EventListener* listener : graph) rank.emplace(listener->getAttachedNode(), 0);
        for (std::size_t i = 0; i < drawOrder.size(); ++i) {
            auto ranked = rank.find(drawOrder[i]);
            if (ranked != rank.end()) ranked->second = i;
        }
        std::stable_sort(graph.begin(), graph.end(), [&](EventListener* a, EventListener* b) {
            return rank[a->getAttachedNode()] > rank[b->getAttachedNode()];
        });
    }
    before.insert(before.end(), graph.begin(), graph.end());
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

void EventDispatcher::dispatchTouch(Node* scene, TouchPhase phase, Touch* touch) {
    if (!_enabled || !touch) return;
    ++_dispatching;
    if (phase == TouchPhase::Began) forgetClaims(touch->getId());
    std::vector<EventListener*> listeners = orderedListeners(scene, int(EventListener::Kind::TouchOneByOne));
    for (EventListener* listener : listeners) listener->retain();
    Event event(Event::Type::Touch);
    for (EventListener* base : listeners) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
        auto& claims = listener->claimedTouches;
        auto claim = std::find(claims.begin(), claims.end(), touch->getId());
        bool claimed = claim != claims.end();
        if (phase == TouchPhase::Began) {
            if (!isActive(listener) || !listener->onTouchBegan) continue;
            event.setCurrentTarget(listener->getAttachedNode());
            if (listener->onTouchBegan(touch, &event)) {
                if (!claimed) claims.push_back(touch->getId());
                if (listener->isSwallowTouches()) break;
            }
        } else {
            if (!claimed) continue;
            if (phase != TouchPhase::Moved) claims.erase(claim);
            if (!isActive(listener)) continue;
            event.setCurrentTarget(listener->getAttachedNode());
            if (phase == TouchPhase::Moved && listener->onTouchMoved) listener->onTouchMoved(touch, &event);
            if (phase == TouchPhase::Ended && listener->onTouchEnded) listener->onTouchEnded(touch, &event);
            if (phase == TouchPhase::Cancelled && listener->onTouchCancelled) listener->onTouchCancelled(touch, &event);
            if (listener->isSwallowTouches()) break;
        }
        if (event.isStopped()) break;
    }
    for (EventListener* listener : listeners) listener->release();
    --_dispatching;
    purgeRemoved();
}

void EventDispatcher::dispatchKey(Node* scene, KeyCode key, bool pressed) {
    if (!_enabled) return;
    ++_dispatching;
    std::vector<EventListener*> listeners = orderedListeners(scene, int(EventListener::Kind::Keyboard));
    for (EventListener* listener : listeners) listener->retain();
    Event event(Event::Type::Keyboard);
    for (EventListener* base : listeners) {
        auto* listener = static_cast<EventListenerKeyboard*>(base);
        if (!isActive(listener)) continue;
        event.setCurrentTarget(listener->getAttachedNode());
        auto& handler = pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (handler) handler(key, &event);
        if (event.isStopped()) break;
    }
    for (EventListener* listener : listeners) listener->release();
    --_dispatching;
    purgeRemoved();
}

void EventDispatcher::forgetClaims(int touchId) {
    // A new touch reuses the id of one that ended while its claimer was out of the scene
    // (removed without cleanup): that old claim must not pass this touch on to it.
    for (EventListener* listener : _listeners) {
        if (listener->getKind() != EventListener::Kind::TouchOneByOne) continue;
        auto& claims = static_cast<EventListenerTouchOneByOne*>(listener)->claimedTouches;
        std::erase(claims, touchId);
    }
}

void EventDispatcher::purgeRemoved() {
    if (_dispatching > 0) return;
    std::vector<EventListener*> removed;
    removed.swap(_removed);
    for (EventListener* listener : removed) listener->release();
}

}  // namespace eng
