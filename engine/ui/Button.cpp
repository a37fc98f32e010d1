/*
 * Shows one of up to three images according to the widget's state, with a title label as a child
 * on top. The normal image gives the button its natural size, or the title does when there is no
 * such image. The title is made when first needed by a setter, while the getters for its text,
 * colour and font answer without making one. Each size change puts the title back in the centre.
 */
#include "engine/ui/Button.h"
#include "engine/sprites/TextureDraw.h"

namespace eng::ui {

Button* Button::create() {
    auto* button = new Button();
    if (!button->init()) {
        button->release();
        return nullptr;
    }
    button->autorelease();
    return button;
}

Button* Button::create(const std::string& normalImage, const std::string& pressedImage,
                       const std::string& disabledImage, TextureResType type) {
    Button* button = create();
    if (button) button->loadTextures(normalImage, pressedImage, disabledImage, type);
    return button;
}

bool Button::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    // A null frame is stored as it is: that takes the former image away and lets the title give
    // the size.
    _normal = loadFrame(name, type);
    updateSizeFromRenderer();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) { _pressed = loadFrame(name, type); }

void Button::loadTextureDisabled(const std::string& name, TextureResType type) { _disabled = loadFrame(name, type); }

SpriteFrame* Button::getCurrentFrame() const {
    switch (getState()) {
        case State::Pressed: return _pressed ? _pressed.get() : _normal.get();
        case State::Disabled: return _disabled ? _disabled.get() : _normal.get();
        case State::Normal: break;
    }
    return _normal.get();
}

Size Button::getVirtualRendererSize() const {
    if (_normal) return _normal->getOriginalSize();
    return _title ? _title->getContentSize() : Size::ZERO;
}

void Button::onSizeChanged() {
    const Size& size = getContentSize();
    // Half the box is enough because the label's anchor is its middle: in a 200 by 60 button it
    // sits at (100, 30). The size can change before there is a title, hence the test.
    if (_title) _title->setPosition(size.width * 0.5f, size.height * 0.5f);
}

Label* Button::getTitleLabel() {
    if (!_title) {
        // _title is a plain pointer. The label comes autoreleased from its factory and is kept by
        // being a child, so it has to stay one for as long as the button uses it.
        _title = Label::createWithSystemFont("", "", _titleFontSize);
        _title->setAlignment(TextAlign::Center);
        addChild(_title, 1);
        // Adding a child does not change the button's size, so the first centring is asked for
        // directly.
        onSizeChanged();
    }
    return _title;
}

void Button::setTitleText(const std::string& text) {
    getTitleLabel()->setString(text);
    // With a normal image the title has no say in the size.
    if (!_normal) updateSizeFromRenderer();
}

std::string Button::getTitleText() const { return _title ? _title->getString() : std::string(); }

void Button::setTitleColor(const Color3B& color) {
    // Keeps the alpha, which a Color3B does not carry. The call to getTitleLabel also makes sure
    // that _title is set for the next line.
    Color4B current = getTitleLabel()->getTextColor();
    _title->setTextColor(Color4B(color, current.a));
}

Color3B Button::getTitleColor() const {
    if (!_title) return Color3B::WHITE;
    const Color4B& c = _title->getTextColor();
    return Color3B(c.r, c.g, c.b);
}

void Button::setTitleFontSize(float size) {
    _titleFontSize = size;
    getTitleLabel()->setFontSize(size);
}

float Button::getTitleFontSize() const { return _titleFontSize; }

void Button::setTitleFontName(const std::string& font) { getTitleLabel()->setTTFFont(font); }

std::string Button::getTitleFontName() const { return _title ? _title->getFontName() : std::string(); }

void Button::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    const Size& size = getContentSize();
    Rect box(Vec2::ZERO, size);
    if (_pressedAction && getState() == State::Pressed) {
        float zoom = 1.0f + _zoomScale;
        Size zoomed = size * zoom;
        // The shift of half the difference keeps the centre in place: 100 by 40 at a zoom scale of
        // 0.1 becomes 110 by 44 at (-5, -2). The title is a separate child and is not zoomed here.
        box = Rect((size.width - zoomed.width) * 0.5f, (size.height - zoomed.height) * 0.5f, zoomed.width, zoomed.height);
    }
    drawFrameBox(renderer, getCurrentFrame(), nodeToWorld, box, colorForState(state));
}

}  // namespace eng::ui
