#include "engine/input/TouchListener.h"

#include <algorithm>

namespace bb {

TouchListener* TouchListener::create() { return static_cast<TouchListener*>((new TouchListener())->autorelease()); }

TouchListener* TouchListener::clone() const {
    TouchListener* copy = create();
    copy->onTouchBegan = onTouchBegan;
    copy->onTouchMoved = onTouchMoved;
    copy->onTouchEnded = onTouchEnded;
    copy->onTouchCancelled = onTouchCancelled;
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
