#pragma once
#include "engine/actions/Action.h"

namespace eng {

// The part of the last step that a just-finished child did not use. Compound actions hand it
// to the next child (or the next loop) so that frame boundaries never add up to drift. An
// instant child uses no time at all. Asked of the action itself: it runs whenever a child of a
// sequence or a loop ends, so a type test per call would cost more than the rest of the step.
inline float leftoverTime(const FiniteTimeAction* finished, float stepped) { return finished->leftoverOf(stepped); }

}  // namespace eng
