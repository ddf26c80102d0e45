#pragma once

#include <functional>
#include <vector>

#include "engine/core/Ref.h"

namespace bb {

class Event;
class Node;
class Touch;

// A one-by-one touch listener. onTouchBegan decides whether it claims the touch; only a
// claimed touch reaches its moved / ended / cancelled handlers. With swallowing on, a claimed
// touch goes to no listener after this one.
class TouchListener : public Ref {
public:
    static TouchListener* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    bool isSwallowTouches() const { return swallowTouches_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isPaused() const { return paused_; }
    bool isRegistered() const { return registered_; }
    Node* getSceneGraphNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    TouchListener* clone() const;   // same handlers and swallowing, not registered

private:
    friend class EventDispatcher;
    TouchListener() = default;
    bool claims(int touchId) const;
    void unclaim(int touchId);

    bool swallowTouches_ = false;
    bool enabled_ = true;
    bool paused_ = false;
    bool registered_ = false;
    Node* node_ = nullptr;       // scene-graph listeners only; not retained
    int fixedPriority_ = 0;      // fixed-priority listeners only; never 0 for those
    std::vector<int> claimedTouches_;
};

}  // namespace bb
