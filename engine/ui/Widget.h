#pragma once
#include <functional>
#include <string>
#include "engine/base/RefPtr.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Node.h"
#include "engine/sprites/SpriteFrame.h"

namespace eng {

class Event;
class Touch;

namespace ui {

// Base of the touchable UI nodes. A touch-enabled widget listens with scene-graph priority
// on itself, so the topmost widget hears a touch first; it claims a touch that begins inside
// its content box (in world space, inside every clipping ancestor, with the widget and its
// ancestors visible and the widget enabled) and, swallowing by default, keeps it from the
// nodes beneath. A click is a release while still highlighted: pressed inside, released
// inside, and not taken over by a scrolling ancestor. Anchor: the centre.
class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    // Where a named image comes from: an image file, or a sprite frame (with the frame
    // cache's fallback to the image file of that name).
    enum class TextureResType { LOCAL, PLIST };
    using ccWidgetTouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ccWidgetClickCallback = std::function<void(Ref*)>;

    static Widget* create();
    bool init() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }
    // Whether touches are also shown to the ancestor widgets (a scroll view scrolls when a
    // drag starts on one of its buttons). On by default.
    void setPropagateTouchEvents(bool propagate) { _propagateTouches = propagate; }
    bool isPropagateTouchEvents() const { return _propagateTouches; }

    // A disabled widget ignores touches and, through setBright(false), shows its disabled look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    void setBright(bool bright);
    bool isBright() const { return _bright; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlighted; }

    // Called with BEGAN, MOVED, then ENDED (released while highlighted) or CANCELED.
    void addTouchEventListener(ccWidgetTouchCallback callback) { _touchCallback = std::move(callback); }
    // Called after the ENDED touch event of a click.
    void addClickEventListener(ccWidgetClickCallback callback) { _clickCallback = std::move(callback); }

    // Whether the world point lies in the content box.
    virtual bool hitTest(const Vec2& worldPoint) const;
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    // Whether children are drawn, and touched, only inside this widget's box.
    virtual bool clipsChildren() const { return false; }

    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }

    // True (the default for images): the content size follows the loaded image. False: the
    // size last given to setContentSize, the image stretched to fill it.
    void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return _ignoreSize; }
    void setContentSize(const Size& size) override;

    // A descendant's touch, shown to its ancestors (see setPropagateTouchEvents). The base
    // passes it on to the nearest ancestor widget.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    // An ancestor takes the current touch over: no highlight and no click until it ends.
    void yieldTouchToAncestor();

    void onEnter() override;

    // The frame of a named image, or null (logged by the caches) for an unknown one; an
    // empty name is null without a log (an unset state image).
    static SpriteFrame* loadFrame(const std::string& name, TextureResType type);

protected:
    Widget() = default;

    enum class State { Normal, Pressed, Disabled };
    State getState() const;
    // After enabled, bright or highlighted changed.
    virtual void onStateChanged() {}
    // After the content size changed.
    virtual void onSizeChanged() {}
    // The size of the loaded image (or label); the content size while sizes adapt.
    virtual Size getVirtualRendererSize() const { return _customSize; }
    // Call after loading an image: adapts the content size when the widget follows it.
    void updateSizeFromRenderer();

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

private:
    void registerTouchListener();
    void propagateTouch(TouchEventType type, Touch* touch);
    void notify(TouchEventType type);
    bool isVisibleInTree() const;
    Widget* ancestorWidget() const;

    RefPtr<EventListenerTouchOneByOne> _touchListener;
    ccWidgetTouchCallback _touchCallback;
    ccWidgetClickCallback _clickCallback;
    Size _customSize;
    Vec2 _touchBeganPosition;
    Vec2 _touchMovePosition;
    Vec2 _touchEndPosition;
    bool _touchEnabled = false;
    bool _swallowTouches = true;
    bool _propagateTouches = true;
    bool _enabled = true;
    bool _bright = true;
    bool _highlighted = false;
    bool _touchYielded = false;
    bool _ignoreSize = true;
};

}  // namespace ui
}  // namespace eng
