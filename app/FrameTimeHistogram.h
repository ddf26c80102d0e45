#pragma once

#include <cstdint>
#include <vector>

// Frame times counted in fixed buckets, so that an hour of frames (216,000 at 60 Hz) costs the
// same few kilobytes as one minute: a soak compares resident memory at restarts, and a list of
// every frame would grow by itself.
//
// Buckets are kBucketMs wide up to kTopMs; a slower frame falls into the last one (the worst
// frame is kept exactly beside it).
class FrameTimeHistogram {
public:
    static constexpr double kBucketMs = 0.05;
    static constexpr double kTopMs = 200.0;

    FrameTimeHistogram();
    void add(double ms);
    void clear();
    double worstMs() const { return worstMs_; }
    // The time that `fraction` (0..1) of the frames took at most, to a bucket's width (its upper
    // edge, so never better than measured); 0 without frames.
    double percentileMs(double fraction) const;
    uint64_t count() const { return count_; }

private:
    std::vector<uint32_t> buckets_;
    uint64_t count_ = 0;
    double worstMs_ = 0;
};
