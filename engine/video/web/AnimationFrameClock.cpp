/*
 * Measures the seconds between browser frames on a steady clock, which changes to the system's
 * date do not disturb.
 */
#include "engine/video/web/AnimationFrameClock.h"

namespace bb {
namespace {
constexpr double kLongestFrame = 0.25;   // seconds; a longer gap counts as a single frame
}  // namespace

AnimationFrameClock::AnimationFrameClock() : start_(SteadyClock::now()), lastFrame_(start_) {}

float AnimationFrameClock::nextFrame(float interval) {
    const SteadyClock::time_point current = SteadyClock::now();
    double dt = std::chrono::duration<double>(current - lastFrame_).count();
    lastFrame_ = current;
    // With an interval of 1/60, a gap of 3 s comes out as about 0.017, while exactly 0.25 s is
    // still reported as measured.
    if (dt > kLongestFrame) dt = interval;
    return static_cast<float>(dt);
}

double AnimationFrameClock::now() const { return std::chrono::duration<double>(SteadyClock::now() - start_).count(); }

void AnimationFrameClock::restart() { lastFrame_ = SteadyClock::now(); }

}  // namespace bb
