#pragma once

#include "engine/scene/Node.h"

namespace bb {

// The root of what the Director shows; sized to the visible area, bottom-left at (0, 0).
class Scene : public Node {
public:
    static Scene* create();
    // A scene holding one screen: each game screen is a layer inside its own scene. Null when
    // the screen could not be made, so a failed screen never becomes an empty scene.
    static Scene* createWith(Node* screen);
    bool init() override;

protected:
    Scene() = default;
};

}  // namespace bb
