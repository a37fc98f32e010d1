#pragma once
#include <string>
#include "engine/text/Label.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

// A touch-enabled widget with a normal, a pressed and a disabled image (files or sprite
// frames) and an optional centred title label. A missing pressed or disabled image shows the
// normal one. With the pressed action on, the pressed image is drawn zoomed by 1 + zoom
// scale about the centre; the node's own scale is left alone (press feedback animates it).
class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normalImage, const std::string& pressedImage = "",
                          const std::string& disabledImage = "", TextureResType type = TextureResType::LOCAL);
    bool init() override;

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    // The content size follows the normal image.
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    // The image drawn for the current state (null when none is loaded).
    SpriteFrame* getCurrentFrame() const;

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleFontName(const std::string& font);
    std::string getTitleFontName() const;
    // The title label, made on first use.
    Label* getTitleLabel();
    Label* getTitleRenderer() { return getTitleLabel(); }

    void setPressedActionEnabled(bool enabled) { _pressedAction = enabled; }
    bool isPressedActionEnabled() const { return _pressedAction; }
    void setZoomScale(float scale) { _zoomScale = scale; }
    float getZoomScale() const { return _zoomScale; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;

protected:
    Button() = default;
    Size getVirtualRendererSize() const override;
    void onSizeChanged() override;

private:
    RefPtr<SpriteFrame> _normal;
    RefPtr<SpriteFrame> _pressed;
    RefPtr<SpriteFrame> _disabled;
    Label* _title = nullptr;
    float _titleFontSize = 14.0f;
    bool _pressedAction = false;
    float _zoomScale = 0.1f;
};

}  // namespace eng::ui
