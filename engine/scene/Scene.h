#pragma once

#include "engine/scene/Node.h"

namespace bb {

// The root of what the Director shows; sized to the visible area, bottom-left at (0, 0).
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene() = default;
};

}  // namespace bb
