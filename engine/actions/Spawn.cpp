#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/core/Create.h"
#include "engine/core/Log.h"

namespace bb {

namespace {
constexpr float kBoundaryEpsilon = 1e-5f;
}  // namespace

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return initAndAutorelease(new Spawn(), &Spawn::initWithActions, actions);
}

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
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(finished_.begin(), finished_.end(), 0);
    for (FiniteTimeAction* a : actions_) a->startWithTarget(target);
}

void Spawn::update(float t) {
    const float now = t * duration_;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!target_) return;
        if (finished_[i]) continue;
        FiniteTimeAction* a = actions_[i];
        const float d = a->getDuration();
        if (t >= 1.0f || now + kBoundaryEpsilon >= d) {
            finished_[i] = 1;
            a->update(1.0f);
            a->stop();
        } else {
            a->update(now / d);
        }
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i]) actions_[i]->stop();
    ActionInterval::stop();
}

}  // namespace bb
