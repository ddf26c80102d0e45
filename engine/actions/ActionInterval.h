#pragma once

#include "engine/scene/Action.h"

namespace bb {

// An action spread over its duration. step(dt) adds dt to the elapsed time and calls
// update(elapsed / duration), so an action of d seconds driven by frames of d/N seconds is
// done after exactly N frames; its last step calls complete() (update(1) exactly). Only this
// elapsed time ends an action. Subclasses (including
// sprite-frame animation) override startWithTarget, update and, if needed, stop.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float seconds);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override;

    float getElapsed() const { return elapsed_; }

protected:
    ActionInterval() = default;
    float elapsed_ = 0.0f;
    bool done_ = false;
};

// An action that happens at once: duration zero, update(1) on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override;

protected:
    ActionInstant() = default;
    bool done_ = false;
};

}  // namespace bb
