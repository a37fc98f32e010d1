#pragma once
#include "core/BubbleColor.h"
#include "engine/base/Color.h"

// The shared per-colour tables. Out-of-range colours read as None: no image, no animation,
// white tint.
class BubbleColorTable {
public:
    // Sprite-frame name of the plain bubble image, e.g. "bubbles/hong.png" for Red.
    static const char* getImage(BubbleColor color);
    // Skeletal animation of the chameleon in that colour, e.g. "bianselong_hong".
    static const char* getChameleonAnimation(BubbleColor color);
    // Tint of score labels.
    static eng::Color3B getTint(BubbleColor color);
};
