#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/scheduler/Scheduler.h"

namespace eng {

class Action;
class ActionManager;
class EventDispatcher;
class PhysicsBody;
class Renderer;
class Scheduler;
class Touch;

// Opacity and tint handed down the tree while drawing.
struct DrawState {
    float opacity = 1.0f;  // 0..1, product of the cascading ancestors' opacities
    Color3B color = Color3B::WHITE;
};

// The scene-graph node. Children are retained by their parent and kept sorted by local
// z-order; equal z-orders keep the order in which they were added (or last reordered).
// Position is the anchor point's place in the parent's space; rotation is in degrees,
// clockwise positive. A node needs a live Director when it is created: it takes its
// scheduler, action manager and event dispatcher from it.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init();
    ~Node() override;

    // --- hierarchy -------------------------------------------------------------------------
    void addChild(Node* child);
    // Every other overload ends here, so containers (a scroll view's inner node) override this one.
    virtual void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    // `cleanup` stops the child's actions, timers and listeners (recursively).
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);

    Node* getParent() const { return _parent; }
    const std::vector<Node*>& getChildren() const { return _children; }
    std::size_t getChildrenCount() const { return _children.size(); }
    // Room for `count` children, so that adding that many in one frame grows nothing.
    void reserveChildren(std::size_t count) { _children.reserve(count); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <typename T>
    T* getChildByName(const std::string& name) const { return dynamic_cast<T*>(getChildByName(name)); }
    // Depth-first search of all descendants (children before grandchildren of later siblings).
    Node* findDescendantByName(const std::string& name) const;
    template <typename T>
    T* findDescendant(const std::string& name) const { return dynamic_cast<T*>(findDescendantByName(name)); }

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    void reorderChild(Node* child, int localZOrder);
    void sortAllChildren();

    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }

    // Not owned.
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }
    // Retained.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return _userObject; }

    // --- geometry --------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    // Layers and scenes place their bottom-left corner at the position whatever the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchor; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }

    void setScale(float scale) { setScale(scale, scale); }
    virtual void setScale(float scaleX, float scaleY);
    void setScaleX(float s) { setScale(s, _scaleY); }
    void setScaleY(float s) { setScale(_scaleX, s); }
    // The x scale (the two are equal unless set apart).
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }

    // --- appearance ------------------------------------------------------------------------
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }
    virtual void setOpacity(uint8_t opacity) { _opacity = opacity; }
    uint8_t getOpacity() const { return _opacity; }
    virtual void setColor(const Color3B& color) { _color = color; }
    const Color3B& getColor() const { return _color; }
    // Cascading is on by default: a child's drawn opacity and tint are multiplied by its
    // ancestors'. Fading a dialog therefore fades all of its contents.
    void setCascadeOpacityEnabled(bool on) { _cascadeOpacity = on; }
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    void setCascadeColorEnabled(bool on) { _cascadeColor = on; }
    bool isCascadeColorEnabled() const { return _cascadeColor; }

    // --- transforms ------------------------------------------------------------------------
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverted(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    // Local space has its origin at the bottom-left corner of the content box; the AR
    // variants measure from the anchor point instead.
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The content box in the parent's space.
    Rect getBoundingBox() const;

    // --- life cycle ------------------------------------------------------------------------
    // Called when the node joins a running scene (parents before children), and after the
    // scene's transition has finished; the exit pair runs in the reverse order when it leaves.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions, timers and event listeners of this node and its descendants.
    virtual void cleanup();
    bool isRunning() const { return _running; }

    // --- scheduling ------------------------------------------------------------------------
    // Timers and updates of a node run only while it is running and not paused.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);

    void schedule(SchedulerFunc fn, const std::string& key);
    void schedule(SchedulerFunc fn, float interval, const std::string& key);
    void schedule(SchedulerFunc fn, float interval, unsigned repeat, float delay, const std::string& key);
    void scheduleOnce(SchedulerFunc fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // Pauses (resumes) this node's actions, timers and event listeners, not its children's.
    virtual void pause();
    virtual void resume();
    // The same for the whole subtree.
    void pauseTree();
    void resumeTree();

    // --- actions ---------------------------------------------------------------------------
    // Starts `action` on this node (retained until done or stopped); returns it.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- physics ---------------------------------------------------------------------------
    // The node retains its body; the physics world moves the node to follow the body.
    void setPhysicsBody(PhysicsBody* body);
    PhysicsBody* getPhysicsBody() const { return _physicsBody; }

    // --- drawing ---------------------------------------------------------------------------
    // Draws children with negative z-order, then this node, then the rest.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld, const DrawState& parentState);
    // Draws this node alone; `state` already includes this node's own opacity and tint.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state);
    // The order in which touch listeners see nodes: the reverse of drawing order.
    void collectInDrawOrder(std::vector<Node*>& out);

    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }

protected:
    Node();
    DrawState childState(const DrawState& parentState) const;
    virtual void onTransformChanged() {}

private:
    // Counts the listeners attached to this node through its own dispatcher.
    friend class EventDispatcher;

    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, std::size_t index, bool cleanup);
    void markChildrenUnsorted() { _childrenSorted = false; }
    // The local transform changed, or the node moved to another parent (or none).
    void markTransformChanged();
    bool unchangedUpToRootSince(std::uint64_t stamp) const;

    Node* _parent = nullptr;
    std::vector<Node*> _children;
    bool _childrenSorted = true;
    int _localZOrder = 0;
    unsigned _orderOfArrival = 0;
    std::string _name;
    int _tag = INVALID_TAG;
    void* _userData = nullptr;
    Ref* _userObject = nullptr;

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _rotation = 0.0f;
    bool _ignoreAnchor = false;
    // Transforms kept between queries, each exactly what a query from scratch would make.
    // The local one is made again after any change of position, anchor, size, scale or
    // rotation. The world one stays while neither this node nor any ancestor has changed or
    // moved to another parent since it was made: stamps from one counter order the changes
    // and the makings.
    mutable bool _toParentStale = true;
    mutable AffineTransform _toParent;
    mutable AffineTransform _toWorld;
    mutable AffineTransform _fromWorld;
    mutable std::uint64_t _toWorldMadeAt = 0;  // 0: never made
    mutable std::uint64_t _fromWorldMadeAt = 0;
    std::uint64_t _changedAt = 0;

    bool _visible = true;
    uint8_t _opacity = 255;
    Color3B _color = Color3B::WHITE;
    bool _cascadeOpacity = true;
    bool _cascadeColor = true;

    bool _running = false;
    PhysicsBody* _physicsBody = nullptr;

    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;
    // Listeners the node's dispatcher holds for this node: a node without any (nearly every
    // node) pauses, resumes and cleans up without a walk over the dispatcher's listeners.
    unsigned _ownListeners = 0;
};

}  // namespace eng
