#pragma once
#include "core/List.h"
#include "scenes/LevelButton.h"

namespace eng {
class Node;
}

// One of the four map segments: a layout node whose children are the level holders, in level
// order from the bottom. The map moves segments from one end of the path to the other and
// gives each its new first level; refresh() relabels the buttons when that changed.
class BgSegment {
public:
    // `index` 0..3; one LevelButton per child of `node`, in child order. The node belongs to
    // the map's scroll view.
    BgSegment(int index, eng::Node* node, const LevelButton::SelectHandler& onSelect);
    ~BgSegment();
    BgSegment(const BgSegment&) = delete;
    BgSegment& operator=(const BgSegment&) = delete;

    // Relabels from the first level when it is above 0 and changed since the last labelling,
    // or anyway when `force`.
    void refresh(bool force);
    // The gift-box countdowns of fox gift levels.
    void refreshButtons();

    int getIndex() const { return _index; }
    int getFirstLevel() const { return _firstLevel; }
    void setFirstLevel(int level) { _firstLevel = level; }
    int getLabeledLevel() const { return _labeledLevel; }
    int getLevelCount() const { return _buttons.count; }
    float getHeight() const;
    eng::Node* getNode() const { return _node; }
    // Button i from the bottom, or null.
    LevelButton* getButton(int i) const;

private:
    int _index = 0;
    int _firstLevel = 0;
    int _labeledLevel = 0;
    eng::Node* _node = nullptr;
    List<LevelButton*> _buttons;  // owned
};
