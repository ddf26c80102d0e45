#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/input/Event.h"

namespace bb {

class Node;
class Touch;
class TouchListener;

// Routes touches to listeners.
//
// Order: fixed-priority listeners below zero (ascending), then scene-graph listeners with the
// node drawn on top first, then fixed-priority listeners above zero (ascending). A
// scene-graph listener only hears touches while its node is in the running scene and not
// paused; it is paused and resumed with its node and removed by the node's clean-up.
//
// Handlers may remove listeners or nodes, or replace the scene: the listeners of one event
// are retained for the event, and a listener removed meanwhile is skipped.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();

    void addListenerWithSceneGraphPriority(TouchListener* listener, Node* node);
    void addListenerWithFixedPriority(TouchListener* listener, int priority);   // priority != 0
    void removeListener(TouchListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    // The running scene, asked at every touch: only its nodes' listeners hear touches. The
    // Director hands it over; without it only fixed-priority listeners hear them.
    void setSceneRoot(std::function<Node*()> root) { sceneRoot_ = std::move(root); }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    size_t getListenerCount() const { return listeners_.size(); }
    bool hasListenersForTarget(const Node* node) const;

    // The view backends and the test driver call this; `worldPoint` is in visible-area units.
    void dispatchTouch(TouchPhase phase, int touchId, const Vec2& worldPoint);
    void cancelAllTouches();     // e.g. the scene changed under a finger

    // Hears every touch handed to dispatchTouch, before it is delivered (also while the
    // dispatcher is disabled), but not the cancels the dispatcher makes itself: what a
    // recording of the input needs. One observer at a time; an empty one removes it.
    using TouchObserver = std::function<void(TouchPhase phase, int touchId, const Vec2& worldPoint)>;
    void setTouchObserver(TouchObserver observer) { observer_ = std::move(observer); }
private:
    void deliverTouch(TouchPhase phase, int touchId, const Vec2& worldPoint);
    Touch* trackTouch(TouchPhase phase, int touchId, const Vec2& worldPoint);   // null: unknown finger
    bool offerTouch(TouchListener* listener, Touch* touch, Event& event);
    bool deliverToClaimant(TouchListener* listener, Touch* touch, Event& event);
    void forgetTouch(int touchId, Touch* touch);
    void orderedListeners(std::vector<TouchListener*>& out);
    void numberNodesInDrawOrder(Node* node, int& counter);
    void forget(TouchListener* listener);

    std::vector<TouchListener*> listeners_;   // retained, in registration order
    std::unordered_map<const Node*, int> drawOrder_;
    std::unordered_map<int, Touch*> touches_; // retained, by id
    bool enabled_ = true;
    TouchObserver observer_;
    std::function<Node*()> sceneRoot_;
};

}  // namespace bb
