/*
 * Sets the target visible in one update; its reverse is a Hide, so reversing a sequence swaps the
 * two.
 */
#include "engine/actions/Show.h"
#include "engine/actions/ActionCreate.h"
#include "engine/actions/Hide.h"
#include "engine/scene/Node.h"

namespace eng {

Show* Show::create() { return finishCreate(new Show(), true, "Show"); }

Show* Show::clone() const { return Show::create(); }

ActionInstant* Show::reverse() const { return Hide::create(); }

void Show::update(float) { _target->setVisible(true); }

}  // namespace eng
