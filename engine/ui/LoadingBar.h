#pragma once
#include <string>
#include "engine/ui/Widget.h"

namespace eng::ui {

// A progress bar: the bar image shown from one side up to `percent` (0..100) of its width.
// LEFT grows from the left edge, RIGHT from the right edge.
class LoadingBar : public Widget {
public:
    enum class Direction { LEFT, RIGHT };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& texture, float percent = 0.0f);
    static LoadingBar* create(const std::string& texture, TextureResType type, float percent = 0.0f);

    void loadTexture(const std::string& texture, TextureResType type = TextureResType::LOCAL);
    // Clamped to 0..100; NaN counts as 0.
    void setPercent(float percent);
    float getPercent() const { return _percent; }
    void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;

protected:
    LoadingBar() = default;
    Size getVirtualRendererSize() const override;

private:
    RefPtr<SpriteFrame> _frame;
    float _percent = 0.0f;
    Direction _direction = Direction::LEFT;
};

}  // namespace eng::ui
