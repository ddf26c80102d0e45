/*
 * Creates and copies touch listeners and keeps the list of touch ids each one has claimed.
 */
#include "engine/input/TouchListener.h"

#include "engine/core/Create.h"

#include <algorithm>

namespace bb {

TouchListener* TouchListener::create() { return autoreleased(new TouchListener()); }

TouchListener* TouchListener::clone() const {
    TouchListener* copy = create();
    copy->onTouchBegan = onTouchBegan;
    copy->onTouchMoved = onTouchMoved;
    copy->onTouchEnded = onTouchEnded;
    copy->onTouchCancelled = onTouchCancelled;
    // Claims, registration, node, priority and the enabled and paused flags keep their defaults,
    // so the copy of a disabled listener is enabled.
    copy->swallowTouches_ = swallowTouches_;
    return copy;
}

bool TouchListener::claims(int touchId) const {
    return std::find(claimedTouches_.begin(), claimedTouches_.end(), touchId) != claimedTouches_.end();
}

void TouchListener::unclaim(int touchId) {
    claimedTouches_.erase(std::remove(claimedTouches_.begin(), claimedTouches_.end(), touchId), claimedTouches_.end());
}

}  // namespace bb
