/*
 * Draws a recipe by finding its shape in a table filled by four shape families, then adds the
 * caption. The TextPainter is held by reference here and by registered shapes, so it must outlive
 * the Painter.
 */
#include "Painter.h"

#include "BubbleShapes.h"
#include "CreatureShapes.h"
#include "PlayShapes.h"
#include "UiShapes.h"

namespace assetgen {

Painter::Painter(TextPainter& text) : _text(text) {
    BubbleShapes::registerShapes(_shapes, text);
    UiShapes::registerShapes(_shapes, text);
    PlayShapes::registerShapes(_shapes, text);
    CreatureShapes::registerShapes(_shapes, text);
}

bool Painter::paint(const Recipe& recipe, Canvas& canvas) const {
    auto it = _shapes.find(recipe.shape);
    if (it == _shapes.end()) return false;
    it->second.draw(recipe, canvas);
    // Unless the shape places it, the label is a caption across the middle of the picture.
    if (!recipe.label.empty() && !it->second.ownLabel) {
        const float w = float(canvas.width()), h = float(canvas.height());
        // max keeps the outline visible on small pictures: a height of 20 gives 20 / 40 = 0,
        // raised to 1.
        _text.drawCentered(canvas, recipe.label, w / 2, h * 0.5f, w * 0.8f, h * 0.4f, {255, 255, 255, 255},
                           std::max(1, canvas.height() / 40), {40, 30, 30, 255});
    }
    return true;
}

}  // namespace assetgen
