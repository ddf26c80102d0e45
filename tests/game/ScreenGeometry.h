#pragma once

#include "engine/core/Rect.h"

namespace bb {
class Node;
}

// What the screen-shape tests measure, in world units.
//
// The node's content box as drawn (scaled). Its own turn is left out: the swaying buttons are
// round, and only the see-through corners of their box turn past it.
bb::Rect worldBox(bb::Node* node);
// Whether `inner` lies wholly within `outer` (edges count).
bool covers(const bb::Rect& outer, const bb::Rect& inner);
