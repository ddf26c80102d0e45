/*
 * Makes scenes that cover the visible area, empty or with one screen added as a child.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Create.h"

namespace bb {

Scene* Scene::create() { return initAndAutorelease(new Scene()); }

Scene* Scene::createWith(Node* screen) {
    // Tested before create(), so a null screen allocates no scene.
    if (!screen) return nullptr;
    Scene* scene = create();
    if (scene) scene->addChild(screen);
    return scene;
}

bool Scene::init() {
    if (!Node::init()) return false;
    coverVisibleArea();
    return true;
}

}  // namespace bb
