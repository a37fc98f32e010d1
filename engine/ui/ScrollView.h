#pragma once
#include <string>
#include <vector>
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollViewDelegate.h"

namespace eng::ui {

// A clipped view onto a larger inner container. The view's box is the widget's content size
// (anchor bottom-left); the container's position is the content offset, kept between
// (view - inner) and 0 on each scrolling axis, so offset 0 shows the container's bottom-left
// corner. Children added to the scroll view go into the container. A drag on the view, or
// one starting on a child widget and moving more than CHILD_DRAG_THRESHOLD along the
// scrolling axes (the child then gets no click), moves the content; on release it glides on
// and slows down (inertia, stepped with the frame time so runs are repeatable).
class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    static constexpr float CHILD_DRAG_THRESHOLD = 10.0f;

    static ScrollView* create();
    bool init() override;

    void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }
    void setViewSize(const Size& size) { setContentSize(size); }
    const Size& getViewSize() const { return getContentSize(); }

    Layout* getInnerContainer() const { return _container; }
    // Keeps the content's top edge where it was in the view, within the limits.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const { return _container->getContentSize(); }

    // Moves are clamped to the limits and tell the delegate when the content moved.
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const { return _container->getPosition(); }
    Vec2 getContentOffset() const { return getInnerContainerPosition(); }
    // Animated moves take ANIMATED_OFFSET_SECONDS.
    void setContentOffset(const Vec2& offset, bool animated = false);
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    Vec2 getMinContainerOffset() const;
    Vec2 getMaxContainerOffset() const;

    // Percent 0 is the top (vertical) or the left edge (horizontal), 100 the other end.
    void jumpToTop();
    void jumpToBottom();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    // `attenuated` eases out (fast start, slow end); otherwise the speed is constant.
    void scrollToTop(float seconds, bool attenuated);
    void scrollToBottom(float seconds, bool attenuated);
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);
    void scrollToPercentHorizontal(float percent, float seconds, bool attenuated);
    float getScrolledPercentVertical() const;
    float getScrolledPercentHorizontal() const;

    // Dragging, gliding or animating.
    bool isScrolling() const;
    bool isAutoScrolling() const { return _autoScrolling; }
    void stopScroll();

    void setDelegate(ScrollViewDelegate* delegate) { _delegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return _delegate; }
    void setInertiaScrollEnabled(bool enabled) { _inertiaEnabled = enabled; }
    bool isInertiaScrollEnabled() const { return _inertiaEnabled; }

    // The container's children, not the view's own (which is the container alone).
    using Layout::addChild;
    // Every overload lands here (it is the virtual one), through a Node* too.
    void addChild(Node* child, int localZOrder) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    const std::vector<Node*>& getChildren() const { return _container->getChildren(); }
    Node* getChildByName(const std::string& name) const { return _container->getChildByName(name); }
    Node* getChildByTag(int tag) const { return _container->getChildByTag(tag); }

    void update(float dt) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

    static constexpr float ANIMATED_OFFSET_SECONDS = 0.15f;

protected:
    ScrollView() = default;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void onSizeChanged() override;

private:
    Vec2 clampOffset(const Vec2& offset) const;
    Vec2 alongScrollAxes(const Vec2& v) const;
    bool moveContainerTo(const Vec2& position);
    void startDrag();
    void dragBy(const Vec2& delta);
    void endDrag();
    void stepAutoScroll(float dt);
    void stepInertia(float dt);

    Layout* _container = nullptr;
    ScrollViewDelegate* _delegate = nullptr;
    Direction _direction = Direction::VERTICAL;
    bool _inertiaEnabled = true;

    bool _dragging = false;
    bool _childDragTaken = false;
    bool _ownTouch = false;
    Vec2 _dragSinceUpdate;
    Vec2 _dragVelocity;
    Vec2 _inertiaVelocity;

    bool _autoScrolling = false;
    bool _autoAttenuated = false;
    Vec2 _autoStart;
    Vec2 _autoTarget;
    float _autoElapsed = 0.0f;
    float _autoDuration = 0.0f;
};

}  // namespace eng::ui
