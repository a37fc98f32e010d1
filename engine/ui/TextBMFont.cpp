/*
 * Builds a text widget on a bitmap font and remeasures it when the font changes.
 */
#include "engine/ui/TextBMFont.h"

namespace eng::ui {

TextBMFont* TextBMFont::create() {
    auto* text = new TextBMFont();
    if (!text->init()) {
        text->release();
        return nullptr;
    }
    text->autorelease();
    return text;
}

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
    TextBMFont* widget = create();
    if (!widget || !widget->setFntFile(fntFile)) return nullptr;
    widget->setString(text);
    return widget;
}

bool TextBMFont::setFntFile(const std::string& fntFile) {
    if (!_label->setBMFontFilePath(fntFile)) return false;
    // Glyph sizes differ between fonts, so the widget is measured again; a failed load returns
    // before this.
    labelChanged();
    return true;
}

}  // namespace eng::ui
