/*
 * Runs one inner action again and again. Repeat works from progress: update() turns it into a
 * count of rounds, finishRound() closes a round and opens the next, and complete() closes those
 * that remain. RepeatForever works in seconds, stepping the inner action and restarting it when
 * done. Both reuse the same inner object, so a round is stopped before the next one starts.
 */
#include "engine/actions/Repeat.h"

#include <cmath>

#include "engine/core/Create.h"
#include "engine/core/Log.h"

namespace bb {

namespace {
// Rounding can leave a finished round at, say, 0.999995; without this it would stay open until the
// next update.
constexpr float kRoundEpsilon = 1e-5f;   // in rounds
}  // namespace

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return initAndAutorelease(new Repeat(), &Repeat::initWithAction, action, times);
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        log("Repeat::create: null action");
        return false;
    }
    action->retain();
    inner_ = action;
    times_ = times;
    ActionInterval::initWithDuration(action->getDuration() * static_cast<float>(times));
    return true;
}

Repeat::~Repeat() {
    if (inner_) inner_->release();
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    return r ? create(r, times_) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    // With zero times the inner action is never started, and update() and stop() use the same
    // count test to leave it alone.
    if (times_ > 0) inner_->startWithTarget(target);
}

// The last round ends only when the repeat completes; eased progress past it reaches it as is.
void Repeat::update(float t) {
    const float rounds = t * static_cast<float>(times_);
    // A loop, as one long frame can span several rounds: with 3 times, t = 0.7 is 2.1 rounds, so
    // two are finished and the third is updated with 0.1.
    while (completed_ + 1 < times_ && rounds + kRoundEpsilon >= static_cast<float>(completed_ + 1)) {
        finishRound();
        if (!target_) return;   // the inner action stopped us
    }
    // Finished rounds are not reopened: if an ease swings back to 1.9 after two rounds, the third
    // gets -0.1.
    if (completed_ < times_) inner_->update(rounds - static_cast<float>(completed_));
}

void Repeat::complete() {
    while (target_ && completed_ < times_) finishRound();
}

// The count goes up before the next start, so completed_ equals times_ only when no round is open.
// target_ is tested again because the inner action may have stopped this repeat.
void Repeat::finishRound() {
    inner_->complete();
    inner_->stop();
    ++completed_;
    if (target_ && completed_ < times_) inner_->startWithTarget(target_);
}

void Repeat::stop() {
    if (completed_ < times_) inner_->stop();
    ActionInterval::stop();
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        log("RepeatForever::create: null action");
        return nullptr;
    }
    auto* repeat = new RepeatForever();
    action->retain();
    repeat->inner_ = action;
    return autoreleased(repeat);
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? create(r) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    if (!target_) return;
    inner_->step(dt);
    if (!target_ || !inner_->isDone()) return;
    // Measured before the restart begins a new round. With a duration of 0.5 and 0.6 elapsed, the
    // next round starts 0.1 in.
    float over = inner_->getElapsed() - inner_->getDuration();
    const float d = inner_->getDuration();
    // After a very long frame whole rounds are skipped, not played: 1.25 left over with a duration
    // of 0.5 becomes 0.25. A zero duration stays out of fmod, which would return NaN.
    if (d > 0.0f && over > d) over = std::fmod(over, d);
    inner_->stop();
    inner_->startWithTarget(target_);
    if (over > 0.0f && d > 0.0f) inner_->step(over);
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

}  // namespace bb
