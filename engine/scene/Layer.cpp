#include "engine/scene/Layer.h"

#include "engine/core/Create.h"
#include "engine/runtime/Director.h"

namespace bb {

Layer* Layer::create() { return initAndAutorelease(new Layer()); }

bool Layer::init() {
    if (!Node::init()) return false;
    coverVisibleArea();
    return true;
}

}  // namespace bb
