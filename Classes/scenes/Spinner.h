#pragma once
#include <functional>
#include "engine/base/RefPtr.h"

namespace eng {
class Node;
class Timeline;
}  // namespace eng

// The wheel of the spin dialog: its node (the "spinner" node of the dialog's layout), the
// wheel's own layout animation (read once from "new/Scene/spinner.csb" and kept) and the state
// whose prize table the eight segments show.
class Spinner {
public:
    static constexpr int SEGMENT_COUNT = 8;
    static constexpr int STATE_COUNT = 3;

    // A segment's prize: a reward kind (0..2 boosters, 3 coins, 4 minutes of unlimited lives)
    // and its amount.
    struct Prize {
        int kind;
        int amount;
    };
    // Each state's eight segments, and the draw weights every state shares (out of 100).
    static const Prize PRIZES[STATE_COUNT][SEGMENT_COUNT];
    static const int WEIGHTS[SEGMENT_COUNT];
    // The prize of a segment in a state; kind -1 outside the tables.
    static const Prize& prizeOf(int state, int segment);

    // Keeps `node`, stops its actions, runs the wheel animation on it and shows `state`.
    void initWithNode(eng::Node* node, int state);
    // Shows the prize table of `state` on the segments and turns the wheel back to 0.
    void setState(int state);
    // Spins "pivot": 360 degrees in 1 s, angle + 1170 in 1.5 s, 630 in 3 s, then `done`.
    void doSpin(float angle, std::function<void()> done);

    int getState() const { return _state; }
    eng::Node* getNode() const { return _node; }
    // The wheel's "pivot" node (its rotation is the wheel's), or null.
    eng::Node* getPivot() const;

private:
    eng::Node* _node = nullptr;
    eng::RefPtr<eng::Timeline> _action;
    int _state = 0;
};
