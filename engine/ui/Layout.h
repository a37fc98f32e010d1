#pragma once
#include "engine/ui/Widget.h"

namespace eng::ui {

// A plain widget container: optionally filled with a solid colour, optionally clipping its
// children (drawing and touches) to its box. Not touch-enabled and not following any
// image: its size is what setContentSize gives. Anchor: the bottom-left corner.
class Layout : public Widget {
public:
    enum class BackGroundColorType { NONE, SOLID };

    static Layout* create();
    bool init() override;

    void setBackGroundColorType(BackGroundColorType type) { _backgroundType = type; }
    BackGroundColorType getBackGroundColorType() const { return _backgroundType; }
    void setBackGroundColor(const Color3B& color) { _backgroundColor = color; }
    const Color3B& getBackGroundColor() const { return _backgroundColor; }
    void setBackGroundColorOpacity(uint8_t opacity) { _backgroundOpacity = opacity; }
    uint8_t getBackGroundColorOpacity() const { return _backgroundOpacity; }

    void setClippingEnabled(bool enabled) { _clipping = enabled; }
    bool isClippingEnabled() const { return _clipping; }
    bool clipsChildren() const override { return _clipping; }

    void visit(Renderer& renderer, const AffineTransform& parentToWorld, const DrawState& parentState) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;

protected:
    Layout() = default;

private:
    BackGroundColorType _backgroundType = BackGroundColorType::NONE;
    Color3B _backgroundColor = Color3B::WHITE;
    uint8_t _backgroundOpacity = 255;
    bool _clipping = false;
};

}  // namespace eng::ui
