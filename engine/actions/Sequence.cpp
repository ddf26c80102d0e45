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
        if (!a) continue;
        a->retain();
        actions_.push_back(a);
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
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::update(float t) {
    if (!target_) return;
    const float now = t * duration_;
    while (current_ < steps_.size()) {
        const Step& step = steps_[current_];
        FiniteTimeAction* action = step.action;
        if (!currentStarted_) {
            if (t < 1.0f && now + kBoundaryEpsilon < step.start) break;
            action->startWithTarget(target_);
            currentStarted_ = true;
        }
        const float d = action->getDuration();
        const float end = step.start + d;
        if (t >= 1.0f || now + kBoundaryEpsilon >= end) {
            action->update(1.0f);
            action->stop();
            ++current_;
            currentStarted_ = false;
            if (!target_) return;   // the last step stopped this sequence
            continue;
        }
        float local = d > 0.0f ? (now - step.start) / d : 1.0f;
        action->update(local < 0.0f ? 0.0f : local);
        break;
    }
}

void Sequence::stop() {
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

}  // namespace bb
