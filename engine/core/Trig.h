#pragma once

#include <cmath>

namespace bb {

// Sine and cosine of an angle in degrees, for node transforms. Within 2e-7 of the library's
// sincosf and as fast here, but exact at every multiple of 90 degrees (the library gives
// cos 90 = -4e-8), so a picture turned a quarter stays on whole pixels. The angle is reduced to
// the nearest quarter turn plus a remainder of at most 45 degrees, where short polynomials are
// accurate to float precision.
inline void sinCosDegrees(float degrees, float& sine, float& cosine) {
    // Nearest whole number of quarter turns. Everything below is branch-free: spinning sprites
    // have angles in every quadrant, and a mispredicted branch per node costs more than the
    // polynomials.
    const float q = degrees * (1.0f / 90.0f);
    const long turns = static_cast<long>(q + std::copysign(0.5f, q));
    const float x = (degrees - static_cast<float>(turns) * 90.0f) * 0.017453292519943295f;  // |x| <= pi/4
    const float x2 = x * x;
    // Minimax polynomials for |x| <= pi/4 (the classic single-precision coefficients).
    const float sc[2] = {
        x + x * x2 * (-1.6666654611e-1f + x2 * (8.3321608736e-3f + x2 * -1.9515295891e-4f)),
        1.0f - 0.5f * x2 + x2 * x2 * (4.166664568298827e-2f + x2 * (-1.388731625493765e-3f + x2 * 2.443315711809948e-5f)),
    };
    // Quarter turn k: (sin, cos) = (s, c), (c, -s), (-s, -c), (-c, s).
    sine = sc[turns & 1] * (1.0f - 2.0f * static_cast<float>((turns >> 1) & 1));
    cosine = sc[(turns + 1) & 1] * (1.0f - 2.0f * static_cast<float>(((turns + 1) >> 1) & 1));
}

}  // namespace bb
