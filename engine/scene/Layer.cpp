/*
 * Gives a node the size of the visible area and forwards touches from a listener, created on first
 * request, to virtual hooks that subclasses override.
 */
#include "engine/scene/Layer.h"

#include "engine/core/Create.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/input/TouchListener.h"

namespace bb {

Layer* Layer::create() { return initAndAutorelease(new Layer()); }

Layer::~Layer() {
    if (touchListener_) touchListener_->release();
}

bool Layer::init() {
    if (!Node::init()) return false;
    coverVisibleArea();
    return true;
}

bool Layer::onTouchBegan(Touch*, Event*) { return false; }
void Layer::onTouchMoved(Touch*, Event*) {}
void Layer::onTouchEnded(Touch*, Event*) {}
void Layer::onTouchCancelled(Touch*, Event*) {}

TouchListener* Layer::listenToTouches(bool swallow) {
    if (!touchListener_) {
        touchListener_ = TouchListener::create();
        touchListener_->retain();
        // The callbacks capture a bare `this` and call the virtual hooks, so overrides in a
        // subclass are reached without registering anything themselves.
        touchListener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        touchListener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        touchListener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        touchListener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    }
    touchListener_->setSwallowTouches(swallow);
    // The test keeps a repeated call from adding the listener twice.
    if (!touchListener_->isRegistered()) getEventDispatcher()->addListenerWithSceneGraphPriority(touchListener_, this);
    return touchListener_;
}

}  // namespace bb
