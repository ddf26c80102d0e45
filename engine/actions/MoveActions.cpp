/*
 * Moves a node in a straight line by writing its position on each update. MoveBy::update does this
 * for both classes; MoveTo only works out the delta at the start from its end point.
 */
#include "engine/actions/MoveActions.h"

#include "engine/core/Create.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace bb {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return initAndAutorelease(new MoveBy(), &MoveBy::initWithDuration, duration, delta);
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    ActionInterval::initWithDuration(duration);
    delta_ = delta;
    return true;
}

MoveBy* MoveBy::clone() const { return create(duration_, delta_); }
MoveBy* MoveBy::reverse() const { return create(duration_, -delta_); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both begin equal, so the first update sees no outside movement.
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    Vec2 current = target_->getPosition();
    // Outside movement shifts the start. With a delta of 100 from 0, t = 0.5 writes 50; if a drag
    // then makes it 60, start_ becomes 10 and t = 0.6 writes 70.
    start_ += current - previous_;
    Vec2 next = start_ + delta_ * t;
    target_->setPosition(next);
    previous_ = next;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return initAndAutorelease(new MoveTo(), &MoveTo::initWithDuration, duration, position);
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    ActionInterval::initWithDuration(duration);
    end_ = position;
    return true;
}

MoveTo* MoveTo::clone() const { return create(duration_, end_); }

MoveTo* MoveTo::reverse() const {
    log("MoveTo::reverse: a move to a point has no reverse");
    return nullptr;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Fixed for the whole run: if something else moves the node meanwhile, the end point shifts by
    // as much.
    delta_ = end_ - target->getPosition();
}

}  // namespace bb
