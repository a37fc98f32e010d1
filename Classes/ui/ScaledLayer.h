#pragma once
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"

namespace pro {

// Layout rules that keep layouts made for the 720 x 1280 design resolution undistorted on
// any screen shape. The engine stretches the design space over the whole window (exact fit),
// so a layout is squeezed back along the longer axis and anchored to the edge it belongs to.
// The class-wide values are computed once, the first time any operation needs them.
class ScaledLayer : public eng::Layer {
public:
    enum ScaleMode { Fit = 1, Fill = 2 };
    enum VerticalAnchor { Top = 1, Bottom = 2 };
    enum HorizontalAnchor { Right = 1, Left = 2 };

    static ScaledLayer* create();
    bool init() override;

    static void initValues();
    // Centres a full-screen layout and fits it to the screen, then adds it to `parent`.
    static void addRootChild(eng::Node* parent, eng::Node* node, int z);
    static void adjustNodeScale(eng::Node* node, int mode);
    // The same, only for a node whose scale is exactly (1, 1).
    static void adjustNodeScale1(eng::Node* node, int mode);
    // Wraps `node` in a holder scaled for the screen and anchored to an edge, added to this
    // layer. `vertical` applies on taller screens, `horizontal` on wider ones.
    void addChildLayout(eng::Node* node, int mode, const eng::Vec2& position, int vertical, int horizontal, int z);

    static const eng::Size& getScreenSize() { return _screenSize; }
    static const eng::Size& getDesignSize() { return _designSize; }
    static float getScaleX() { return _scaleX; }
    static float getScaleY() { return _scaleY; }
    static float getRateYX() { return _rateYX; }
    // Forgets the computed values so that the next operation reads the window again (tests
    // change the window shape between cases).
    static void resetValues();

protected:
    ScaledLayer() = default;

private:
    static eng::Vec2 holderPosition(int mode, const eng::Vec2& position, int vertical, int horizontal);

    static eng::Size _screenSize;
    static eng::Size _designSize;
    static float _scaleX;
    static float _scaleY;
    // 0 until computed; above 1 the screen is relatively taller than the design.
    static float _rateYX;
};

}  // namespace pro
