/*
 * Gives a node an enabled, bright and highlighted state, a size that is either set or measured,
 * and touch handling with click detection. The listener's callbacks lead to the four touch
 * handlers, which update the highlight, pass the event to ancestor widgets and then call the
 * user's callbacks. A click is reported when a touch ends while the widget is still highlighted,
 * enabled and not yielded to an ancestor. Subclasses supply the measured size and react through
 * onStateChanged and onSizeChanged.
 */
#include "engine/ui/Widget.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"

namespace eng::ui {

Widget* Widget::create() {
    auto* widget = new Widget();
    if (!widget->init()) {
        widget->release();
        return nullptr;
    }
    widget->autorelease();
    return widget;
}

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

SpriteFrame* Widget::loadFrame(const std::string& name, TextureResType type) {
    if (name.empty()) return nullptr;
    if (type == TextureResType::PLIST) return SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    Director* director = Director::getInstance();
    Texture2D* texture = director ? director->getTextureCache()->addImage(name) : nullptr;
    return SpriteFrame::createWithTexture(texture);
}

// --- state ---------------------------------------------------------------------------------

void Widget::setEnabled(bool enabled) {
    _enabled = enabled;
    setBright(enabled);
}

void Widget::setBright(bool bright) {
    if (_bright == bright) return;
    _bright = bright;
    onStateChanged();
}

void Widget::setHighlighted(bool highlighted) {
    if (_highlighted == highlighted) return;
    _highlighted = highlighted;
    onStateChanged();
}

Widget::State Widget::getState() const {
    // Follows _bright, not _enabled, so setBright alone can show the disabled look on a widget
    // that still takes touches.
    if (!_bright) return State::Disabled;
    return _highlighted ? State::Pressed : State::Normal;
}

// --- size ----------------------------------------------------------------------------------

void Widget::setContentSize(const Size& size) {
    // Remembered even while the measured size is in use: asking for 200x50 with a 64x64 image
    // keeps 64x64 until ignoreContentAdaptWithSize(false) applies 200x50.
    _customSize = size;
    Node::setContentSize(_ignoreSize ? getVirtualRendererSize() : size);
    onSizeChanged();
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    _ignoreSize = ignore;
    Node::setContentSize(ignore ? getVirtualRendererSize() : _customSize);
    onSizeChanged();
}

// The measured size goes straight to Node, so it does not overwrite _customSize. onSizeChanged
// runs even for a fixed size, since the content may still need laying out.
void Widget::updateSizeFromRenderer() {
    if (_ignoreSize) Node::setContentSize(getVirtualRendererSize());
    onSizeChanged();
}

// --- touches -------------------------------------------------------------------------------

void Widget::setTouchEnabled(bool enabled) {
    if (_touchEnabled == enabled) return;
    _touchEnabled = enabled;
    if (enabled) {
        registerTouchListener();
    } else if (_touchListener) {
        // The listener object is kept, so enabling touches again reuses it with its callbacks.
        getEventDispatcher()->removeEventListener(_touchListener.get());
    }
}

void Widget::setSwallowTouches(bool swallow) {
    _swallowTouches = swallow;
    if (_touchListener) _touchListener->setSwallowTouches(swallow);
}

void Widget::registerTouchListener() {
    if (!_touchListener) {
        _touchListener = EventListenerTouchOneByOne::create();
        // The widget is kept alive through each callback: a click may close its dialog.
        _touchListener->onTouchBegan = [this](Touch* touch, Event* event) {
            RefPtr<Widget> keep(this);
            return onTouchBegan(touch, event);
        };
        _touchListener->onTouchMoved = [this](Touch* touch, Event* event) {
            RefPtr<Widget> keep(this);
            onTouchMoved(touch, event);
        };
        _touchListener->onTouchEnded = [this](Touch* touch, Event* event) {
            RefPtr<Widget> keep(this);
            onTouchEnded(touch, event);
        };
        _touchListener->onTouchCancelled = [this](Touch* touch, Event* event) {
            RefPtr<Widget> keep(this);
            onTouchCancelled(touch, event);
        };
    }
    // Picks up a setSwallowTouches call made before the listener existed.
    _touchListener->setSwallowTouches(_swallowTouches);
    // Both setTouchEnabled and onEnter lead here, so a listener enabled before the widget enters a
    // scene must not be added twice.
    if (!_touchListener->isRegistered())
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener.get(), this);
}

void Widget::onEnter() {
    Node::onEnter();
    // Removing a widget with cleanup drops its listener; it listens again when re-added.
    if (_touchEnabled) registerTouchListener();
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(Vec2::ZERO, getContentSize()).containsPoint(local);
}

// A child cut off by a clipping ancestor must not react in the hidden area, so each clipping
// widget up the tree has to contain the point.
bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    for (Node* node = getParent(); node; node = node->getParent()) {
        auto* widget = dynamic_cast<Widget*>(node);
        if (widget && widget->clipsChildren() && !widget->hitTest(worldPoint)) return false;
    }
    return true;
}

bool Widget::isVisibleInTree() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

Widget* Widget::ancestorWidget() const {
    for (Node* node = getParent(); node; node = node->getParent()) {
        if (auto* widget = dynamic_cast<Widget*>(node)) return widget;
    }
    return nullptr;
}

// Relays the event upward with the first sender unchanged, until an override handles it or a
// widget with propagation off stops it.
void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!_propagateTouches) return;
    if (Widget* ancestor = ancestorWidget()) ancestor->interceptTouchEvent(type, sender, touch);
}

// Holds for the rest of the touch: moves no longer highlight the widget, and the end is reported
// as CANCELED, without a click.
void Widget::yieldTouchToAncestor() {
    _touchYielded = true;
    setHighlighted(false);
}

void Widget::propagateTouch(TouchEventType type, Touch* touch) {
    if (!_propagateTouches) return;
    if (Widget* ancestor = ancestorWidget()) ancestor->interceptTouchEvent(type, this, touch);
}

void Widget::notify(TouchEventType type) {
    // Copies: a callback may replace the widget's callbacks while it runs.
    if (ccWidgetTouchCallback touchCallback = _touchCallback) touchCallback(this, type);
    if (type != TouchEventType::ENDED) return;
    if (ccWidgetClickCallback clickCallback = _clickCallback) clickCallback(this);
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    const Vec2& at = touch->getLocation();
    if (!_touchEnabled || !_enabled || !isVisibleInTree() || !hitTest(at) || !isClippingParentContainsPoint(at))
        return false;
    _touchBeganPosition = at;
    // Cleared before ancestors hear of the touch, since it may be yielded during that call.
    _touchYielded = false;
    setHighlighted(true);
    propagateTouch(TouchEventType::BEGAN, touch);
    notify(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    _touchMovePosition = touch->getLocation();
    // Ancestors go first: if the touch is yielded in this call, the next line leaves the highlight
    // off.
    propagateTouch(TouchEventType::MOVED, touch);
    if (!_touchYielded) setHighlighted(_enabled && hitTest(_touchMovePosition));
    notify(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    _touchEndPosition = touch->getLocation();
    propagateTouch(TouchEventType::ENDED, touch);
    // Read before the highlight is cleared. The highlight holds the last move's hit test, so
    // dragging off and releasing gives CANCELED, while dragging back on first gives a click.
    bool clicked = _highlighted && _enabled && !_touchYielded;
    setHighlighted(false);
    notify(clicked ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    _touchEndPosition = touch->getLocation();
    propagateTouch(TouchEventType::CANCELED, touch);
    setHighlighted(false);
    notify(TouchEventType::CANCELED);
}

}  // namespace eng::ui
