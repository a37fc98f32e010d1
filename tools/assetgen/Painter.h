#pragma once
#include <functional>
#include <map>
#include <string>

#include "Canvas.h"
#include "Recipe.h"
#include "TextPainter.h"

namespace assetgen {

using ShapeFunction = std::function<void(const Recipe&, Canvas&)>;

struct Shape {
    ShapeFunction draw;
    bool ownLabel = false;  // the shape places the recipe's label itself
};
using ShapeTable = std::map<std::string, Shape>;

// Turns a recipe into a picture: looks the shape up in the table the shape families fill
// (bubbles, interface, play field, creatures) and then draws the recipe's label over it.
class Painter {
public:
    explicit Painter(TextPainter& text);

    // False (and nothing drawn) for a shape no family knows.
    bool paint(const Recipe& recipe, Canvas& canvas) const;
    bool knows(const std::string& shape) const { return _shapes.count(shape) != 0; }

private:
    TextPainter& _text;
    ShapeTable _shapes;
};

}  // namespace assetgen
