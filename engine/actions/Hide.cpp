/*
 * Switches visibility off in a single update; the reverse shows the node, even if it was hidden
 * before.
 */
#include "engine/actions/Hide.h"
#include "engine/actions/ActionCreate.h"
#include "engine/actions/Show.h"
#include "engine/scene/Node.h"

namespace eng {

Hide* Hide::create() { return finishCreate(new Hide(), true, "Hide"); }

Hide* Hide::clone() const { return Hide::create(); }

ActionInstant* Hide::reverse() const { return Show::create(); }

void Hide::update(float) { _target->setVisible(false); }

}  // namespace eng
