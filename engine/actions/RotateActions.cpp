/*
 * Turns a node by adding a share of a fixed delta to the angle it had at the start. RotateBy is
 * given the delta; RotateTo works it out when it starts. The start angle is not refreshed, so a
 * rotation set elsewhere meanwhile is overwritten, unlike with MoveBy.
 */
#include "engine/actions/RotateActions.h"

#include <cmath>

#include "engine/core/Create.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace bb {

RotateBy* RotateBy::create(float duration, float degrees) {
    return initAndAutorelease(new RotateBy(), &RotateBy::initWithDuration, duration, degrees);
}

bool RotateBy::initWithDuration(float duration, float degrees) {
    ActionInterval::initWithDuration(duration);
    delta_ = degrees;
    return true;
}

RotateBy* RotateBy::clone() const { return create(duration_, delta_); }
RotateBy* RotateBy::reverse() const { return create(duration_, -delta_); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    // The angle is not wrapped: a delta of 720 makes two full turns.
    if (target_) target_->setRotation(start_ + delta_ * t);
}

RotateTo* RotateTo::create(float duration, float degrees) {
    return initAndAutorelease(new RotateTo(), &RotateTo::initWithDuration, duration, degrees);
}

bool RotateTo::initWithDuration(float duration, float degrees) {
    ActionInterval::initWithDuration(duration);
    end_ = degrees;
    return true;
}

RotateTo* RotateTo::clone() const { return create(duration_, end_); }

RotateTo* RotateTo::reverse() const {
    log("RotateTo::reverse: a rotation to an angle has no reverse");
    return nullptr;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Drops whole turns and keeps the sign, so 370 becomes 10.
    start_ = std::fmod(target->getRotation(), 360.0f);
    delta_ = std::fmod(end_, 360.0f) - start_;
    // From 350 to 10 the difference is -340, which becomes 20; the node ends at 370, the same
    // direction as 10. Exactly 180 either way is left as it is.
    if (delta_ > 180.0f) delta_ -= 360.0f;
    if (delta_ < -180.0f) delta_ += 360.0f;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

}  // namespace bb
