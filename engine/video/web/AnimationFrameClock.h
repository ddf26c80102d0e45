#pragma once

#include <chrono>

#include "engine/runtime/Clock.h"

namespace bb {

// Wall time that never waits: in a browser page the display paces the frames (one per
// animation frame, see BrowserFrameLoop), and a sleep would block the page's only thread.
// A long gap (a hidden tab gets no animation frames) is reported as one interval, as by
// RealClock, so nothing jumps.
class AnimationFrameClock : public Clock {
public:
    AnimationFrameClock();
    float nextFrame(float interval) override;   // seconds since the previous frame, at once
    double now() const override;
    void restart() override;

private:
    using SteadyClock = std::chrono::steady_clock;
    SteadyClock::time_point start_;
    SteadyClock::time_point lastFrame_;
};

}  // namespace bb
