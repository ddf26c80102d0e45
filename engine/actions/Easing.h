#pragma once

#include <cmath>

// Pure easing curves: t in [0, 1] -> eased progress, 0 -> 0 and 1 -> 1. Back curves
// overshoot (below 0 or above 1) by the classic 1.70158 amount.
namespace bb::easing {

constexpr float kHalfPi = 1.57079632679f;
constexpr float kPi = 3.14159265359f;
constexpr float kBackOvershoot = 1.70158f;

inline float linear(float t) { return t; }

inline float sineIn(float t) { return 1.0f - std::cos(t * kHalfPi); }
inline float sineOut(float t) { return std::sin(t * kHalfPi); }
inline float sineInOut(float t) { return -0.5f * (std::cos(kPi * t) - 1.0f); }

inline float backIn(float t) { return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot); }
inline float backOut(float t) {
    t -= 1.0f;
    return t * t * ((kBackOvershoot + 1.0f) * t + kBackOvershoot) + 1.0f;
}
inline float backInOut(float t) {
    const float s = kBackOvershoot * 1.525f;   // the in-out curve uses a wider overshoot
    t *= 2.0f;
    if (t < 1.0f) return (t * t * ((s + 1.0f) * t - s)) * 0.5f;
    t -= 2.0f;
    return (t * t * ((s + 1.0f) * t + s)) * 0.5f + 1.0f;
}

inline float cubicIn(float t) { return t * t * t; }
inline float cubicOut(float t) {
    t -= 1.0f;
    return t * t * t + 1.0f;
}
inline float cubicInOut(float t) {
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * t * t * t;
    t -= 2.0f;
    return 0.5f * (t * t * t + 2.0f);
}

}  // namespace bb::easing
