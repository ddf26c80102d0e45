#pragma once

#include "engine/actions/ActionInterval.h"

namespace bb {

// Runs an action `times` times in a row; lasts times x its duration.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;
    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void complete() override;
    void stop() override;
    FiniteTimeAction* getInnerAction() const { return inner_; }

private:
    Repeat() = default;
    void finishRound();   // the inner action's last update and stop; the next round starts
    bool initWithAction(FiniteTimeAction* action, unsigned times);
    FiniteTimeAction* inner_ = nullptr;   // retained
    unsigned times_ = 0;
    unsigned completed_ = 0;
};

// Runs an action again and again until it is stopped; the time left over when one round ends
// goes into the next, so rounds do not drift.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    bool isDone() const override { return false; }
    ActionInterval* getInnerAction() const { return inner_; }

private:
    RepeatForever() = default;
    ActionInterval* inner_ = nullptr;     // retained
};

}  // namespace bb
