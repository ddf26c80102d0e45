/*
 * Tracks the open touches by id and hands each event to the listeners in order. deliverTouch finds
 * or makes the touch, works out the order afresh from the scene as it stands, then offers a began
 * to listener after listener or sends a later phase to those that claimed it. Claims live in the
 * listeners and tie the phases of a touch together. Handlers can re-enter any of this, so touch
 * and listeners are retained during a delivery and list changes are finished before anything is
 * released.
 */
#include "engine/scene/EventDispatcher.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Node.h"

namespace bb {

EventDispatcher::EventDispatcher() { listeners_.reserve(32); }

EventDispatcher::~EventDispatcher() {
    removeAllListeners();
    // The table holds one reference to each open touch; no cancel is sent for them here.
    for (auto& entry : touches_) entry.second->release();
}

void EventDispatcher::addListenerWithSceneGraphPriority(TouchListener* listener, Node* node) {
    if (!listener || !node) {
        logMistake("EventDispatcher: a scene-graph listener needs a listener and a node");
        return;
    }
    // A listener has room for one node, one priority and one pause state, so it can be in the list
    // only once.
    if (listener->registered_) {
        logMistake("EventDispatcher: this listener is already registered; use clone() for a second node");
        return;
    }
    listener->retain();
    listener->registered_ = true;
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    // On a node that is not running yet, the listener stays silent until
    // resumeEventListenersForTarget reaches it.
    listener->paused_ = !node->isRunning();
    listeners_.push_back(listener);
}

void EventDispatcher::addListenerWithFixedPriority(TouchListener* listener, int priority) {
    if (!listener || priority == 0) {
        logMistake("EventDispatcher: a fixed-priority listener needs a listener and a priority other than 0");
        return;
    }
    if (listener->registered_) {
        logMistake("EventDispatcher: this listener is already registered");
        return;
    }
    listener->retain();
    listener->registered_ = true;
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    listener->paused_ = false;
    listeners_.push_back(listener);
}

// Expects the listener to be out of listeners_ already. Clearing registered_ makes a delivery
// under way skip it, and clearing the claims keeps old touches from reaching it if it is
// registered again. The release comes last because it may free the listener.
void EventDispatcher::forget(TouchListener* listener) {
    listener->registered_ = false;
    listener->node_ = nullptr;
    listener->claimedTouches_.clear();
    listener->release();
}

void EventDispatcher::removeListener(TouchListener* listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) return;
    listeners_.erase(it);
    forget(listener);
}

namespace {
// The root counts as part of its own subtree.
bool isInSubtree(const Node* node, const Node* root) {
    for (const Node* n = node; n; n = n->getParent())
        if (n == root) return true;
    return false;
}
}  // namespace

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    // Collected first and released after the walk: a release can lead back here and change
    // listeners_, which would invalidate the iterator.
    std::vector<TouchListener*> dropped;
    auto matches = [&](TouchListener* l) {
        // Fixed-priority listeners have no node and outlive any node's clean-up.
        if (!l->node_) return false;
        return recursive ? isInSubtree(l->node_, node) : l->node_ == node;
    };
    for (auto it = listeners_.begin(); it != listeners_.end();) {
        if (matches(*it)) {
            dropped.push_back(*it);
            it = listeners_.erase(it);
        } else {
            ++it;
        }
    }
    for (TouchListener* l : dropped) forget(l);
}

void EventDispatcher::removeAllListeners() {
    std::vector<TouchListener*> dropped;
    dropped.swap(listeners_);
    for (TouchListener* l : dropped) forget(l);
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    for (TouchListener* l : listeners_)
        if (l->node_ && (recursive ? isInSubtree(l->node_, node) : l->node_ == node)) l->paused_ = true;
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    for (TouchListener* l : listeners_)
        if (l->node_ && (recursive ? isInSubtree(l->node_, node) : l->node_ == node)) l->paused_ = false;
}

bool EventDispatcher::hasListenersForTarget(const Node* node) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [node](TouchListener* l) { return l->node_ == node; });
}

// Numbers nodes in the order they are drawn: negative-z children, the node, the others.
void EventDispatcher::numberNodesInDrawOrder(Node* node, int& counter) {
    const auto& children = node->getChildren();
    // Relies on the children being sorted by z, since the first loop ends at the first child that
    // is not negative. A node with children at z -1 and 2 gets number 1, between their 0 and 2, so
    // the child at 2 hears a touch first.
    size_t i = 0;
    for (; i < children.size() && children.at(i)->getLocalZOrder() < 0; ++i) numberNodesInDrawOrder(children.at(i), counter);
    drawOrder_[node] = counter++;
    for (; i < children.size(); ++i) numberNodesInDrawOrder(children.at(i), counter);
}

void EventDispatcher::orderedListeners(std::vector<TouchListener*>& out) {
    out.clear();
    drawOrder_.clear();
    int counter = 0;
    // Without a root no node is numbered, and every scene-graph listener drops out below.
    if (Node* root = sceneRoot_ ? sceneRoot_() : nullptr) numberNodesInDrawOrder(root, counter);
    std::vector<TouchListener*> low, graph, high;
    for (TouchListener* l : listeners_) {
        if (l->node_) {
            // A node outside the running scene has no number, so its listener is left out even
            // when not paused.
            if (drawOrder_.count(l->node_)) graph.push_back(l);
        } else if (l->fixedPriority_ < 0) {
            low.push_back(l);
        } else {
            high.push_back(l);
        }
    }
    auto byPriority = [](TouchListener* a, TouchListener* b) { return a->fixedPriority_ < b->fixedPriority_; };
    // Stable sorting keeps listeners of equal priority, or on the same node, in registration
    // order.
    std::stable_sort(low.begin(), low.end(), byPriority);
    std::stable_sort(high.begin(), high.end(), byPriority);
    std::stable_sort(graph.begin(), graph.end(),
                     [this](TouchListener* a, TouchListener* b) { return drawOrder_[a->node_] > drawOrder_[b->node_]; });
    out.insert(out.end(), low.begin(), low.end());
    out.insert(out.end(), graph.begin(), graph.end());
    out.insert(out.end(), high.begin(), high.end());
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int touchId, const Vec2& worldPoint) {
    if (observer_) observer_(phase, touchId, worldPoint);
    deliverTouch(phase, touchId, worldPoint);
}

void EventDispatcher::deliverTouch(TouchPhase phase, int touchId, const Vec2& worldPoint) {
    // While disabled the table is not updated either, so an end that falls in this time leaves its
    // touch open; trackTouch deals with it at the next began of that id.
    if (!enabled_) return;
    Touch* touch = trackTouch(phase, touchId, worldPoint);
    if (!touch) return;
    touch->retain();   // a handler may end the touch or clear the table

    std::vector<TouchListener*> order;
    // Ordered only after trackTouch, whose cancel of an old touch may run handlers that change the
    // scene.
    orderedListeners(order);
    for (TouchListener* l : order) l->retain();
    Event event(phase);
    for (TouchListener* l : order) {
        if (!l->registered_) continue;   // removed by an earlier handler
        const bool stop = phase == TouchPhase::Began ? offerTouch(l, touch, event) : deliverToClaimant(l, touch, event);
        if (stop) break;
    }
    for (TouchListener* l : order) l->release();

    // Forgotten after the delivery, so the touch is still in the table while its last handlers
    // run.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) forgetTouch(touchId, touch);
    touch->release();
}

Touch* EventDispatcher::trackTouch(TouchPhase phase, int touchId, const Vec2& worldPoint) {
    auto found = touches_.find(touchId);
    if (phase != TouchPhase::Began) {
        if (found == touches_.end()) return nullptr;   // moved or ended without a began
        found->second->moveTo(worldPoint);
        return found->second;
    }
    if (found != touches_.end()) {   // a lost end: cancel the old finger first
        // If finger 0 begins twice without an end, the first touch's claimants get a cancel at its
        // last position, and that delivery also removes it from the table. `found` is not used
        // after this.
        deliverTouch(TouchPhase::Cancelled, touchId, found->second->getLocation());
    }
    Touch* touch = Touch::create(touchId, worldPoint);
    // The table's own reference, given back by forgetTouch or the destructor.
    touch->retain();
    touches_[touchId] = touch;
    return touch;
}

// A new touch goes to each listener in turn until one claims and swallows it. True: stop.
bool EventDispatcher::offerTouch(TouchListener* l, Touch* touch, Event& event) {
    // A listener that is paused now cannot claim the touch, so it hears nothing of it later
    // either, even once resumed.
    if (l->paused_ || !l->enabled_ || !l->onTouchBegan) return false;
    const bool claimed = l->onTouchBegan(touch, &event);
    // The handler may have removed its own listener; a claim added then would survive the clearing
    // done in forget.
    if (claimed && l->registered_) l->claimedTouches_.push_back(touch->getId());
    // Swallowing needs a claim, but a stopped event ends the round even when the listener
    // declined.
    return (claimed && l->swallowTouches_) || event.isStopped();
}

// A moved, ended or cancelled touch reaches only the listeners that claimed it. True: stop.
bool EventDispatcher::deliverToClaimant(TouchListener* l, Touch* touch, Event& event) {
    const int touchId = touch->getId();
    if (!l->claims(touchId)) return false;
    const TouchPhase phase = event.getPhase();
    // Read before the handlers run, so one that changes the setting does not affect this event.
    const bool swallow = l->swallowTouches_;
    // Given up even when the listener is paused or disabled; a claim left behind would match the
    // next touch that uses this id.
    if (phase != TouchPhase::Moved) l->unclaim(touchId);
    if (!l->paused_ && l->enabled_) {
        if (phase == TouchPhase::Moved && l->onTouchMoved) l->onTouchMoved(touch, &event);
        if (phase == TouchPhase::Ended && l->onTouchEnded) l->onTouchEnded(touch, &event);
        if (phase == TouchPhase::Cancelled && l->onTouchCancelled) l->onTouchCancelled(touch, &event);
    }
    // A paused claimant that swallows still stops the round, though its handler was not called.
    return swallow || event.isStopped();
}

void EventDispatcher::forgetTouch(int touchId, Touch* touch) {
    auto it = touches_.find(touchId);
    if (it != touches_.end() && it->second == touch) {   // not already replaced by a handler
        touches_.erase(it);
        touch->release();
    }
}

void EventDispatcher::cancelAllTouches() {
    // Copied first, because each delivery erases from touches_. A touch that a handler has ended
    // meanwhile is no longer found and is passed over.
    std::vector<std::pair<int, Vec2>> open;
    for (auto& entry : touches_) open.emplace_back(entry.first, entry.second->getLocation());
    for (auto& item : open) deliverTouch(TouchPhase::Cancelled, item.first, item.second);
}

}  // namespace bb
