/*
 * Keeps a widget's size and its child label in step. The setters for string, font size and text
 * area change the label and then call labelChanged, which remeasures the widget if it follows its
 * content and in either case reaches onSizeChanged to centre the label.
 */
#include "engine/ui/Text.h"

namespace eng::ui {

Text* Text::create() {
    auto* text = new Text();
    if (!text->init()) {
        text->release();
        return nullptr;
    }
    text->autorelease();
    return text;
}

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    Text* widget = create();
    if (!widget) return nullptr;
    widget->_label->setTTFFont(fontName);
    widget->_label->setFontSize(fontSize);
    // Sets the string last, so one measurement covers the font and size too.
    widget->setString(text);
    return widget;
}

bool Text::init() {
    if (!Widget::init()) return false;
    _label = Label::create();
    addChild(_label);
    labelChanged();
    return true;
}

void Text::setString(const std::string& text) {
    _label->setString(text);
    labelChanged();
}

void Text::setFontSize(float size) {
    _label->setFontSize(size);
    labelChanged();
}

void Text::setFontName(const std::string& font) { _label->setTTFFont(font); }

void Text::setTextAreaSize(const Size& size) {
    _label->setDimensions(size.width, size.height);
    labelChanged();
}

Size Text::getVirtualRendererSize() const { return _label ? _label->getContentSize() : Size::ZERO; }

void Text::labelChanged() { updateSizeFromRenderer(); }

void Text::onSizeChanged() {
    // A size change before init has created the label has nothing to lay out.
    if (!_label) return;
    const Size& size = getContentSize();
    if (!isIgnoreContentAdaptWithSize()) _label->setDimensions(size.width, size.height);
    _label->setPosition(size.width * 0.5f, size.height * 0.5f);
}

}  // namespace eng::ui
