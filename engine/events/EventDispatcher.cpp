#include "engine/events/EventDispatcher.h"
#include <algorithm>
#include "engine/events/Event.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {

void collectTree(Node* node, std::vector<Node*>& out) {
    out.push_back(node);
    for (Node* child : node->getChildren()) collectTree(child, out);
}

// Borrows a scratch vector for the length of one call and gives it back, keeping its storage
// for the next call; a call made from inside (a listener released while it runs) borrows none
// and uses a vector of its own.
template <typename T>
class Scratch {
public:
    explicit Scratch(std::vector<T>& home) : _home(home) {
        _items.swap(home);
        _items.clear();
    }
    ~Scratch() {
        _items.clear();
        if (_items.capacity() > _home.capacity()) _items.swap(_home);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::vector<T>& operator*() { return _items; }
    std::vector<T>* operator->() { return &_items; }

private:
    std::vector<T>& _home;
    std::vector<T> _items;
};

bool isInTree(const Node* node, const Node* root) {
    while (node && node != root) node = node->getParent();
    return node == root;
}

void collectTargets(Node* node, bool recursive, std::vector<Node*>& nodes) {
    // Every node pauses and resumes its own listeners as it enters and leaves: one node needs
    // no set at all. Only the nodes' addresses are compared, never what they point to (a
    // listener's node may be on its way out).
    if (!recursive) {
        nodes.push_back(node);
        return;
    }
    collectTree(node, nodes);
    std::sort(nodes.begin(), nodes.end());
}

bool containsNode(const std::vector<Node*>& sorted, const Node* node) {
    return std::binary_search(sorted.begin(), sorted.end(), node);
}

// Stable and allocation-free; the lists sorted here hold a few dozen listeners.
template <typename T, typename Less>
void insertionSort(typename std::vector<T>::iterator first, typename std::vector<T>::iterator last, Less less) {
    for (auto i = first; i != last; ++i) {
        T item = *i;
        auto j = i;
        for (; j != first && less(item, *(j - 1)); --j) *j = *(j - 1);
        *j = item;
    }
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
    // Only a node's own dispatcher counts for it: the node removes those listeners before it
    // dies, so the count is never written after the node is gone.
    listener->setCountedByNode(node->_eventDispatcher == this);
    if (listener->isCountedByNode()) ++node->_ownListeners;
    _listeners.push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener || priority == 0 || listener->isRegistered()) return;
    listener->retain();
    listener->setAttachedNode(nullptr);
    listener->setFixedPriority(priority);
    listener->setRegistered(true);
    listener->setCountedByNode(false);
    listener->setPaused(false);
    _listeners.push_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    auto found = std::find(_listeners.begin(), _listeners.end(), listener);
    if (found == _listeners.end()) return;
    listener->setRegistered(false);
    if (listener->isCountedByNode()) {
        --listener->getAttachedNode()->_ownListeners;
        listener->setCountedByNode(false);
    }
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

bool EventDispatcher::mayHaveListenersOf(const Node* node) const {
    return !node || node->_eventDispatcher != this || node->_ownListeners > 0;
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!recursive && !mayHaveListenersOf(node)) return;
    Scratch<Node*> nodes(_scratchNodes);
    collectTargets(node, recursive, *nodes);
    Scratch<EventListener*> doomed(_scratchDoomed);
    for (EventListener* listener : _listeners)
        if (listener->getAttachedNode() && containsNode(*nodes, listener->getAttachedNode())) doomed->push_back(listener);
    for (EventListener* listener : *doomed) removeEventListener(listener);
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) { setPausedForTarget(node, recursive, true); }

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) { setPausedForTarget(node, recursive, false); }

void EventDispatcher::setPausedForTarget(Node* node, bool recursive, bool paused) {
    // Every node pauses and resumes as it enters and leaves: one node is one comparison.
    if (!recursive) {
        if (!mayHaveListenersOf(node)) return;
        for (EventListener* listener : _listeners)
            if (listener->getAttachedNode() == node) listener->setPaused(paused);
        return;
    }
    Scratch<Node*> nodes(_scratchNodes);
    collectTargets(node, recursive, *nodes);
    for (EventListener* listener : _listeners)
        if (containsNode(*nodes, listener->getAttachedNode())) listener->setPaused(paused);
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

void EventDispatcher::orderedListeners(Node* scene, int kind, std::vector<EventListener*>& out) {
    // Negative fixed priorities first, then the scene graph's (topmost drawn node first), then
    // positive priorities; each part in registration order where its ranks tie.
    auto byPriority = [](EventListener* a, EventListener* b) { return a->getFixedPriority() < b->getFixedPriority(); };
    for (EventListener* listener : _listeners) {
        if (int(listener->getKind()) == kind && !listener->getAttachedNode() && listener->getFixedPriority() < 0)
            out.push_back(listener);
    }
    insertionSort<EventListener*>(out.begin(), out.end(), byPriority);
    rankSceneGraphListeners(scene, kind, out);
    const std::size_t afterStart = out.size();
    for (EventListener* listener : _listeners) {
        if (int(listener->getKind()) == kind && !listener->getAttachedNode() && listener->getFixedPriority() >= 0)
            out.push_back(listener);
    }
    insertionSort<EventListener*>(out.begin() + std::ptrdiff_t(afterStart), out.end(), byPriority);
}

void EventDispatcher::rankSceneGraphListeners(Node* scene, int kind, std::vector<EventListener*>& out) {
    if (!scene) return;
    Scratch<RankedListener> graph(_scratchRanked);
    for (EventListener* listener : _listeners) {
        if (int(listener->getKind()) == kind && listener->getAttachedNode() && isInTree(listener->getAttachedNode(), scene))
            graph->push_back({0, listener});
    }
    if (graph->empty()) return;
    // Only the listeners' nodes need a rank, not every node drawn (a level has hundreds);
    // one missing from the draw order ranks 0.
    Scratch<NodeRank> ranks(_scratchRanks);
    for (const RankedListener& entry : *graph) ranks->push_back({entry.listener->getAttachedNode(), 0});
    auto byNode = [](const NodeRank& a, const NodeRank& b) { return a.node < b.node; };
    std::sort(ranks->begin(), ranks->end(), byNode);
    Scratch<Node*> drawOrder(_scratchDrawOrder);
    scene->collectInDrawOrder(*drawOrder);
    for (std::size_t i = 0; i < drawOrder->size(); ++i) {
        auto ranked = std::lower_bound(ranks->begin(), ranks->end(), NodeRank{(*drawOrder)[i], 0}, byNode);
        for (; ranked != ranks->end() && ranked->node == (*drawOrder)[i]; ++ranked) ranked->rank = i;
    }
    for (RankedListener& entry : *graph) {
        entry.rank = std::lower_bound(ranks->begin(), ranks->end(), NodeRank{entry.listener->getAttachedNode(), 0}, byNode)->rank;
    }
    // Topmost drawn node first; several listeners on one node keep registration order.
    insertionSort<RankedListener>(graph->begin(), graph->end(),
                                  [](const RankedListener& a, const RankedListener& b) { return a.rank > b.rank; });
    for (const RankedListener& entry : *graph) out.push_back(entry.listener);
}

void EventDispatcher::reserve(std::size_t listeners, std::size_t nodes) {
    _scratchDispatch.reserve(listeners);
    _scratchDoomed.reserve(listeners);
    _scratchRanked.reserve(listeners);
    _scratchRanks.reserve(listeners);
    _scratchNodes.reserve(nodes);
    _scratchDrawOrder.reserve(nodes);
}

void EventDispatcher::dispatchTouch(Node* scene, TouchPhase phase, Touch* touch) {
    if (!_enabled || !touch) return;
    ++_dispatching;
    if (phase == TouchPhase::Began) forgetClaims(touch->getId());
    Scratch<EventListener*> listeners(_scratchDispatch);
    orderedListeners(scene, int(EventListener::Kind::TouchOneByOne), *listeners);
    for (EventListener* listener : *listeners) listener->retain();
    Event event(Event::Type::Touch);
    for (EventListener* base : *listeners) {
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
    for (EventListener* listener : *listeners) listener->release();
    --_dispatching;
    purgeRemoved();
}

void EventDispatcher::dispatchKey(Node* scene, KeyCode key, bool pressed) {
    if (!_enabled) return;
    ++_dispatching;
    Scratch<EventListener*> listeners(_scratchDispatch);
    orderedListeners(scene, int(EventListener::Kind::Keyboard), *listeners);
    for (EventListener* listener : *listeners) listener->retain();
    Event event(Event::Type::Keyboard);
    for (EventListener* base : *listeners) {
        auto* listener = static_cast<EventListenerKeyboard*>(base);
        if (!isActive(listener)) continue;
        event.setCurrentTarget(listener->getAttachedNode());
        auto& handler = pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (handler) handler(key, &event);
        if (event.isStopped()) break;
    }
    for (EventListener* listener : *listeners) listener->release();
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
    if (_removed.empty()) return;
    std::vector<EventListener*> removed;
    removed.swap(_removed);
    for (EventListener* listener : removed) listener->release();
}

}  // namespace eng
