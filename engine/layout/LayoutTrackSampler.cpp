/*
 * Turns a track's keys and a fractional frame into one value. sample() finds the two keys around
 * the frame, ease() reshapes the fraction of the way between them, and lerp mixes their values.
 * Nothing is stored between calls, so frames may be asked for in any order.
 */
#include "engine/layout/LayoutTrackSampler.h"

#include <algorithm>
#include <cmath>

namespace bb {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBackOvershoot = 1.70158f;   // the usual "back" overshoot (about 10 %)

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Points at the key's own string, so the sample's name is usable only while the track lives.
// Timeline::applyFrame compares this address to skip a picture already shown.
LayoutSample valueOf(const LayoutKey& k) { return LayoutSample{k.a, k.b, &k.name}; }

bool blends(LayoutProperty p) { return p != LayoutProperty::Visible && p != LayoutProperty::Frame; }

}  // namespace

float LayoutTrackSampler::ease(LayoutEase ease, float t) {
    t = std::min(1.f, std::max(0.f, t));
    switch (ease) {
        case LayoutEase::Linear: return t;
        case LayoutEase::SineIn: return 1.f - std::cos(t * kPi / 2);
        case LayoutEase::SineOut: return std::sin(t * kPi / 2);
        case LayoutEase::SineInOut: return -0.5f * (std::cos(kPi * t) - 1.f);
        // Dips below 0 before rising: t = 0.5 gives about -0.088, so callers must accept progress
        // outside 0 to 1.
        case LayoutEase::BackIn: return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
        case LayoutEase::BackOut: {
            float u = t - 1;
            return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
        }
        case LayoutEase::BackInOut: {
            const float s = kBackOvershoot * 1.525f;
            float u = t * 2;
            if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
            u -= 2;
            return 0.5f * (u * u * ((s + 1) * u + s) + 2);
        }
        case LayoutEase::CubicIn: return t * t * t;
        case LayoutEase::CubicOut: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case LayoutEase::CubicInOut: {
            float u = t * 2;
            if (u < 1) return 0.5f * u * u * u;
            // Second half, measured back from the end: t = 0.75 gives u = -0.5 and a result of
            // 0.9375.
            u -= 2;
            return 0.5f * (u * u * u + 2);
        }
        case LayoutEase::Constant: return t < 1.f ? 0.f : 1.f;
        default: return t;
    }
}

LayoutSample LayoutTrackSampler::sample(const LayoutTrack& track, float frame) {
    const auto& keys = track.keys;
    if (keys.empty()) return {};
    if (frame <= float(keys.front().frame)) return valueOf(keys.front());
    if (frame >= float(keys.back().frame)) return valueOf(keys.back());
    // The key at or before the frame; keys are few per track, a binary search keeps it cheap.
    auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                 [](float f, const LayoutKey& k) { return f < float(k.frame); });
    // The two early returns leave a frame strictly between first and last key, so `next` is
    // neither begin nor end.
    const LayoutKey& to = *next;
    const LayoutKey& from = *(next - 1);
    if (!blends(track.property)) return valueOf(from);
    // Keys at 10 and 20 with frame 12.5 give 0.25 before easing.
    float t = ease(from.ease, (frame - float(from.frame)) / float(to.frame - from.frame));
    // A packed colour cannot be mixed as one number, so each channel is mixed alone. The clamp
    // catches Back eases: 150 to 250 at 1.1 gives 260, held at 255.
    if (track.property == LayoutProperty::Color) {
        LayoutRgb x = unpackLayoutRgb(from.a), y = unpackLayoutRgb(to.a);
        auto channel = [t](uint8_t p, uint8_t q) {
            return uint8_t(std::lround(std::min(255.f, std::max(0.f, lerp(p, q, t)))));
        };
        return LayoutSample{packLayoutRgb({channel(x.r, y.r), channel(x.g, y.g), channel(x.b, y.b)}), 0, nullptr};
    }
    return LayoutSample{lerp(from.a, to.a, t), lerp(from.b, to.b, t), nullptr};
}

}  // namespace bb
