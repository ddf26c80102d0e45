#pragma once

#include <SDL.h>

#include <functional>
#include <map>

#include "engine/core/Vec2.h"
#include "engine/input/Event.h"

namespace bb {

// SDL's pointer events as the game's touches. Fingers keep one touch id each while they are
// down (the lowest free id from 1), so several fingers play at once; the left mouse button is
// touch 0, one finger on a desktop. SDL echoes a touch screen's first finger as a mouse event
// from SDL_TOUCH_MOUSEID (and may echo the mouse as a finger from SDL_MOUSE_TOUCHID): those
// echoes are dropped, or one finger would be two touches.
//
// Points are frame pixels (origin top-left, y down): SDL gives fingers in 0..1 of the window,
// the mouse in window coordinates, which equal frame pixels.
class SdlTouchInput {
public:
    using Sink = std::function<void(TouchPhase phase, int touchId, const Vec2& pixel)>;

    explicit SdlTouchInput(Sink sink) : sink_(std::move(sink)) {}
    // Other events pass unseen; the frame size scales a finger's 0..1 to pixels.
    void handle(const SDL_Event& event, float frameWidth, float frameHeight);
    size_t fingersDown() const { return fingers_.size(); }

private:
    void onFinger(const SDL_TouchFingerEvent& finger, float frameWidth, float frameHeight);
    void onMouseButton(const SDL_MouseButtonEvent& button);
    int freeFingerId() const;

    Sink sink_;
    std::map<SDL_FingerID, int> fingers_;   // SDL's finger -> our touch id, while it is down
    bool mouseDown_ = false;
};

}  // namespace bb
