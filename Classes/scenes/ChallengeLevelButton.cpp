/*
 * Looks up a marker's button and label once, so that later renumbering only sets the label's text.
 */
#include "scenes/ChallengeLevelButton.h"
#include "engine/scene/Node.h"
#include "ui/DialogKit.h"

ChallengeLevelButton::ChallengeLevelButton(eng::Node* node)
    : _node(node), _button(DialogKit::find(node, "button")), _label(DialogKit::find(node, "label")) {}

void ChallengeLevelButton::setStringLevel(int n) { DialogKit::setText(_label, DialogKit::format("%d", n)); }
