/*
 * Advances timed actions frame by frame and finishes instant ones on their first step. The step
 * methods set done_ and call complete(); startWithTarget clears done_, so a finished action can be
 * started again.
 */
#include "engine/actions/ActionInterval.h"

#include "engine/core/Log.h"

namespace bb {

namespace {
// Accumulated frame times land a hair below the duration; this much short counts as done.
constexpr float kDoneEpsilon = 1e-5f;
}  // namespace

bool ActionInterval::initWithDuration(float seconds) {
    duration_ = seconds > 0.0f ? seconds : 0.0f;
    elapsed_ = 0.0f;
    done_ = false;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0f;
    done_ = false;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    // With a duration of 1, an elapsed 0.5 gives update(0.5), while 0.999995 already counts as
    // done. A zero duration skips this branch and completes on the first step, so the division is
    // never by zero.
    if (duration_ > 0.0f && elapsed_ < duration_ - kDoneEpsilon) {
        const float t = elapsed_ / duration_;
        update(t < 0.0f ? 0.0f : t);
        return;
    }
    done_ = true;
    complete();
}

bool ActionInterval::isDone() const { return done_; }

ActionInterval* ActionInterval::reverse() const {
    log("ActionInterval::reverse: this action has no reverse");
    return nullptr;
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    complete();
}

ActionInstant* ActionInstant::reverse() const {
    log("ActionInstant::reverse: this action has no reverse");
    return nullptr;
}

}  // namespace bb
