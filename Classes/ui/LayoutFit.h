#pragma once
#include <cstddef>
#include <vector>
#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

namespace eng {
class Node;
}

namespace pro {

// How the screen rules laid out one node, kept as the node's user object so that it lives
// exactly as long as the node: the scale rules applied on top of the caller's own scale, and
// for a root layout or a layout holder the placement. pro::ScaledLayer lays the node out again
// from it when the window changes shape.
class LayoutFit : public eng::Ref {
public:
    enum class Kind { Scale, Root, Holder };

    // The node's record, made on first use; null when the node carries another user object.
    static LayoutFit* of(eng::Node* node);
    // Every live record, in the order they were made.
    static const std::vector<LayoutFit*>& all();

    ~LayoutFit() override;
    LayoutFit(const LayoutFit&) = delete;
    LayoutFit& operator=(const LayoutFit&) = delete;

    // Before a scale rule: a node whose scale changed since the last rule was given a new
    // scale by its owner (a pooled bubble placed again), so earlier rules no longer count.
    void beginScaleRule();
    // After it: `mode` counted, the resulting scale remembered.
    void endScaleRule(int mode);
    // True while the scale is still the one the last rule left.
    bool scaleUnchanged() const;
    void rememberScale();

    eng::Node* node = nullptr;
    Kind kind = Kind::Scale;
    int fits = 0;
    int fills = 0;
    eng::Vec2 appliedScale;
    // Root: the position before placement. Holder: the design position and anchors.
    eng::Vec2 base;
    int mode = 0;
    int vertical = 0;
    int horizontal = 0;

private:
    explicit LayoutFit(eng::Node* owner);
};

}  // namespace pro
