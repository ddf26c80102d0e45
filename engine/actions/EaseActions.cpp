/*
 * Passes progress through a curve and hands the result to a wrapped action, which does the real
 * work on the target. Start, completion and stop go to the wrapped action as well, so it lives
 * through the same run. The macro makes one class per curve; cloning one also clones the wrapped
 * action.
 */
#include "engine/actions/EaseActions.h"

#include "engine/actions/Easing.h"
#include "engine/core/Create.h"
#include "engine/core/Log.h"

namespace bb {

ActionEase::~ActionEase() {
    // inner_ is still null when initWithAction refused a null action.
    if (inner_) inner_->release();
}

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) {
        log("Ease: null action");
        return false;
    }
    action->retain();
    inner_ = action;
    ActionInterval::initWithDuration(action->getDuration());
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

// EaseBackIn at t = 0.5 gives about -0.088, so the inner action briefly moves behind its start.
void ActionEase::update(float t) { inner_->update(ease(t)); }

// Bypasses the curve: a Sequence or Repeat inside holds its last step open until complete(), and
// update(1) would not end it.
void ActionEase::complete() { inner_->complete(); }

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

// The reverse of an ease-in is the ease-out of the reversed action, and so on.
#define BB_DEFINE_EASE(Name, curve, ReverseName)                                   \
    Name* Name::create(ActionInterval* action) {                                   \
        return initAndAutorelease(new Name(), &Name::initWithAction, action);      \
    }                                                                              \
    Name* Name::clone() const { return create(inner_->clone()); }                  \
    ActionEase* Name::reverse() const {                                            \
        ActionInterval* r = inner_->reverse();                                     \
        return r ? static_cast<ActionEase*>(ReverseName::create(r)) : nullptr;     \
    }                                                                              \
    float Name::ease(float t) const { return easing::curve(t); }

// sineIn(0.25) is 0.076 and sineOut(0.75) is 0.924; they add up to 1, so the reversed action
// retraces the same path. In-out curves are symmetric and pair with themselves.
BB_DEFINE_EASE(EaseSineIn, sineIn, EaseSineOut)
BB_DEFINE_EASE(EaseSineOut, sineOut, EaseSineIn)
BB_DEFINE_EASE(EaseSineInOut, sineInOut, EaseSineInOut)
BB_DEFINE_EASE(EaseBackIn, backIn, EaseBackOut)
BB_DEFINE_EASE(EaseBackOut, backOut, EaseBackIn)
BB_DEFINE_EASE(EaseBackInOut, backInOut, EaseBackInOut)
BB_DEFINE_EASE(EaseCubicIn, cubicIn, EaseCubicOut)
BB_DEFINE_EASE(EaseCubicOut, cubicOut, EaseCubicIn)
BB_DEFINE_EASE(EaseCubicInOut, cubicInOut, EaseCubicInOut)

#undef BB_DEFINE_EASE

}  // namespace bb
