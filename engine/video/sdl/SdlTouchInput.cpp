/*
 * Translates SDL finger and mouse events into touch phases and passes them to the sink at once, on
 * the caller's thread. handle() drops the echoes and routes the rest; the finger map and the mouse
 * flag ensure that a move or an end is reported only after a matching start.
 */
#include "engine/video/sdl/SdlTouchInput.h"

namespace bb {

void SdlTouchInput::handle(const SDL_Event& event, float frameWidth, float frameHeight) {
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (event.tfinger.touchId != SDL_MOUSE_TOUCHID) onFinger(event.tfinger, frameWidth, frameHeight);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID) onMouseButton(event.button);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID && mouseDown_)
                sink_(TouchPhase::Moved, 0, Vec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            break;
        default:
            break;
    }
}

void SdlTouchInput::onFinger(const SDL_TouchFingerEvent& finger, float frameWidth, float frameHeight) {
    // At a frame width of 1024, a finger x of 0.5 becomes pixel 512.
    const Vec2 pixel(finger.x * frameWidth, finger.y * frameHeight);
    auto held = fingers_.find(finger.fingerId);
    if (finger.type == SDL_FINGERDOWN) {
        if (held != fingers_.end()) return;   // a second down without an up: the first one stands
        const int id = freeFingerId();
        fingers_[finger.fingerId] = id;
        sink_(TouchPhase::Began, id, pixel);
        return;
    }
    if (held == fingers_.end()) return;   // a finger that went down before the game listened
    const int id = held->second;
    // The id was copied out first because erasing invalidates the iterator. The finger is gone
    // before the sink runs, so fingersDown() no longer counts it there.
    if (finger.type == SDL_FINGERUP) fingers_.erase(held);
    sink_(finger.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved, id, pixel);
}

void SdlTouchInput::onMouseButton(const SDL_MouseButtonEvent& button) {
    if (button.button != SDL_BUTTON_LEFT) return;
    const bool down = button.type == SDL_MOUSEBUTTONDOWN;
    if (down == mouseDown_) return;   // a release without a press, or a press while held
    mouseDown_ = down;
    sink_(down ? TouchPhase::Began : TouchPhase::Ended, 0,
          Vec2(static_cast<float>(button.x), static_cast<float>(button.y)));
}

// Ids 1 and 3 in use give 2. The search ends because n held fingers occupy at most n ids; 0 is
// left to the mouse.
int SdlTouchInput::freeFingerId() const {
    int id = 1;
    for (;;) {
        bool used = false;
        for (const auto& finger : fingers_) used = used || finger.second == id;
        if (!used) return id;
        ++id;
    }
}

}  // namespace bb
