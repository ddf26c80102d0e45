/*
 * Measures frame time on the steady clock, or advances a virtual time by a fixed step without
 * waiting.
 */
#include "engine/runtime/Clock.h"

#include <thread>

namespace bb {

namespace {
constexpr double kLongestFrame = 0.25;   // seconds; a longer gap counts as a single frame
}  // namespace

Clock::~Clock() = default;

RealClock::RealClock(bool sleepsToInterval)
    : start_(SteadyClock::now()), lastFrame_(start_), sleepsToInterval_(sleepsToInterval) {}

float RealClock::nextFrame(float interval) {
    auto due = lastFrame_ + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(interval));
    auto current = SteadyClock::now();
    if (sleepsToInterval_ && current < due) {
        std::this_thread::sleep_until(due);
        current = SteadyClock::now();
    }
    double dt = std::chrono::duration<double>(current - lastFrame_).count();
    lastFrame_ = current;
    // With an interval of 1/60 s, a gap of 3 s is reported as 1/60 s, while one of 0.2 s is
    // reported in full.
    if (dt > kLongestFrame) dt = interval;
    return static_cast<float>(dt);
}

double RealClock::now() const { return std::chrono::duration<double>(SteadyClock::now() - start_).count(); }

void RealClock::restart() { lastFrame_ = SteadyClock::now(); }

float VirtualClock::nextFrame(float interval) {
    // A step of zero or less falls back to the caller's interval.
    float dt = step_ > 0.0f ? step_ : interval;
    now_ += dt;
    return dt;
}

}  // namespace bb
