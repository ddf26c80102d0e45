#pragma once

#include "engine/core/Vec2.h"

namespace bb {
class Node;
}

// The hit test the framework's touch widgets share: the node's box as currently scaled, its
// corner at the world position of the node's own origin. A parent's scale does not widen it,
// so a widget is best added straight to a layer.
bool touchHitsNode(const bb::Node* node, const bb::Vec2& worldPoint);
