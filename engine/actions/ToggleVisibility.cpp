/*
 * Each update inverts the visibility the target has at that moment, so clone() and reverse() need
 * no state and both return a fresh action.
 */
#include "engine/actions/ToggleVisibility.h"
#include "engine/actions/ActionCreate.h"
#include "engine/scene/Node.h"

namespace eng {

ToggleVisibility* ToggleVisibility::create() { return finishCreate(new ToggleVisibility(), true, "ToggleVisibility"); }

ToggleVisibility* ToggleVisibility::clone() const { return ToggleVisibility::create(); }

ActionInstant* ToggleVisibility::reverse() const { return ToggleVisibility::create(); }

void ToggleVisibility::update(float) { _target->setVisible(!_target->isVisible()); }

}  // namespace eng
