/*
 * Keeps the tree of nodes that a scene is made of, and carries life-cycle calls, transforms and
 * drawing down through it. A parent holds one reference to each child and the child points back
 * without one. Adding to a running parent enters the child at once; otherwise it enters when the
 * parent does. Transforms are rebuilt on demand: a setter only stamps its node, and a reader
 * compares stamps up to the root. Drawing sorts the children lazily, then passes the accumulated
 * transform, opacity and colour from parent to child.
 */
#include "engine/scene/Node.h"
#include <algorithm>
#include <cassert>
#include <cmath>
#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace eng {

namespace {
// Arrival counter shared by all nodes: equal z-orders draw in the order children were added.
unsigned gNextArrival = 0;
// Stamps of transform changes and of kept world transforms, in the order they happened.
std::uint64_t gTransformStamp = 0;
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

// The children as they were when a life-cycle walk began (a child's callback may add or
// remove siblings), each retained until the walk releases it. The walks nest one level per depth
// of the tree; their lists come from a shared pool and keep their storage for the next walk,
// so adding a node to a running scene does not allocate a list per node of its subtree.
class ChildSnapshot {
public:
    // Takes over a pooled list's storage first, so that assign seldom has to allocate. The
    // references taken here are given back one by one in the walk's own loop, not by the
    // destructor, so a loop must reach the last child even when it skips the callback.
    explicit ChildSnapshot(const std::vector<Node*>& children) {
        if (!pool().empty()) {
            _children.swap(pool().back());
            pool().pop_back();
        }
        _children.assign(children.begin(), children.end());
        for (Node* child : _children) child->retain();
    }
    // Clearing keeps the capacity but drops the pointers, so a pooled list never refers to old
    // children.
    ~ChildSnapshot() {
        _children.clear();
        pool().push_back(std::move(_children));
    }
    ChildSnapshot(const ChildSnapshot&) = delete;
    ChildSnapshot& operator=(const ChildSnapshot&) = delete;

    std::vector<Node*>::const_iterator begin() const { return _children.begin(); }
    std::vector<Node*>::const_iterator end() const { return _children.end(); }

private:
    static std::vector<std::vector<Node*>>& pool() {
        // Never destroyed: nodes may still enter and leave from static destructors at exit.
        static auto* lists = new std::vector<std::vector<Node*>>();
        return *lists;
    }
    std::vector<Node*> _children;
};
}  // namespace

// These pointers are kept for the node's whole life and used again in its destructor, so the
// services must outlive the node.
Node::Node() {
    Director* director = Director::getInstance();
    assert(director && "nodes need a live Director");
    _scheduler = director->getScheduler();
    _actionManager = director->getActionManager();
    _eventDispatcher = director->getEventDispatcher();
}

Node::~Node() {
    for (Node* child : _children) {
        // A child that someone else still retains lives on as a root. Its parent pointer must not
        // dangle, and its kept world transform no longer applies.
        child->_parent = nullptr;
        child->markTransformChanged();
        child->release();
    }
    _children.clear();
    if (_userObject) _userObject->release();
    if (_physicsBody) {
        // The body may have other owners, so it has to let go of this node before our reference is
        // dropped.
        _physicsBody->detachFromNode();
        _physicsBody->release();
    }
    // A node can die without cleanup (removed with cleanup=false and then released).
    _actionManager->removeAllActionsFromTarget(this);
    // The update callback holds a plain pointer to this node, so no timer may survive it.
    _scheduler->unscheduleAllForTarget(this);
    _eventDispatcher->removeEventListenersForTarget(this);
}

Node* Node::create() {
    Node* node = new Node();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool Node::init() { return true; }

// --- hierarchy -----------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0); }

// The child is fully linked before its callbacks run, so onEnter can already reach its parent.
// Under a parent that is not running neither callback fires here; the parent's own onEnter walk
// does it later.
void Node::addChild(Node* child, int localZOrder) {
    assert(child && "addChild: null child");
    assert(!child->_parent && "addChild: child already has a parent");
    if (!child || child->_parent) return;
    insertChild(child, localZOrder);
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Set before the child is added, so that its onEnter already sees the tag.
    if (child) child->_tag = tag;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) child->_name = name;
    addChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    // Balanced by the release in detachChild or in this node's destructor.
    child->retain();
    child->_parent = this;
    // A new parent changes the world transform of the child's whole subtree, although the child's
    // own position stays the same.
    child->markTransformChanged();
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = ++gNextArrival;
    _children.push_back(child);
    markChildrenUnsorted();
}

// Looks among direct children only; for any other node, null included, nothing happens.
void Node::removeChild(Node* child, bool cleanup) {
    auto found = std::find(_children.begin(), _children.end(), child);
    if (found == _children.end()) return;
    detachChild(child, std::size_t(found - _children.begin()), cleanup);
}

// Runs in the order exit, cleanup, unlink, so the callbacks still find the child attached to its
// parent. The index is only a hint from the caller and is checked again after the callbacks.
void Node::detachChild(Node* child, std::size_t index, bool cleanup) {
    // The exit callbacks may remove this very child (and drop our reference) from inside:
    // it stays alive until we are done, and a removal from inside does not exit it again.
    RefPtr<Node> keep(child);
    if (_running && child->_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, timers, actions and listeners stay registered. For a running child onExit
    // has paused them, and they resume if the node enters again.
    if (cleanup) child->cleanup();
    // The exit callbacks may have reordered or removed siblings: find the child again.
    if (index >= _children.size() || _children[index] != child) {
        auto found = std::find(_children.begin(), _children.end(), child);
        // A nested removal has already unlinked the child and dropped the list's reference; a
        // second release would be one too many.
        if (found == _children.end()) return;
        index = std::size_t(found - _children.begin());
    }
    _children.erase(_children.begin() + std::ptrdiff_t(index));
    child->_parent = nullptr;
    child->markTransformChanged();
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

// Takes the last child each time, so erasing shifts no others, and looks at the list afresh
// because exit callbacks may change it.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!_children.empty()) detachChild(_children.back(), _children.size() - 1, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // If the parent held the last reference, this node is destroyed by the time the call returns,
    // so nothing may touch its members afterwards.
    if (_parent) _parent->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children)
        if (child->_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children)
        if (child->_name == name) return child;
    return nullptr;
}

// Searches depth first: a child's whole subtree comes before its next sibling. With children A and
// B, a match below A wins over B itself. The node that starts the search is not tested.
Node* Node::findDescendantByName(const std::string& name) const {
    for (Node* child : _children) {
        if (child->_name == name) return child;
        if (Node* found = child->findDescendantByName(name)) return found;
    }
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    if (_parent) {
        // Goes through the parent so that the sibling list is marked for sorting; a node without a
        // parent just stores the value.
        _parent->reorderChild(this, z);
    } else {
        _localZOrder = z;
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this) return;
    child->_localZOrder = localZOrder;
    // A fresh arrival number puts the child after its siblings of equal z-order, even when its
    // z-order did not change.
    child->_orderOfArrival = ++gNextArrival;
    markChildrenUnsorted();
}

void Node::sortAllChildren() {
    if (_childrenSorted) return;
    // Insertion sort: children are nearly in order already (a new or reordered child is the
    // last to arrive) and, unlike a library stable sort, it needs no buffer from the heap.
    // Arrivals are unique, so the order is the same as any sort's.
    auto before = [](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    };
    // Everything before i is already in order; larger entries slide right until the child fits.
    // Z-orders 0, 5, 2 become 0, 2, 5 after one shift.
    for (std::size_t i = 1; i < _children.size(); ++i) {
        Node* child = _children[i];
        std::size_t j = i;
        for (; j > 0 && before(child, _children[j - 1]); --j) _children[j] = _children[j - 1];
        _children[j] = child;
    }
    _childrenSorted = true;
}

void Node::setUserObject(Ref* object) {
    // Retaining first keeps the object alive when the same one is set again.
    if (object) object->retain();
    if (_userObject) _userObject->release();
    _userObject = object;
}

// --- geometry ------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    _position = position;
    // Comes before the body and the hook are called, so that either gets a rebuilt transform if it
    // asks for one.
    markTransformChanged();
    if (_physicsBody) _physicsBody->syncFromNode();
    onTransformChanged();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
    markTransformChanged();
    onTransformChanged();
}

Vec2 Node::getAnchorPointInPoints() const {
    return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
}

// When ignored, the position places the bottom-left corner, and rotation and scale turn about that
// corner too. For a 100 by 50 node with a middle anchor at position (10, 10), the corner lies at
// (10, 10) if ignored and at (-40, -15) if not.
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchor = ignore;
    markTransformChanged();
    onTransformChanged();
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
    // The anchor is a fraction of the size, so resizing can move the node's corner relative to its
    // parent.
    markTransformChanged();
    onTransformChanged();
}

void Node::setScale(float scaleX, float scaleY) {
    _scaleX = scaleX;
    _scaleY = scaleY;
    markTransformChanged();
    onTransformChanged();
}

void Node::setRotation(float degrees) {
    _rotation = degrees;
    markTransformChanged();
    if (_physicsBody) _physicsBody->syncFromNode();
    onTransformChanged();
}

// --- transforms ----------------------------------------------------------------------------

void Node::markTransformChanged() {
    // The flag covers this node's own matrix. The stamp covers the kept world transforms of the
    // node and its descendants, which notice it when next read, so a move costs no walk down the
    // tree.
    _toParentStale = true;
    _changedAt = ++gTransformStamp;
}

AffineTransform Node::getNodeToParentTransform() const {
    if (!_toParentStale) return _toParent;
    // Local point p maps to: position + R(-rotation) * S * (p - anchorInPoints).
    float radians = -_rotation * kDegreesToRadians;
    // Most nodes are unrotated and this runs for every node of every world-space query: skip
    // the trigonometry at 0, where cos is exactly 1 and sin returns the signed zero it is given.
    float cosR = 1.0f, sinR = radians;
    if (radians != 0.0f) {
        cosR = std::cos(radians);
        sinR = std::sin(radians);
    }
    Vec2 anchor = _ignoreAnchor ? Vec2::ZERO : getAnchorPointInPoints();
    AffineTransform t;
    t.a = cosR * _scaleX;
    t.b = sinR * _scaleX;
    t.c = -sinR * _scaleY;
    t.d = cosR * _scaleY;
    // Chooses the translation that lands the anchor on the position. With scale 2, anchor (50, 25)
    // and position (100, 100), tx is 0 and ty is 50, and the anchor maps to (100, 100).
    t.tx = _position.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = _position.y - (t.b * anchor.x + t.d * anchor.y);
    _toParent = t;
    _toParentStale = false;
    return t;
}

// Tells whether a transform kept at this stamp still holds. If it was made at 7 and an ancestor
// moved at 8, then 8 > 7 and it must be rebuilt.
bool Node::unchangedUpToRootSince(std::uint64_t stamp) const {
    for (const Node* n = this; n; n = n->_parent) {
        if (n->_changedAt > stamp) return false;
    }
    return true;
}

AffineTransform Node::getNodeToWorldTransform() const {
    // Zero means never made; real stamps start at 1 because the counter is incremented before use.
    if (_toWorldMadeAt != 0 && unchangedUpToRootSince(_toWorldMadeAt)) return _toWorld;
    // From this node up, as before the world transform was kept: the same products in the
    // same order, so the same floats.
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform().after(t);
    _toWorld = t;
    // Stamped after the product is built, so any later change on the path to the root has a larger
    // stamp.
    _toWorldMadeAt = ++gTransformStamp;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    // The inverse has a stamp of its own, so a node that is only asked for its forward transform
    // never pays for an inversion.
    if (_fromWorldMadeAt != 0 && unchangedUpToRootSince(_fromWorldMadeAt)) return _fromWorld;
    _fromWorld = getNodeToWorldTransform().inverted();
    _fromWorldMadeAt = ++gTransformStamp;
    return _fromWorld;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

// Measures from the anchor point instead of the bottom-left corner: the centre of a 100 by 50 node
// with a middle anchor gives (50, 25) - (50, 25) = (0, 0). The anchor counts here even when it is
// ignored for positioning.
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

// The result is in the parent's space, so boxes are directly comparable only between siblings.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0, 0, _contentSize.width, _contentSize.height));
}

// --- life cycle ----------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are walked, so that a child added from a callback enters at once.
    _running = true;
    resume();
    if (_physicsBody) _physicsBody->onNodeEnter();
    // Most nodes are leaves: no snapshot to take.
    if (_children.empty()) return;
    // A child's onEnter may add or remove siblings.
    ChildSnapshot children(_children);
    for (Node* child : children) {
        // A sibling's callback may have removed this child, which the parent test catches, or
        // removed and added it again, in which case it has already entered and must not do so
        // twice.
        if (child->_parent == this && !child->_running) child->onEnter();
        child->release();
    }
}

void Node::onEnterTransitionDidFinish() {
    if (_children.empty()) return;
    ChildSnapshot children(_children);
    for (Node* child : children) {
        if (child->_parent == this) child->onEnterTransitionDidFinish();
        child->release();
    }
}

void Node::onExitTransitionDidStart() {
    if (_children.empty()) return;
    ChildSnapshot children(_children);
    for (Node* child : children) {
        if (child->_parent == this) child->onExitTransitionDidStart();
        child->release();
    }
}

// Reverses onEnter: the children leave first, while this node is still running, and only then is
// the node itself paused.
void Node::onExit() {
    if (!_children.empty()) {
        ChildSnapshot children(_children);
        for (Node* child : children) {
            if (child->_parent == this && child->_running) child->onExit();
            child->release();
        }
    }
    if (_physicsBody) _physicsBody->onNodeExit();
    pause();
    _running = false;
}

// Drops what the scheduler, the action manager and the event dispatcher hold for the whole
// subtree. Child links and physics bodies stay, so the nodes can be used again but must schedule
// anew.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    unscheduleUpdate();
    _eventDispatcher->removeEventListenersForTarget(this);
    for (Node* child : _children) child->cleanup();
}

// --- scheduling ----------------------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority) {
    // Registered as paused while the node is not running; the resume in onEnter starts it. The
    // callback captures a plain pointer, which cleanup or the destructor must unregister.
    _scheduler->scheduleUpdate(this, priority, !_running, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { _scheduler->unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(SchedulerFunc fn, const std::string& key) { schedule(std::move(fn), 0.0f, key); }

void Node::schedule(SchedulerFunc fn, float interval, const std::string& key) {
    schedule(std::move(fn), interval, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(SchedulerFunc fn, float interval, unsigned repeat, float delay, const std::string& key) {
    _scheduler->schedule(std::move(fn), this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(SchedulerFunc fn, float delay, const std::string& key) {
    // Zero repeats leaves a single call once the delay has passed.
    schedule(std::move(fn), 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { _scheduler->unschedule(key, this); }

void Node::unscheduleAllCallbacks() { _scheduler->unscheduleAllTimers(this); }

bool Node::isScheduled(const std::string& key) const { return _scheduler->isScheduled(key, const_cast<Node*>(this)); }

// Affects this node alone and leaves the running flag as it is; pauseTree covers the descendants.
void Node::pause() {
    _scheduler->pauseTarget(this);
    _actionManager->pauseTarget(this);
    _eventDispatcher->pauseEventListenersForTarget(this);
}

void Node::resume() {
    _scheduler->resumeTarget(this);
    _actionManager->resumeTarget(this);
    _eventDispatcher->resumeEventListenersForTarget(this);
}

void Node::pauseTree() {
    pause();
    for (Node* child : _children) child->pauseTree();
}

// Resumes every descendant, including one that was paused on its own before pauseTree was called.
void Node::resumeTree() {
    resume();
    for (Node* child : _children) child->resumeTree();
}

// --- actions -------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // An action given to a node that is off stage or paused waits with the node's other actions
    // instead of running ahead of them.
    _actionManager->addAction(action, this, !_running || _scheduler->isTargetPaused(this));
    return action;
}

void Node::stopAllActions() { _actionManager->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { _actionManager->removeAction(action); }
void Node::stopActionByTag(int tag) { _actionManager->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { _actionManager->removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return _actionManager->getActionByTag(tag, this); }
std::size_t Node::getNumberOfRunningActions() const { return _actionManager->getNumberOfRunningActionsInTarget(this); }

// --- physics -------------------------------------------------------------------------------

void Node::setPhysicsBody(PhysicsBody* body) {
    if (body == _physicsBody) return;
    // Takes the new reference before the old body is let go, whose release may destroy it.
    if (body) body->retain();
    if (_physicsBody) {
        // Enter and exit calls to a body stay paired: a running node sends the old body off and
        // brings the new one in, while an idle node leaves that to its own onEnter.
        if (_running) _physicsBody->onNodeExit();
        _physicsBody->detachFromNode();
        _physicsBody->release();
    }
    _physicsBody = body;
    if (_physicsBody) {
        _physicsBody->attachToNode(this);
        if (_running) _physicsBody->onNodeEnter();
    }
}

// --- drawing -------------------------------------------------------------------------------

DrawState Node::childState(const DrawState& parentState) const {
    DrawState state;
    float own = _opacity / 255.0f;
    // Without cascading, the parent's value is ignored and the result starts afresh for this node
    // and those below it. With it, a parent at 0.5 and an own opacity of 128 give about 0.25.
    state.opacity = _cascadeOpacity ? parentState.opacity * own : own;
    if (_cascadeColor) {
        // The products are computed as int, so they do not overflow a byte; the division rounds
        // down. 200 times 128 over 255 gives 100, and a white parent (255) leaves the colour
        // unchanged.
        state.color = Color3B(uint8_t(parentState.color.r * _color.r / 255), uint8_t(parentState.color.g * _color.g / 255),
                              uint8_t(parentState.color.b * _color.b / 255));
    } else {
        state.color = _color;
    }
    return state;
}

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld, const DrawState& parentState) {
    // A hidden node hides its whole subtree, since the children are reached only from here.
    if (!_visible) return;
    sortAllChildren();
    AffineTransform toWorld = parentToWorld.after(getNodeToParentTransform());
    DrawState state = childState(parentState);
    std::size_t i = 0;
    // Relies on the sort: the negative z-orders come first and are drawn behind this node, the
    // rest over it. Children at -1, 0 and 3 give the order -1, this node, 0, 3. The second loop
    // continues from the same index.
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i)
        _children[i]->visit(renderer, toWorld, state);
    draw(renderer, toWorld, state);
    for (; i < _children.size(); ++i) _children[i]->visit(renderer, toWorld, state);
}

void Node::draw(Renderer&, const AffineTransform&, const DrawState&) {}

// Appends the subtree back to front in the order visit uses, so the last entry is the topmost.
// Unlike visit it does not test visibility, so hidden nodes are listed too.
void Node::collectInDrawOrder(std::vector<Node*>& out) {
    sortAllChildren();
    std::size_t i = 0;
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i) _children[i]->collectInDrawOrder(out);
    out.push_back(this);
    for (; i < _children.size(); ++i) _children[i]->collectInDrawOrder(out);
}

}  // namespace eng
