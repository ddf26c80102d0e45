/*
 * Base behaviour of an action: it binds to its target, does nothing when stepped and is done at
 * once.
 */
#include "engine/scene/Action.h"

#include "engine/core/Log.h"

namespace bb {

Action* Action::reverse() const {
    log("Action::reverse: this action has no reverse");
    return nullptr;
}

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::step(float) {}
void Action::update(float) {}

// originalTarget_ stays, so the manager can still find the action's entry.
void Action::stop() { target_ = nullptr; }

bool Action::isDone() const { return true; }

FiniteTimeAction* FiniteTimeAction::reverse() const {
    log("FiniteTimeAction::reverse: this action has no reverse");
    return nullptr;
}

}  // namespace bb
