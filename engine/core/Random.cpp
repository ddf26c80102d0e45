/*
 * Scales the shared lrand48 generator to a float fraction or an integer range.
 */
#include "engine/core/Random.h"

#include <cmath>
#include <cstdlib>

namespace bb {

float random01() {
    double value = static_cast<double>(lrand48()) / 2147483648.0;
    float result = static_cast<float>(value);
    // Values just below 1 would round up to 1.0f; keep the half-open range.
    return result < 1.0f ? result : std::nextafter(1.0f, 0.0f);
}

int randomInt(int low, int high) {
    if (high < low) {
        int swap = low;
        low = high;
        high = swap;
    }
    // Computed in 64 bits, since the full int range has 2^32 values. For randomInt(1, 6) the span
    // is 6, and a fraction of 0.5 gives offset 3, so 4.
    long long span = static_cast<long long>(high) - low + 1;
    long long offset = static_cast<long long>(static_cast<double>(lrand48()) / 2147483648.0 * static_cast<double>(span));
    if (offset >= span) offset = span - 1;
    return static_cast<int>(low + offset);
}

void seedRandom(long seed) { srand48(seed); }

}  // namespace bb
