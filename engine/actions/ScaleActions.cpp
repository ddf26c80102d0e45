/*
 * Scales a node on each axis in a straight line from the scale it has at the start.
 * ScaleTo::update serves both classes, which differ in how startWithTarget() sets the deltas.
 * ScaleBy stores its factors in endX_ and endY_, so there those fields are not end scales.
 */
#include "engine/actions/ScaleActions.h"

#include "engine/core/Create.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace bb {

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return initAndAutorelease(new ScaleTo(), &ScaleTo::initWithDuration, duration, scaleX, scaleY);
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    ActionInterval::initWithDuration(duration);
    endX_ = scaleX;
    endY_ = scaleY;
    return true;
}

ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

ScaleTo* ScaleTo::reverse() const {
    log("ScaleTo::reverse: a scale to a value has no reverse");
    return nullptr;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}

void ScaleTo::update(float t) {
    // t is not clamped, so a back ease can carry the scale past its end and back.
    if (target_) target_->setScale(startX_ + deltaX_ * t, startY_ + deltaY_ * t);
}

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return initAndAutorelease(new ScaleBy(), &ScaleBy::initWithDuration, duration, factorX, factorY);
}

ScaleBy* ScaleBy::clone() const { return create(duration_, endX_, endY_); }

ScaleBy* ScaleBy::reverse() const {
    // The reverse divides by both factors, so a zero on one axis rules out the whole reverse.
    if (endX_ == 0.0f || endY_ == 0.0f) {
        log("ScaleBy::reverse: a scale by zero has no reverse");
        return nullptr;
    }
    // A factor of 2 reverses to 0.5: a scale of 3 goes to 6 and back to 3.
    return create(duration_, 1.0f / endX_, 1.0f / endY_);
}

void ScaleBy::startWithTarget(Node* target) {
    // Needed first for startX_ and startY_; the deltas it sets are replaced below.
    ScaleTo::startWithTarget(target);
    // A scale of 2 with factor 1.5 gives a delta of 1 and ends at 3.
    deltaX_ = startX_ * endX_ - startX_;   // endX_/endY_ hold the factors here
    deltaY_ = startY_ * endY_ - startY_;
}

}  // namespace bb
