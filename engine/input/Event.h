#pragma once

namespace bb {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// What a touch handler receives next to the touch. stopPropagation() keeps the touch from
// the listeners after this one (as swallowing does, but for one event only).
class Event {
public:
    explicit Event(TouchPhase phase) : phase_(phase) {}
    TouchPhase getPhase() const { return phase_; }
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    TouchPhase phase_;
    bool stopped_ = false;
};

}  // namespace bb
