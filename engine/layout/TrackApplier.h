#pragma once
#include "engine/layout/LayoutData.h"

namespace eng {

class Node;

// Sets `node`'s property to the track's value at `frame`: numbers blend between the keys
// around the frame by the track's ease; `visible` and `frame` hold the last key at or before
// it. Before the first key the first value holds, after the last key the last one.
void applyTrack(const TimelineTrack& track, int frame, Node* node);

}  // namespace eng
