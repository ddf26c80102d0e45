#include "engine/scene/Scene.h"

#include "engine/platform/Director.h"

namespace bb {

Scene* Scene::create() {
    auto* scene = new Scene();
    if (scene->init()) return static_cast<Scene*>(scene->autorelease());
    delete scene;
    return nullptr;
}

Scene* Scene::createWith(Node* screen) {
    if (!screen) return nullptr;
    Scene* scene = create();
    if (scene) scene->addChild(screen);
    return scene;
}

bool Scene::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

}  // namespace bb
