#include "app/FrameTimeHistogram.h"

#include <algorithm>
#include <cmath>

FrameTimeHistogram::FrameTimeHistogram() : buckets_(static_cast<size_t>(kTopMs / kBucketMs) + 1, 0) {}

void FrameTimeHistogram::add(double ms) {
    const double clamped = std::max(0.0, ms);
    const size_t bucket = std::min(buckets_.size() - 1, static_cast<size_t>(clamped / kBucketMs));
    ++buckets_[bucket];
    ++count_;
    worstMs_ = std::max(worstMs_, clamped);
}

void FrameTimeHistogram::clear() {
    std::fill(buckets_.begin(), buckets_.end(), 0);
    count_ = 0;
    worstMs_ = 0;
}

double FrameTimeHistogram::percentileMs(double fraction) const {
    if (count_ == 0) return 0;
    // The rank of the frame at `fraction`, counted from 1: the 99th percentile of 100 frames is
    // the 99th slowest from the fast end, so one stray frame in a hundred does not set it.
    const auto rank = static_cast<uint64_t>(std::ceil(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(count_)));
    uint64_t seen = 0;
    for (size_t i = 0; i < buckets_.size(); ++i) {
        seen += buckets_[i];
        if (seen < std::max<uint64_t>(rank, 1)) continue;
        // The last bucket holds every slower frame: only the worst is known of them.
        return i + 1 == buckets_.size() ? worstMs_ : std::min(worstMs_, static_cast<double>(i + 1) * kBucketMs);
    }
    return worstMs_;
}
