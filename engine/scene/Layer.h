#pragma once

#include "engine/scene/Node.h"

namespace bb {

class Event;
class Touch;
class TouchListener;

// What game screens derive from: a plain node sized to the visible area, its bottom-left
// corner at its position (anchor (0.5, 0.5) only for scaling and rotation).
//
// A layer that wants touches calls listenToTouches() once (usually from init) and overrides
// the hooks below. The listener has this layer's scene-graph priority, so it pauses, resumes
// and goes away with the layer like any listener on a node.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

    // Return true to claim the touch; only a claimed touch reaches the other three hooks.
    virtual bool onTouchBegan(Touch* touch, Event* event);   // claims nothing
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // Registers the one-by-one listener that calls the hooks; with `swallow` a claimed touch
    // reaches no listener after this one. Calling it again only changes the swallowing (and
    // registers the listener again after a clean-up removed it).
    TouchListener* listenToTouches(bool swallow);
    TouchListener* getTouchListener() const { return touchListener_; }   // null until listening

protected:
    Layer() = default;
    ~Layer() override;

private:
    TouchListener* touchListener_ = nullptr;   // retained
};

}  // namespace bb
