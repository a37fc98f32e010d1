/*
 * Turns a horizontal touch position into an integer value and draws the track, the filled part and
 * the thumb from that value. A touch first passes the widget's own checks, then followTouch
 * converts it to the slider's space, stores the rounded value and calls the listener if it
 * changed. Touch handling, layout and drawing share the stored value and its maximum; setPercent
 * changes the value without calling the listener.
 */
#include "engine/ui/Slider.h"
#include <algorithm>
#include <cmath>
#include "engine/events/Touch.h"
#include "engine/sprites/TextureDraw.h"

namespace eng::ui {

Slider* Slider::create() {
    auto* slider = new Slider();
    if (!slider->init()) {
        slider->release();
        return nullptr;
    }
    slider->autorelease();
    return slider;
}

Slider* Slider::create(const std::string& track, const std::string& thumb, TextureResType type) {
    Slider* slider = create();
    if (!slider) return nullptr;
    slider->loadBarTexture(track, type);
    slider->loadSlidBallTextures(thumb, "", "", type);
    return slider;
}

bool Slider::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    // A drag on the thumb belongs to the slider, never to a scrolling ancestor.
    setPropagateTouchEvents(false);
    return true;
}

void Slider::loadBarTexture(const std::string& name, TextureResType type) {
    _track = loadFrame(name, type);
    // The track alone sets the measured size; the progress and thumb images never affect it.
    updateSizeFromRenderer();
}

void Slider::loadProgressBarTexture(const std::string& name, TextureResType type) { _progress = loadFrame(name, type); }

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                                  TextureResType type) {
    _thumbNormal = loadFrame(normal, type);
    _thumbPressed = loadFrame(pressed, type);
    _thumbDisabled = loadFrame(disabled, type);
}

void Slider::setPercent(int percent) { _percent = std::clamp(percent, 0, _maxPercent); }

void Slider::setMaxPercent(int maxPercent) {
    // At least 1, because the thumb position and the drawn fraction divide by it.
    _maxPercent = std::max(1, maxPercent);
    // Brings the value back into the new range: 80 of 100 becomes 50 when the maximum drops to 50.
    setPercent(_percent);
}

Size Slider::getVirtualRendererSize() const { return _track ? _track->getOriginalSize() : Size::ZERO; }

// A state without its own image shows the normal one.
SpriteFrame* Slider::thumbFrame() const {
    switch (getState()) {
        case State::Pressed: return _thumbPressed ? _thumbPressed.get() : _thumbNormal.get();
        case State::Disabled: return _thumbDisabled ? _thumbDisabled.get() : _thumbNormal.get();
        case State::Normal: break;
    }
    return _thumbNormal.get();
}

Vec2 Slider::getThumbPosition() const {
    const Size& size = getContentSize();
    return {size.width * float(_percent) / float(_maxPercent), size.height * 0.5f};
}

// The normal image sets the box in every state, so the hit area stays the same when the pressed
// image appears.
Rect Slider::thumbBox() const {
    Size thumb = _thumbNormal ? _thumbNormal->getOriginalSize() : Size::ZERO;
    Vec2 centre = getThumbPosition();
    return {centre.x - thumb.width * 0.5f, centre.y - thumb.height * 0.5f, thumb.width, thumb.height};
}

// At value 0 the thumb's left half lies outside the track, so the thumb's box is tested too.
bool Slider::hitTest(const Vec2& worldPoint) const {
    return Widget::hitTest(worldPoint) || thumbBox().containsPoint(convertToNodeSpace(worldPoint));
}

void Slider::followTouch(const Vec2& worldPoint) {
    float width = getContentSize().width;
    if (width <= 0.0f) return;
    float fraction = std::clamp(convertToNodeSpace(worldPoint).x / width, 0.0f, 1.0f);
    // Rounds to the nearest step, halves upward: with width 200 and maximum 10, x = 50 gives 0.25,
    // then 2.5, then 3.
    int percent = int(std::lround(fraction * float(_maxPercent)));
    if (percent == _percent) return;
    _percent = percent;
    notify(EventType::ON_PERCENTAGE_CHANGED);
}

void Slider::notify(EventType type) {
    if (ccSliderCallback callback = _callback) callback(this, type);
}

bool Slider::onTouchBegan(Touch* touch, Event* event) {
    if (!Widget::onTouchBegan(touch, event)) return false;
    // The listener hears the press before any value change that the same touch causes.
    notify(EventType::ON_SLIDEBALL_DOWN);
    followTouch(touch->getLocation());
    return true;
}

void Slider::onTouchMoved(Touch* touch, Event* event) {
    Widget::onTouchMoved(touch, event);
    followTouch(touch->getLocation());
}

void Slider::onTouchEnded(Touch* touch, Event* event) {
    Widget::onTouchEnded(touch, event);
    notify(EventType::ON_SLIDEBALL_UP);
}

void Slider::onTouchCancelled(Touch* touch, Event* event) {
    Widget::onTouchCancelled(touch, event);
    notify(EventType::ON_SLIDEBALL_CANCEL);
}

void Slider::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    Color4B color = colorForState(state);
    const Size& size = getContentSize();
    drawFrameBox(renderer, _track.get(), nodeToWorld, Rect(Vec2::ZERO, size), color);
    float shown = float(_percent) / float(_maxPercent);
    if (_progress && shown > 0.0f) {
        // Crops the image rather than squeezing it: at 25 of 100 on a 200-wide track, the left
        // quarter is drawn 50 wide.
        Rect source = cropSourceX(_progress->getRect(), _progress->isRotated(), 0.0f, shown);
        drawTextureBox(renderer, _progress->getTexture(), source, _progress->isRotated(), nodeToWorld,
                       Rect(0, 0, size.width * shown, size.height), color);
    }
    drawFrameBox(renderer, thumbFrame(), nodeToWorld, thumbBox(), color);
}

}  // namespace eng::ui
