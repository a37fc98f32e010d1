/*
 * Scrolls content by moving an inner container behind a clipped view. Drags, jumps, timed scrolls
 * and glides all move it through moveContainerTo, which clamps the offset and tells the delegate
 * of a change. On each update a drag takes precedence over a timed scroll, and that over a glide.
 * Touches come either to the view itself or by way of a child widget, and _ownTouch keeps one
 * movement from being applied by both routes. Children added to the view go into the container.
 */
#include "engine/ui/ScrollView.h"
#include <algorithm>
#include <cmath>
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"

namespace eng::ui {

namespace {

// A released drag keeps this share of its speed after one second of gliding.
constexpr float kInertiaKeptPerSecond = 0.05f;
// Gliding stops below this speed (units per second).
constexpr float kInertiaStopSpeed = 10.0f;
// A flick faster than this (units per second) glides as if it were this fast.
constexpr float kMaxInertiaSpeed = 4000.0f;

// at100 may lie below at0: -75 between 0 and -300 is 25 percent. Equal ends mean there is nothing
// to scroll, and count as 0 instead of dividing by zero.
float percentBetween(float value, float at0, float at100) {
    return at0 == at100 ? 0.0f : (value - at0) / (at100 - at0) * 100.0f;
}

float frameInterval() {
    Director* director = Director::getInstance();
    return director ? director->getAnimationInterval() : 1.0f / 60.0f;
}

}  // namespace

ScrollView* ScrollView::create() {
    auto* view = new ScrollView();
    if (!view->init()) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool ScrollView::init() {
    if (!Layout::init()) return false;
    _container = Layout::create();
    Layout::addChild(_container, 0);  // qualified: the override below would add it to itself
    setClippingEnabled(true);
    setTouchEnabled(true);
    // Drag speed, timed scrolls and glides all depend on update being called every frame.
    scheduleUpdate();
    return true;
}

// --- children ------------------------------------------------------------------------------

void ScrollView::addChild(Node* child, int localZOrder) { _container->addChild(child, localZOrder); }

void ScrollView::removeChild(Node* child, bool cleanup) {
    // Children handed to addChild have the container as their parent. Anything else, the container
    // itself included, is left to the base class.
    if (child && child->getParent() == _container) {
        _container->removeChild(child, cleanup);
    } else {
        Layout::removeChild(child, cleanup);
    }
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { _container->removeAllChildrenWithCleanup(cleanup); }

// --- offsets -------------------------------------------------------------------------------

Vec2 ScrollView::getMinContainerOffset() const {
    // Offsets are the container's bottom-left corner within the view. A view 300 high over content
    // 500 high allows y from -200, showing the top, to 0, showing the bottom. For content 200 high
    // both limits are 100, which pins it to the top.
    const Size& view = getContentSize();
    const Size& inner = getInnerContainerSize();
    // A container shorter than the view sits at the view's top; narrower, at its left.
    return {std::min(0.0f, view.width - inner.width), view.height - inner.height};
}

Vec2 ScrollView::getMaxContainerOffset() const {
    const Size& view = getContentSize();
    const Size& inner = getInnerContainerSize();
    return {0.0f, std::max(0.0f, view.height - inner.height)};
}

Vec2 ScrollView::clampOffset(const Vec2& offset) const {
    Vec2 lo = getMinContainerOffset(), hi = getMaxContainerOffset();
    // std::clamp requires lo not to exceed hi. The two limit methods guarantee that on both axes,
    // and a change to either has to keep it so.
    return {std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y)};
}

// Filters finger movement only; the offset and percent calls can move the container on either axis
// whatever the direction.
Vec2 ScrollView::alongScrollAxes(const Vec2& v) const {
    switch (_direction) {
        case Direction::VERTICAL: return {0.0f, v.y};
        case Direction::HORIZONTAL: return {v.x, 0.0f};
        case Direction::BOTH: return v;
        case Direction::NONE: break;
    }
    return Vec2::ZERO;
}

bool ScrollView::moveContainerTo(const Vec2& position) {
    Vec2 clamped = clampOffset(position);
    // Without a real move the delegate is not called, so pushing against a limit sends no
    // notifications.
    if (clamped == _container->getPosition()) return false;
    _container->setPosition(clamped);
    if (_delegate) _delegate->scrollViewDidScroll(this);
    return true;
}

void ScrollView::setInnerContainerSize(const Size& size) {
    float viewHeight = getContentSize().height;
    // Content keeps its distance from the top when its size changes. In a view 300 high, content
    // 500 high at y -150 has a gap of -50; grown to 800 it moves to y -450, and its top edge stays
    // at 350.
    float topGap = viewHeight - (_container->getPositionY() + getInnerContainerSize().height);
    _container->setContentSize(size);
    Vec2 position(_container->getPositionX(), viewHeight - size.height - topGap);
    _container->setPosition(clampOffset(position));
    // Sent even if the position came out the same, because the content size was set anew.
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    // Moving to the present position clamps it again for the new view size. The test covers a size
    // change before init has made the container.
    if (_container) moveContainerTo(_container->getPosition());
}

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    // Otherwise a running scroll or glide would carry the container off again on the next update.
    stopScroll();
    moveContainerTo(position);
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, ANIMATED_OFFSET_SECONDS);
    } else {
        setInnerContainerPosition(offset);
    }
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    stopScroll();
    // Jumping at once also keeps _autoDuration above zero, which stepAutoScroll divides by.
    if (seconds <= 0.0f) {
        moveContainerTo(offset);
        return;
    }
    _autoScrolling = true;
    _autoAttenuated = false;
    _autoStart = _container->getPosition();
    // Clamped at the start, so that the whole duration is spent on distance that can be covered.
    _autoTarget = clampOffset(offset);
    _autoElapsed = 0.0f;
    _autoDuration = seconds;
}

// --- percent -------------------------------------------------------------------------------

void ScrollView::jumpToTop() { jumpToPercentVertical(0.0f); }
void ScrollView::jumpToBottom() { jumpToPercentVertical(100.0f); }

void ScrollView::jumpToPercentVertical(float percent) {
    // 0 percent is the top, which is the lowest y: with limits -200 and 0, 25 percent gives -150.
    // A percentage outside 0 to 100 is caught by the clamp in moveContainerTo.
    float y = getMinContainerOffset().y + (getMaxContainerOffset().y - getMinContainerOffset().y) * percent / 100.0f;
    setInnerContainerPosition(Vec2(_container->getPositionX(), y));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    // Runs the other way from the vertical case: 0 percent is the left edge, at the highest x, so
    // limits of -200 and 0 give -50 at 25 percent.
    float x = getMaxContainerOffset().x + (getMinContainerOffset().x - getMaxContainerOffset().x) * percent / 100.0f;
    setInnerContainerPosition(Vec2(x, _container->getPositionY()));
}

void ScrollView::scrollToTop(float seconds, bool attenuated) { scrollToPercentVertical(0.0f, seconds, attenuated); }
void ScrollView::scrollToBottom(float seconds, bool attenuated) {
    scrollToPercentVertical(100.0f, seconds, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    float y = getMinContainerOffset().y + (getMaxContainerOffset().y - getMinContainerOffset().y) * percent / 100.0f;
    setContentOffsetInDuration(Vec2(_container->getPositionX(), y), seconds);
    // Has to follow the call, which resets the flag to false.
    _autoAttenuated = attenuated;
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated) {
    float x = getMaxContainerOffset().x + (getMinContainerOffset().x - getMaxContainerOffset().x) * percent / 100.0f;
    setContentOffsetInDuration(Vec2(x, _container->getPositionY()), seconds);
    _autoAttenuated = attenuated;
}

float ScrollView::getScrolledPercentVertical() const {
    return percentBetween(_container->getPositionY(), getMinContainerOffset().y, getMaxContainerOffset().y);
}

float ScrollView::getScrolledPercentHorizontal() const {
    return percentBetween(_container->getPositionX(), getMaxContainerOffset().x, getMinContainerOffset().x);
}

bool ScrollView::isScrolling() const { return _dragging || _autoScrolling || _inertiaVelocity != Vec2::ZERO; }

// Leaves _dragging alone, so a finger that is down keeps hold of the content.
void ScrollView::stopScroll() {
    _autoScrolling = false;
    _inertiaVelocity = Vec2::ZERO;
}

// --- per frame -----------------------------------------------------------------------------

void ScrollView::update(float dt) {
    // The drag speed below is divided by dt.
    if (dt <= 0.0f) return;
    if (_dragging) {
        // Covers all movement since the last update. A frame without movement brings the speed to
        // zero, so holding the finger still before letting go leaves no glide.
        _dragVelocity = _dragSinceUpdate / dt;
        _dragSinceUpdate = Vec2::ZERO;
    } else if (_autoScrolling) {
        stepAutoScroll(dt);
    } else if (_inertiaVelocity != Vec2::ZERO) {
        stepInertia(dt);
    }
}

void ScrollView::stepAutoScroll(float dt) {
    _autoElapsed += dt;
    float t = std::min(1.0f, _autoElapsed / _autoDuration);
    // The attenuated form starts fast and slows towards the end: half the time covers 0.875 of the
    // way.
    float eased = _autoAttenuated ? 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t) : t;
    // Cleared before the move, so that a new scroll started by the delegate during it is not
    // switched off here. The last step goes to the exact target, free of rounding.
    if (t >= 1.0f) _autoScrolling = false;
    moveContainerTo(t >= 1.0f ? _autoTarget : Vec2::lerp(_autoStart, _autoTarget, eased));
}

void ScrollView::stepInertia(float dt) {
    Vec2 wanted = _container->getPosition() + _inertiaVelocity * dt;
    moveContainerTo(wanted);
    Vec2 reached = _container->getPosition();
    // Gliding into a limit stops that axis.
    if (reached.x != wanted.x) _inertiaVelocity.x = 0.0f;
    if (reached.y != wanted.y) _inertiaVelocity.y = 0.0f;
    // The power of dt makes the slowing independent of the frame rate: two half steps multiply to
    // the same factor as one full step. After half a second about 22 percent of the speed is left.
    _inertiaVelocity *= std::pow(kInertiaKeptPerSecond, dt);
    // Decay alone would approach zero very slowly and keep isScrolling true.
    if (_inertiaVelocity.length() < kInertiaStopSpeed) _inertiaVelocity = Vec2::ZERO;
}

// --- dragging ------------------------------------------------------------------------------

void ScrollView::startDrag() {
    // Touching the view catches a running scroll or glide. The samples are cleared below so that
    // the last drag's speed cannot leak into this one.
    stopScroll();
    _dragging = true;
    _childDragTaken = false;
    _dragSinceUpdate = Vec2::ZERO;
    _dragVelocity = Vec2::ZERO;
}

void ScrollView::dragBy(const Vec2& delta) {
    Vec2 along = alongScrollAxes(delta);
    moveContainerTo(_container->getPosition() + along);
    // Counts the finger's movement even where a limit held the container back; a glide into that
    // limit is then stopped by stepInertia.
    _dragSinceUpdate += along;
}

void ScrollView::endDrag() {
    // Makes a second call, or one without a drag, harmless.
    if (!_dragging) return;
    _dragging = false;
    if (!_inertiaEnabled) return;
    // A release in the same frame as the last move has not been sampled by update yet.
    Vec2 velocity = _dragSinceUpdate != Vec2::ZERO ? _dragSinceUpdate / frameInterval() : _dragVelocity;
    _dragSinceUpdate = Vec2::ZERO;
    float speed = velocity.length();
    // Scaling the whole vector keeps its direction: a flick at 8000 is halved on both axes.
    if (speed > kMaxInertiaSpeed) velocity *= kMaxInertiaSpeed / speed;
    _inertiaVelocity = speed < kInertiaStopSpeed ? Vec2::ZERO : velocity;
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    if (!Layout::onTouchBegan(touch, event)) return false;
    startDrag();
    _ownTouch = true;
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    dragBy(touch->getDelta());
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    _ownTouch = false;
    endDrag();
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    _ownTouch = false;
    endDrag();
}

// Follows touches that began on a child widget. BEGAN already starts the drag, which halts a
// glide, but the content stays put until the finger has gone beyond CHILD_DRAG_THRESHOLD along the
// scroll axes; a small wobble, or a sideways swipe in a vertical view, leaves the touch with the
// child. From then on each move applies its own delta, and the distance covered before is not made
// up.
void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    switch (type) {
        case TouchEventType::BEGAN:
            startDrag();
            break;
        case TouchEventType::MOVED:
            if (!_childDragTaken &&
                alongScrollAxes(touch->getLocation() - touch->getStartLocation()).length() > CHILD_DRAG_THRESHOLD) {
                _childDragTaken = true;
                sender->yieldTouchToAncestor();
            }
            // A child that lets the touch through also moves the view by its own listener.
            if (_childDragTaken && !_ownTouch) dragBy(touch->getDelta());
            break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            // If the view has the touch as its own, its own ended or cancelled handler finishes
            // the drag.
            if (!_ownTouch) endDrag();
            break;
    }
    Layout::interceptTouchEvent(type, sender, touch);
}

}  // namespace eng::ui
