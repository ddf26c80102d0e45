/*
 * Turns dispatcher touches into highlight changes and clicks. A listener is made once the widget
 * is both touch-enabled and running; a claimed touch then moves the highlight until it ends or is
 * cancelled. Subclasses redraw through the two change hooks, which fire on real changes only.
 */
#include "engine/ui/Widget.h"

#include "engine/input/Event.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"

namespace bb {

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

Widget::~Widget() {
    if (listener_) {
        // The listener's callbacks capture this widget, so it is unregistered before the reference
        // is dropped.
        if (listener_->isRegistered() && getEventDispatcher()) getEventDispatcher()->removeListener(listener_);
        listener_->release();
    }
}

void Widget::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    // Outside a running scene only the flag is kept, and onEnter() does the registering.
    if (enabled && isRunning()) ensureListener();
    if (!enabled) setHighlighted(false);
}

void Widget::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Drops the highlight before the hook, so the new look is not computed as still held.
    if (!enabled) setHighlighted(false);
    onEnabledOrBrightChanged();
}

void Widget::setBright(bool bright) {
    if (bright_ == bright) return;
    bright_ = bright;
    onEnabledOrBrightChanged();
}

void Widget::setSwallowTouches(bool swallow) {
    swallow_ = swallow;
    if (listener_) listener_->setSwallowTouches(swallow);
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    // The rectangle starts at the node's own origin, so the anchor plays no part. At 100 x 50,
    // local (100, 50) hits and (101, 20) misses.
    return Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(local);
}

bool Widget::isVisibleInTree() const {
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

void Widget::onEnter() {
    Node::onEnter();
    if (touchEnabled_) ensureListener();
}

void Widget::ensureListener() {
    EventDispatcher* dispatcher = getEventDispatcher();
    if (!dispatcher) return;
    if (!listener_) {
        listener_ = TouchListener::create();
        listener_->retain();
        listener_->onTouchBegan = [this](Touch* t, Event*) { return touchBegan(t); };
        listener_->onTouchMoved = [this](Touch* t, Event*) { touchMoved(t); };
        listener_->onTouchEnded = [this](Touch* t, Event*) { touchEnded(t); };
        listener_->onTouchCancelled = [this](Touch*, Event*) { touchCancelled(); };
    }
    // Applied each time, because setSwallowTouches() can only store the value while there is no
    // listener.
    listener_->setSwallowTouches(swallow_);
    // The node's clean-up unregisters it; a widget added to a scene again registers anew.
    if (!listener_->isRegistered()) dispatcher->addListenerWithSceneGraphPriority(listener_, this);
}

bool Widget::touchBegan(Touch* touch) {
    // Returning false leaves the touch unclaimed.
    if (!touchEnabled_ || !enabled_ || !isVisibleInTree() || !hitTest(touch->getLocation())) return false;
    setHighlighted(true);
    return true;
}

// Sliding off drops the highlight and sliding back restores it; only the end point decides the
// click.
void Widget::touchMoved(Touch* touch) { setHighlighted(hitTest(touch->getLocation())); }

void Widget::touchEnded(Touch* touch) {
    setHighlighted(false);
    if (!enabled_ || !hitTest(touch->getLocation())) return;
    // The callback may remove this widget (and so free it): keep it alive through the call.
    retain();
    // Called through a copy, so the callback may replace the click listener without destroying the
    // function being run.
    ClickCallback callback = click_;
    if (callback) callback(this);
    release();
}

void Widget::touchCancelled() { setHighlighted(false); }

void Widget::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    onHighlightChanged();
}

}  // namespace bb
