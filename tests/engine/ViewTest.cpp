/*
 * Checks how a view fits a design size to a frame and converts between pixels and world points. A
 * NullView stands in for a window, so just the arithmetic is exercised. Design size and policy
 * must be set before visible size, scale or conversions are read.
 */
#include <gtest/gtest.h>

#include "engine/video/View.h"

using namespace bb;

// Fitting the 1024 x 768 design to the frame, as the app does at start-up.
TEST(View, ScreenFittingCases) {
    // The policy turns on whether the frame is wider than tall: 768 x 768 keeps the width, while
    // 1025 x 1024, one pixel wider, already keeps the height. The kept side equals the design's
    // and the other follows the frame's shape, rounded up to a whole unit.
    struct Case { float w, h; ResolutionPolicy policy; float visibleW, visibleH; };
    const Case cases[] = {
        {768, 768, ResolutionPolicy::FixedWidth, 1024, 1024},      // square: fixed width
        {1025, 1024, ResolutionPolicy::FixedHeight, 769, 768},     // 768*1025/1024 = 768.75 -> 769
        {1920, 1080, ResolutionPolicy::FixedHeight, 1366, 768},    // 16:9: 1365.33 rounded up
        {1280, 720, ResolutionPolicy::FixedHeight, 1366, 768},
        {1080, 1920, ResolutionPolicy::FixedWidth, 1024, 1821},    // 9:16: 1820.44 rounded up
        {1024, 768, ResolutionPolicy::FixedHeight, 1024, 768},     // 4:3 at any size
        {800, 600, ResolutionPolicy::FixedHeight, 1024, 768},
        {2048, 1536, ResolutionPolicy::FixedHeight, 1024, 768},
        {1440, 1080, ResolutionPolicy::FixedHeight, 1024, 768},
        {1400, 1050, ResolutionPolicy::FixedHeight, 1024, 768},
        {640, 480, ResolutionPolicy::FixedHeight, 1024, 768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        NullView view(c.w, c.h);
        ResolutionPolicy policy = View::policyForFrame(view.getFrameSize());
        EXPECT_EQ(policy, c.policy);
        view.setDesignResolutionSize(1024, 768, policy);
        EXPECT_EQ(view.getVisibleSize(), Size(c.visibleW, c.visibleH));
        EXPECT_EQ(view.getVisibleOrigin(), Vec2::ZERO);
    }
}

TEST(View, PixelsMapToWorldWithYUp) {
    NullView view(2048, 1536);
    view.setDesignResolutionSize(1024, 768, ResolutionPolicy::FixedHeight);
    EXPECT_EQ(view.getScaleX(), 2.0f);
    EXPECT_EQ(view.pixelToWorld({0, 0}), Vec2(0, 768));      // top-left pixel
    EXPECT_EQ(view.pixelToWorld({2048, 1536}), Vec2(1024, 0));
    // At scale 2, x is 512 * 2 = 1024 and y is (768 - 384) * 2 = 768, as pixels count downwards
    // from the top.
    EXPECT_EQ(view.worldToPixel({512, 384}), Vec2(1024, 768));
}
