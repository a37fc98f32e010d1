#pragma once
#include <cstddef>
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"

namespace pro {

class LayoutFit;

// Layout rules that keep layouts made for the 720 x 1280 design resolution undistorted on
// any screen shape. The engine stretches the design space over the whole window (exact fit),
// so a layout is squeezed back along the longer axis and anchored to the edge it belongs to.
// The class-wide values are computed the first time any operation needs them.
//
// A desktop window can change its shape at any time. Every node a rule touched remembers the
// rule (a small record kept as the node's user object, so it goes with the node), and while a
// scaled layer is on screen it checks the window's frame size once a frame: on a change the
// values are computed again and every remembered node is laid out again for the new shape.
class ScaledLayer : public eng::Layer {
public:
    enum ScaleMode { Fit = 1, Fill = 2 };
    enum VerticalAnchor { Top = 1, Bottom = 2 };
    enum HorizontalAnchor { Right = 1, Left = 2 };

    static ScaledLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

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
    // When the Director's frame size differs from the one the values were computed for:
    // computes them again and lays every remembered node out for the new shape. True when
    // it did. Scaled layers on screen call it every frame.
    static bool followFrameSize();
    // Nodes that will follow a change of the window's shape.
    static std::size_t getFittedNodeCount();

protected:
    ScaledLayer() = default;

private:
    struct Values {
        eng::Size screen;
        eng::Size design;
        float scaleX = 0.0f;
        float scaleY = 0.0f;
        float rateYX = 0.0f;
    };
    static Values currentValues();
    static eng::Vec2 holderPosition(const Values& values, int mode, const eng::Vec2& position, int vertical,
                                    int horizontal);
    static eng::Vec2 rootPosition(const Values& values, const eng::Vec2& base);
    static void refit(LayoutFit& fit, const Values& from, const Values& to);

    // The scheduler target of the frame-size check: the layer itself may be paused (a level
    // under its settings dialog) while the window changes.
    char _fitCheckTarget = 0;

    static eng::Size _screenSize;
    static eng::Size _designSize;
    static float _scaleX;
    static float _scaleY;
    // 0 until computed; above 1 the screen is relatively taller than the design.
    static float _rateYX;
};

}  // namespace pro
