#pragma once

#include "engine/scene/Sprite.h"

namespace bb {
class Event;
class Touch;
class TouchListener;
}  // namespace bb

// A picture that takes the touches that start on it (and swallows them) for as long as it
// lives; what a touch does is the subclass's handlers.
class TouchableSprite : public bb::Sprite {
public:
    virtual bool onTouchBegan(bb::Touch* touch, bb::Event* event) = 0;
    virtual void onTouchMoved(bb::Touch* touch, bb::Event* event) = 0;
    virtual void onTouchEnded(bb::Touch* touch, bb::Event* event) = 0;

    bool containsTouchPoint(bb::Touch* touch) const;

protected:
    TouchableSprite();
    ~TouchableSprite() override;

private:
    bb::TouchListener* m_listener = nullptr;   // retained
};
