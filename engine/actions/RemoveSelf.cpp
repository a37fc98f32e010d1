/*
 * Detaches the target from its parent, with cleanup, in one update; update touches no member after
 * that call.
 */
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/ActionCreate.h"
#include "engine/scene/Node.h"

namespace eng {

RemoveSelf* RemoveSelf::create() { return finishCreate(new RemoveSelf(), true, "RemoveSelf"); }

RemoveSelf* RemoveSelf::clone() const { return RemoveSelf::create(); }

void RemoveSelf::update(float) { _target->removeFromParentAndCleanup(true); }

}  // namespace eng
