/*
 * Checks a clock that normally follows system time but can be fixed to an epoch, optionally
 * advanced by a callback giving elapsed seconds. The last test seeds the random generator from it
 * to show that draws repeat.
 */
#include "engine/core/WallClock.h"

#include <gtest/gtest.h>

#include <ctime>

#include "engine/core/Random.h"

namespace {

class WallClockTest : public ::testing::Test {
protected:
    // The fixed time is global state, so it is released after each test, even a failed one.
    void TearDown() override { bb::releaseCurrentTime(); }
};

TEST_F(WallClockTest, UnfixedIsTheSystemTime) {
    const long before = static_cast<long>(std::time(nullptr));
    const long now = bb::currentTimeSeconds();
    EXPECT_GE(now, before);
    // Allows for the second ticking over between the two reads.
    EXPECT_LE(now, before + 2);
    EXPECT_FALSE(bb::isCurrentTimeFixed());
}

TEST_F(WallClockTest, FixedEpochRunsWithTheElapsedWholeSeconds) {
    double elapsed = 0.0;
    // Captured by reference, so each case moves the clock by assigning elapsed.
    bb::fixCurrentTime(1767225600, [&elapsed] { return elapsed; });
    EXPECT_TRUE(bb::isCurrentTimeFixed());
    // Fractions are cut off: 61.5 adds 61. Negative or absurdly large values add nothing.
    const struct {
        double elapsed;
        long expected;
    } cases[] = {
        {0.0, 1767225600},  {0.99, 1767225600}, {1.0, 1767225601},
        {61.5, 1767225661}, {-3.0, 1767225600},  // a clock gone backwards does not move the seed
        {1e300, 1767225600},                     // nor does one gone mad
    };
    for (const auto& c : cases) {
        elapsed = c.elapsed;
        EXPECT_EQ(bb::currentTimeSeconds(), c.expected) << c.elapsed;
    }
}

TEST_F(WallClockTest, FixedWithoutElapsedStandsStillAndReleaseGoesBack) {
    bb::fixCurrentTime(0);
    EXPECT_EQ(bb::currentTimeSeconds(), 0);
    bb::releaseCurrentTime();
    EXPECT_FALSE(bb::isCurrentTimeFixed());
    EXPECT_GT(bb::currentTimeSeconds(), 1700000000);
}

TEST_F(WallClockTest, TheSameFixedTimeGivesTheSameDraws) {
    bb::fixCurrentTime(1767225600);
    bb::seedRandom(bb::currentTimeSeconds());
    const float first[3] = {bb::random01(), bb::random01(), bb::random01()};
    // Seeding again with the unchanged time restarts the sequence.
    bb::seedRandom(bb::currentTimeSeconds());
    for (float value : first) EXPECT_EQ(bb::random01(), value);
}

}  // namespace
