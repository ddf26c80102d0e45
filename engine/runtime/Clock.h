#pragma once

#include <chrono>

namespace bb {

// Where the Director's frame time comes from.
class Clock {
public:
    virtual ~Clock();
    // Wait (if this clock waits) until the next frame is due and return the seconds since
    // the previous frame. `interval` is the Director's frame interval.
    virtual float nextFrame(float interval) = 0;
    virtual double now() const = 0;            // seconds since the clock started
    virtual void restart() = 0;                // forget the previous frame (after a pause)
};

// Wall time: sleeps to the frame interval (unless the display paces the frames, see
// AnimationFrameClock). A long gap (the app was in the background) is reported as one
// interval, so nothing jumps.
class RealClock : public Clock {
public:
    explicit RealClock(bool sleepsToInterval = true);
    float nextFrame(float interval) override;
    double now() const override;
    void restart() override;

private:
    using SteadyClock = std::chrono::steady_clock;
    SteadyClock::time_point start_;
    SteadyClock::time_point lastFrame_;
    bool sleepsToInterval_;
};

// Wall-paced, but every frame reports exactly the interval: a window run whose frames are
// the same as a headless run's, so that what a hand played replays exactly on the virtual
// clock (a slow frame is late, not longer).
class PacedClock : public RealClock {
public:
    float nextFrame(float interval) override {
        RealClock::nextFrame(interval);
        return interval;
    }
};

// Test time: every frame is exactly `step` seconds (0 = the frame interval) and nothing
// sleeps, so tests run as fast as the CPU allows and always see the same times.
class VirtualClock : public Clock {
public:
    explicit VirtualClock(float step = 0.0f) : step_(step) {}
    float nextFrame(float interval) override;
    double now() const override { return now_; }
    void restart() override {}
    void advance(double seconds) { now_ += seconds; }
    void setStep(float step) { step_ = step; }

private:
    float step_;
    double now_ = 0.0;
};

}  // namespace bb
