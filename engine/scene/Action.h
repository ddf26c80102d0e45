#pragma once

#include "engine/core/Ref.h"

namespace bb {

class Node;

// Something a node does over time. The ActionManager calls startWithTarget once, then
// step(dt) every frame until isDone(), then stop(). Subclasses implement update(t) with t the
// progress, 0 at the start and 1 at the end; an ease can drive it below 0 or above 1. Removing an action (stopAction, stopAllActions, clean-up) does not call
// stop(): the action simply ends where it is.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual Action* clone() const = 0;
    virtual Action* reverse() const;          // null (and a log line) when there is no reverse

    virtual void startWithTarget(Node* target);
    virtual void step(float dt);
    virtual void update(float t);
    virtual void stop();
    virtual bool isDone() const;

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Action() = default;

    Node* target_ = nullptr;           // not retained: the manager keeps its target alive while stepping
    Node* originalTarget_ = nullptr;
    int tag_ = INVALID_TAG;
};

// An action with a length in seconds.
class FiniteTimeAction : public Action {
public:
    // The last update, made when the action's own time is up (never because an eased
    // progress reached 1: eased progress may pass 1 and come back). update(1) for a plain
    // action; groups also run what is left of their children, so callbacks at the end of a
    // group fire exactly once, at the end.
    virtual void complete() { update(1.0f); }

    float getDuration() const { return duration_; }
    void setDuration(float seconds) { duration_ = seconds; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override;

protected:
    FiniteTimeAction() = default;
    float duration_ = 0.0f;
};

}  // namespace bb
