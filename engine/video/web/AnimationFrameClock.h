#pragma once

#include "engine/runtime/Clock.h"

namespace bb {

// Wall time that never waits: in a browser page the display paces the frames (one per
// animation frame, see BrowserFrameLoop), and a sleep would block the page's only thread.
// A long gap (a hidden tab gets no animation frames) is reported as one interval, as by
// RealClock, so nothing jumps.
class AnimationFrameClock : public RealClock {
public:
    AnimationFrameClock() : RealClock(false) {}
};

}  // namespace bb
