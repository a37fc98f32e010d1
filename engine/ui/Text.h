#pragma once
#include <string>
#include "engine/text/Label.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

// A label as a widget: the label is a centred child and the widget's size follows it (or,
// with ignoreContentAdaptWithSize(false), the label is laid out in the given box).
class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return _label->getString(); }
    std::size_t getStringLength() const { return _label->getStringLength(); }
    void setFontSize(float size);
    float getFontSize() const { return _label->getFontSize(); }
    void setFontName(const std::string& font);
    const std::string& getFontName() const { return _label->getFontName(); }
    void setTextColor(const Color4B& color) { _label->setTextColor(color); }
    const Color4B& getTextColor() const { return _label->getTextColor(); }
    void enableOutline(const Color4B& color, int size = 1) { _label->enableOutline(color, size); }
    void disableEffect() { _label->disableOutline(); }
    void setTextHorizontalAlignment(TextAlign align) { _label->setAlignment(align); }
    TextAlign getTextHorizontalAlignment() const { return _label->getAlignment(); }
    // A fixed text box (wrapping inside it); zero sizes measure the text.
    void setTextAreaSize(const Size& size);

    Label* getVirtualRenderer() const { return _label; }

protected:
    Text() = default;
    Size getVirtualRendererSize() const override;
    void onSizeChanged() override;
    void labelChanged();

    Label* _label = nullptr;
};

}  // namespace eng::ui
