#include "app/FrameTimeHistogram.h"

#include <gtest/gtest.h>

// The 99th percentile of a soak is one slow frame in a hundred at most: the table is of frame
// lists whose answer is known, with the bucket width as tolerance.
TEST(FrameTimeHistogramTest, PercentilesOfKnownFrameLists) {
    struct Case {
        const char* what;
        int fastFrames;
        double fastMs;
        int slowFrames;
        double slowMs;
        double fraction;
        double expectedMs;
    };
    const Case cases[] = {
        {"one slow frame in a hundred leaves the p99 fast", 99, 1.0, 1, 30.0, 0.99, 1.0},
        {"two in a hundred set it", 98, 1.0, 2, 30.0, 0.99, 30.0},
        {"the whole list's top is the worst", 99, 1.0, 1, 30.0, 1.0, 30.0},
        {"a frame slower than the top bucket counts at its own time", 0, 0.0, 1, 500.0, 0.99, 500.0},
        {"the median of even frames", 50, 2.0, 50, 4.0, 0.5, 2.0},
    };
    for (const Case& c : cases) {
        FrameTimeHistogram histogram;
        for (int i = 0; i < c.fastFrames; ++i) histogram.add(c.fastMs);
        for (int i = 0; i < c.slowFrames; ++i) histogram.add(c.slowMs);
        EXPECT_NEAR(histogram.percentileMs(c.fraction), c.expectedMs, 1.01 * FrameTimeHistogram::kBucketMs) << c.what;
    }
}

TEST(FrameTimeHistogramTest, ClearForgetsEveryFrameAndTheWorst) {
    FrameTimeHistogram histogram;
    EXPECT_EQ(histogram.percentileMs(0.99), 0.0);
    histogram.add(40.0);
    histogram.clear();
    histogram.add(2.0);
    EXPECT_NEAR(histogram.worstMs(), 2.0, 1e-9);
    EXPECT_NEAR(histogram.percentileMs(0.99), 2.0, 1.01 * FrameTimeHistogram::kBucketMs);
    EXPECT_EQ(histogram.count(), 1u);
}
