#pragma once
#include <string>
#include "engine/ui/Widget.h"

namespace eng::ui {

// One image (a file or a sprite frame) filling the widget's box; the size follows the image
// unless told otherwise. Not touch-enabled by default.
class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& image, TextureResType type = TextureResType::LOCAL);

    // An image that cannot be loaded keeps the current one (the caches log why).
    void loadTexture(const std::string& image, TextureResType type = TextureResType::LOCAL);
    SpriteFrame* getFrame() const { return _frame.get(); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;

protected:
    ImageView() = default;
    Size getVirtualRendererSize() const override;

private:
    RefPtr<SpriteFrame> _frame;
};

}  // namespace eng::ui
