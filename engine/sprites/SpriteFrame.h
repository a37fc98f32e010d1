#pragma once
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/render/Texture2D.h"

namespace eng {

// A picture inside a texture: `rect` in the texture's pixels (origin top-left, y down).
// A rotated frame is stored turned 90 degrees clockwise, so `rect` holds the turned size
// and the picture's own (original) size has width and height swapped. Retains its texture.
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated = false);
    // The whole texture as one frame.
    static SpriteFrame* createWithTexture(Texture2D* texture);

    Texture2D* getTexture() const { return _texture.get(); }
    const Rect& getRect() const { return _rect; }
    bool isRotated() const { return _rotated; }
    // The picture's size in design units (one pixel is one unit).
    const Size& getOriginalSize() const { return _originalSize; }

private:
    SpriteFrame() = default;
    RefPtr<Texture2D> _texture;
    Rect _rect;
    bool _rotated = false;
    Size _originalSize;
};

}  // namespace eng
