#pragma once
#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace eng {

class SpriteFrame;
class Texture2D;

// Shared drawing helpers of the textured nodes (sprites, widget images, bars).

// The local rectangle `box` (y up) mapped to world corners by `nodeToWorld`.
Quad quadForBox(const AffineTransform& nodeToWorld, const Rect& box);

// The drawn colour: the cascaded tint with the cascaded opacity as alpha.
Color4B colorForState(const DrawState& state);

// The part of a source rectangle (image pixels, y down) that shows the picture's columns
// from `fromX` to `toX` (fractions 0..1 of the picture's width). A rotated source holds the
// picture turned 90 degrees clockwise, so the picture's columns are the source's rows.
Rect cropSourceX(const Rect& source, bool rotated, float fromX, float toX);

// One drawTexture of `source` filling `box`; flips mirror the picture inside the box.
void drawTextureBox(Renderer& renderer, Texture2D* texture, const Rect& source, bool rotated,
                    const AffineTransform& nodeToWorld, const Rect& box, const Color4B& color,
                    bool flipX = false, bool flipY = false);

// The frame's picture filling `box`; nothing for a null frame.
void drawFrameBox(Renderer& renderer, const SpriteFrame* frame, const AffineTransform& nodeToWorld, const Rect& box,
                  const Color4B& color);

}  // namespace eng
