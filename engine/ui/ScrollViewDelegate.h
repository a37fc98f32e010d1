#pragma once

namespace eng::ui {

class ScrollView;

// Told whenever a scroll view's content moves (drag, inertia, animation, or a set offset).
// The scroll view does not own its delegate; the delegate outlives it or unsets itself.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) = 0;
};

}  // namespace eng::ui
