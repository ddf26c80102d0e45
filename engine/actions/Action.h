#pragma once

#include "engine/core/Ref.h"

namespace bb {

class Node;

// Something a node does over time. The ActionManager calls startWithTarget once, then
// step(dt) every frame until isDone(), then stop(). Subclasses implement update(t) with t the
// progress in [0, 1]. Removing an action (stopAction, stopAllActions, clean-up) does not call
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
    float getDuration() const { return duration_; }
    void setDuration(float seconds) { duration_ = seconds; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override;

protected:
    FiniteTimeAction() = default;
    float duration_ = 0.0f;
};

}  // namespace bb
