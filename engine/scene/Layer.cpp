#include "engine/scene/Layer.h"

#include "engine/platform/Director.h"

namespace bb {

Layer* Layer::create() {
    auto* layer = new Layer();
    if (layer->init()) return static_cast<Layer*>(layer->autorelease());
    delete layer;
    return nullptr;
}

bool Layer::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

}  // namespace bb
