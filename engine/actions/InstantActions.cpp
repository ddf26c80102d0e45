/*
 * Actions that do all their work in one update and ignore the progress passed to it. Their
 * factories fill the fields directly, as there is no init step that could fail.
 */
#include "engine/actions/InstantActions.h"

#include "engine/core/Create.h"
#include "engine/scene/Node.h"

namespace bb {

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = new CallFunc();
    action->function_ = std::move(function);
    return autoreleased(action);
}
// The copy duplicates what the function captured by value; captured pointers still refer to the
// same objects.
CallFunc* CallFunc::clone() const { return create(function_); }
void CallFunc::update(float) {
    // An empty std::function throws when called, so an empty one is accepted and does nothing.
    if (function_) function_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    auto* action = new CallFuncN();
    action->function_ = std::move(function);
    return autoreleased(action);
}
CallFuncN* CallFuncN::clone() const { return create(function_); }
void CallFuncN::update(float) {
    // Called even when there is no target, in which case the function receives null.
    if (function_) function_(target_);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new RemoveSelf();
    action->cleanup_ = cleanup;
    return autoreleased(action);
}
RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }
void RemoveSelf::update(float) {
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

Show* Show::create() { return autoreleased(new Show()); }
Show* Show::clone() const { return create(); }
// The reverse sets the opposite state, not the earlier one: a node visible all along ends hidden.
ActionInstant* Show::reverse() const { return Hide::create(); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return autoreleased(new Hide()); }
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

Place* Place::create(const Vec2& position) {
    auto* action = new Place();
    action->position_ = position;
    return autoreleased(action);
}
Place* Place::clone() const { return create(position_); }
void Place::update(float) {
    // A MoveBy running on the same node takes this jump as outside movement and carries on from
    // the new position.
    if (target_) target_->setPosition(position_);
}

}  // namespace bb
