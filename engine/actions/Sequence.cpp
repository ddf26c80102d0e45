/*
 * Plays actions one after another on a single timeline. Each child gets a start time in seconds
 * when the sequence is built; update() turns progress into seconds and moves current_ forward,
 * finishing children whose time is over. currentStarted_ tells whether the current child is
 * running, which decides if it must still be started or stopped. complete() plays out what
 * remains, in order.
 */
#include "engine/actions/Sequence.h"

#include "engine/core/Create.h"
#include "engine/core/Log.h"

namespace bb {

namespace {
constexpr float kBoundaryEpsilon = 1e-5f;   // seconds; accumulated frame times fall a hair short
}  // namespace

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return initAndAutorelease(new Sequence(), &Sequence::initWithActions, actions);
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    float total = 0.0f;
    for (FiniteTimeAction* a : actions) {
        // Null entries are skipped; a list of nothing but nulls counts as empty.
        if (!a) continue;
        a->retain();
        actions_.push_back(a);
        // Durations 1, 0 and 2 get the starts 0, 1 and 1, with a total of 3.
        steps_.push_back({a, total});
        total += a->getDuration();
    }
    if (actions_.empty()) {
        log("Sequence::create: no actions");
        return false;
    }
    ActionInterval::initWithDuration(total);
    return true;
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : actions_) a->release();
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* a : actions_) copies.push_back(a->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        // One child without a reverse leaves the whole sequence without one.
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No child starts here; the first one starts in the first update() or in complete().
    current_ = 0;
    currentStarted_ = false;
}

// The child that ends with the sequence (and instant ones right at its end) ends only when
// the sequence completes: an eased progress of 1 or more is not the end, and what lies beyond
// 1 (or below 0) reaches that child unchanged.
void Sequence::update(float t) {
    if (!target_) return;
    const float now = t * duration_;
    while (current_ < steps_.size()) {
        const Step& step = steps_[current_];
        FiniteTimeAction* action = step.action;
        const float d = action->getDuration();
        const float end = step.start + d;
        const bool endsWithSequence = end + kBoundaryEpsilon >= duration_;
        if (!currentStarted_) {
            // The first child is exempt, so it starts even when an ease begins below 0.
            if (current_ > 0 && now + kBoundaryEpsilon < step.start) break;
            if (endsWithSequence && d <= 0.0f && duration_ > 0.0f) break;   // waits for complete()
            action->startWithTarget(target_);
            currentStarted_ = true;
        }
        // The loop then goes on in the same frame: with durations 1 and 2 and now at 1.5, the
        // first child is finished and the second starts and gets 0.25.
        if (!endsWithSequence && now + kBoundaryEpsilon >= end) {
            finishCurrent();
            if (!target_) return;   // that step stopped this sequence
            continue;
        }
        // An instant child has no length to divide by; its work is done through complete().
        if (d > 0.0f) action->update((now - step.start) / d);
        break;
    }
}

void Sequence::complete() {
    // target_ is tested on each pass, because a child may stop the sequence while it completes.
    while (target_ && current_ < steps_.size()) {
        if (!currentStarted_) {
            steps_[current_].action->startWithTarget(target_);
            currentStarted_ = true;
        }
        finishCurrent();
    }
}

// Clearing currentStarted_ after the child's stop keeps a later stop() from reaching the next
// child before it has started.
void Sequence::finishCurrent() {
    FiniteTimeAction* action = steps_[current_].action;
    action->complete();
    action->stop();
    ++current_;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Only a running child needs this: finished ones were stopped by finishCurrent() and later
    // ones have not started.
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

}  // namespace bb
