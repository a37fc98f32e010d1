/*
 * Turns a map node's children into owned level buttons and numbers them upwards from the segment's
 * first level; a null node leaves the segment without buttons and with height 0.
 */
#include "scenes/BgSegment.h"
#include "engine/scene/Node.h"

BgSegment::BgSegment(int index, eng::Node* node, const LevelButton::SelectHandler& onSelect)
    : _index(index), _node(node) {
    if (!node) return;
    for (eng::Node* holder : node->getChildren()) _buttons.add(new LevelButton(holder, onSelect));
}

BgSegment::~BgSegment() {
    for (int i = 0; i < _buttons.count; ++i) delete _buttons[i];
}

float BgSegment::getHeight() const { return _node ? _node->getContentSize().height * _node->getScaleY() : 0.0f; }

LevelButton* BgSegment::getButton(int i) const { return i >= 0 && i < _buttons.count ? _buttons[i] : nullptr; }

void BgSegment::refresh(bool force) {
    if (_firstLevel <= 0 || (_firstLevel == _labeledLevel && !force)) return;
    // With first level 41, button 0 shows 41 and button 3 shows 44.
    for (int i = 0; i < _buttons.count; ++i) _buttons[i]->setLevel(_firstLevel + i);
    _labeledLevel = _firstLevel;
}

void BgSegment::refreshButtons() {
    for (int i = 0; i < _buttons.count; ++i) _buttons[i]->refreshButton();
}
