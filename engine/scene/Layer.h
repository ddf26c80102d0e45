#pragma once

#include "engine/scene/Node.h"

namespace bb {

// What game screens derive from: a plain node sized to the visible area, its bottom-left
// corner at its position (anchor (0.5, 0.5) only for scaling and rotation).
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer() = default;
};

}  // namespace bb
