#pragma once

#include <cstdint>
#include <cstring>

namespace bb {

// Sine and cosine of an angle in degrees, for node transforms. Within 2e-7 of the library's
// sincosf but several times cheaper, and exact at every multiple of 90 degrees (the library
// gives cos 90 = -4e-8), so a picture turned a quarter stays on whole pixels. The angle is
// reduced to the nearest quarter turn plus a remainder of at most 45 degrees, where short
// polynomials are accurate to float precision. Meant for |degrees| below 3e8 (float angles
// that large have no fractional degrees left anyway).
inline void sinCosDegrees(float degrees, float& sine, float& cosine) {
    // Nearest whole number of quarter turns, without a float-to-int conversion: adding
    // 1.5 * 2^23 rounds q to an integer (round to nearest, as the FPU is set), which then sits in
    // the low mantissa bits of the sum; subtracting it again gives the rounded value as a float.
    // (Needs IEEE arithmetic as written: no -ffast-math, which could fold the two away.)
    // Everything here is branch-free: spinning sprites have angles in every quadrant, and a
    // mispredicted branch per node costs more than the polynomials.
    constexpr float kRoundingBias = 12582912.0f;  // 1.5 * 2^23
    const float q = degrees * (1.0f / 90.0f);
    const float biased = q + kRoundingBias;
    uint32_t biasedBits;
    std::memcpy(&biasedBits, &biased, sizeof biasedBits);
    const uint32_t turns = biasedBits - 0x4B400000u;  // quarter turns, two's complement
    const float whole = biased - kRoundingBias;
    const float x = (degrees - whole * 90.0f) * 0.017453292519943295f;  // radians, |x| <= pi/4
    const float x2 = x * x;
    // Minimax polynomials for |x| <= pi/4 (the classic single-precision coefficients).
    const float s = x + x * x2 * (-1.6666654611e-1f + x2 * (8.3321608736e-3f + x2 * -1.9515295891e-4f));
    const float c = 1.0f - 0.5f * x2 +
                    x2 * x2 * (4.166664568298827e-2f + x2 * (-1.388731625493765e-3f + x2 * 2.443315711809948e-5f));
    // Quarter turn k: (sin, cos) = (s, c), (c, -s), (-s, -c), (-c, s), that is entries k and
    // k + 1 (mod 4) of the table below. Two loads replace four-way selects and sign flips.
    const float table[4] = {s, c, -s, -c};
    sine = table[turns & 3u];
    cosine = table[(turns + 1u) & 3u];
}

}  // namespace bb
