#pragma once
#include <algorithm>
#include "engine/actions/Action.h"

namespace eng {

// The part of the last step that a just-finished child did not use. Compound actions hand it
// to the next child (or the next loop) so that frame boundaries never add up to drift. An
// instant child uses no time at all.
inline float leftoverTime(const FiniteTimeAction* finished, float stepped) {
    auto* interval = dynamic_cast<const ActionInterval*>(finished);
    if (!interval) return stepped;
    return static_cast<float>(std::max(0.0, interval->getElapsed() - double(interval->getDuration())));
}

}  // namespace eng
