#include "engine/core/WallClock.h"

#include <cmath>
#include <ctime>
#include <utility>

namespace bb {

namespace {

struct FixedTime {
    bool fixed = false;
    long epoch = 0;
    std::function<double()> elapsed;
};

FixedTime& fixedTime() {
    static FixedTime state;
    return state;
}

}  // namespace

long currentTimeSeconds() {
    const FixedTime& state = fixedTime();
    if (!state.fixed) return static_cast<long>(std::time(nullptr));
    if (!state.elapsed) return state.epoch;
    const double seconds = state.elapsed();
    // A clock that reports nonsense must not move the seed backwards or off the scale.
    if (!(seconds > 0.0) || seconds > 1e12) return state.epoch;
    return state.epoch + static_cast<long>(std::floor(seconds));
}

void fixCurrentTime(long epoch, std::function<double()> elapsed) {
    FixedTime& state = fixedTime();
    state.fixed = true;
    state.epoch = epoch;
    state.elapsed = std::move(elapsed);
}

void releaseCurrentTime() {
    FixedTime& state = fixedTime();
    state.fixed = false;
    state.epoch = 0;
    state.elapsed = nullptr;
}

bool isCurrentTimeFixed() { return fixedTime().fixed; }

}  // namespace bb
