#pragma once
#include <string>

namespace eng {
class Node;
}

// One level marker of the challenge path: the children "button" and "label" of its node.
class ChallengeLevelButton {
public:
    explicit ChallengeLevelButton(eng::Node* node);
    // The label shows "%d" of n, the position in the run counted from 1.
    void setStringLevel(int n);

    eng::Node* getNode() const { return _node; }
    eng::Node* getButton() const { return _button; }
    eng::Node* getLabel() const { return _label; }

private:
    eng::Node* _node = nullptr;
    eng::Node* _button = nullptr;
    eng::Node* _label = nullptr;
};
