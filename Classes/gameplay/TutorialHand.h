#pragma once

namespace eng {
class Node;
}

// The pressing hand of a booster's guided first use: the layout "new/Scene/TutorialHand.csb"
// with its timeline looping from frame 0, laid on the taught booster button as its child
// "hint" at z-order 10, at the button's centre.
class TutorialHand {
public:
    static constexpr const char* LAYOUT_FILE = "new/Scene/TutorialHand.csb";
    static constexpr const char* NODE_NAME = "hint";
    static constexpr int Z_ORDER = 10;

    // The hand on `button`; null (one log line) when the layout cannot be read or there is no
    // button. A button already showing a hand keeps that one.
    static eng::Node* attach(eng::Node* button);
    // Removes the hand from `button`, if it has one.
    static void detach(eng::Node* button);
};
