/*
 * Drives a set of actions side by side against one target, turning the group's progress into a
 * progress for each child. Starting clears the finished_ flags and starts the children; update()
 * then feeds the unfinished ones, and finishChild() gives a child its final step once. complete()
 * ends whoever is left, and stop() cuts them short instead. actions_ and finished_ share one index
 * and must keep the same length.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/core/Create.h"
#include "engine/core/Log.h"

namespace bb {

namespace {
// In seconds: absorbs float rounding when a child's end is compared with the group's clock.
constexpr float kBoundaryEpsilon = 1e-5f;
}  // namespace

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return initAndAutorelease(new Spawn(), &Spawn::initWithActions, actions);
}

// Fails only when no non-null action was passed. An action listed twice is retained twice,
// matching the destructor's one release per entry.
bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0.0f;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        actions_.push_back(a);
        longest = std::max(longest, a->getDuration());
    }
    if (actions_.empty()) {
        log("Spawn::create: no actions");
        return false;
    }
    finished_.assign(actions_.size(), 0);
    ActionInterval::initWithDuration(longest);
    return true;
}

Spawn::~Spawn() {
    for (FiniteTimeAction* a : actions_) a->release();
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* a : actions_) copies.push_back(a->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* a : actions_) {
        FiniteTimeAction* r = a->reverse();
        // create() skips nulls, so passing one on would quietly drop a child; the whole reversal
        // fails instead.
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Without this reset, a second run would skip the children that ended in the first.
    std::fill(finished_.begin(), finished_.end(), 0);
    for (FiniteTimeAction* a : actions_) a->startWithTarget(target);
}

// Children as long as the group follow its progress as it is, so an ease that overshoots (or
// dips below 0) reaches them; they end only when the group completes. Shorter children end
// when the group's time passes their own end.
void Spawn::update(float t) {
    const float now = t * duration_;
    for (size_t i = 0; i < actions_.size(); ++i) {
        // Checked again for each child, because the step just given to another child may have
        // cleared target_.
        if (!target_) return;
        if (finished_[i]) continue;
        FiniteTimeAction* a = actions_[i];
        const float d = a->getDuration();
        // In a 2 s group, a 0.5 s child at t = 0.1 gets 0.2 / 0.5 = 0.4, and at t = 0.3 (0.6 s) it
        // is finished. A 2 s child gets t itself.
        const bool endsWithGroup = d + kBoundaryEpsilon >= duration_;
        if (!endsWithGroup && now + kBoundaryEpsilon >= d) {
            finishChild(i);
        } else if (d > 0.0f) {
            a->update(endsWithGroup ? t : now / d);
        }
    }
}

void Spawn::complete() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!target_) return;
        if (!finished_[i]) finishChild(i);
    }
}

void Spawn::finishChild(size_t i) {
    // Set before complete(), so that a stop() arriving from inside that call passes this child
    // over; it is stopped just below.
    finished_[i] = 1;
    actions_[i]->complete();
    actions_[i]->stop();
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i]) actions_[i]->stop();
    ActionInterval::stop();
}

}  // namespace bb
