// Key-frame interpolation at sample frames.
#include "engine/layout/LayoutTrackSampler.h"

#include <gtest/gtest.h>

namespace {

bb::LayoutTrack track(bb::LayoutProperty p, std::vector<bb::LayoutKey> keys) {
    bb::LayoutTrack t;
    t.property = p;
    t.keys = std::move(keys);
    return t;
}

// The ease belongs to the key that opens a segment: a key's own ease shapes the way to the next
// key, so the ease of a track's last key plays no part in these tests.
bb::LayoutKey key(int frame, float a, float b = 0, bb::LayoutEase e = bb::LayoutEase::Linear, std::string name = "") {
    bb::LayoutKey k;
    k.frame = frame;
    k.a = a;
    k.b = b;
    k.ease = e;
    k.name = std::move(name);
    return k;
}

TEST(LayoutTrackSampler, InterpolatesBetweenKeysAndHoldsOutside) {
    using E = bb::LayoutEase;
    // Both values move with the same progress. At frame 12.5 it is (12.5 - 10) / (20 - 10) = 0.25,
    // which gives x = 0 + 100 * 0.25 = 25 and y = 100 - 100 * 0.25 = 75.
    const bb::LayoutTrack pos = track(bb::LayoutProperty::Position,
                                      {key(10, 0, 100), key(20, 100, 0, E::SineIn), key(40, 300, 0)});
    struct Case { float frame; float x, y; };
    const Case cases[] = {
        {0, 0, 100},       // before the first key: the first key holds
        {10, 0, 100},
        {12.5f, 25, 75},   // linear, at a fractional frame
        {15, 50, 50},
        {20, 100, 0},
        {30, 100 + 200 * (1 - 0.70710678f), 0},  // sineIn halfway: 1 - cos(45°)
        {40, 300, 0},
        {1000, 300, 0},    // after the last key: the last key holds
    };
    for (const Case& c : cases) {
        bb::LayoutSample s = bb::LayoutTrackSampler::sample(pos, c.frame);
        EXPECT_NEAR(s.a, c.x, 1e-3) << "frame " << c.frame;
        EXPECT_NEAR(s.b, c.y, 1e-3) << "frame " << c.frame;
    }
}

TEST(LayoutTrackSampler, EasesStartAndEndOnTheirKeys) {
    using E = bb::LayoutEase;
    // Running up to Count brings a newly added ease under the same end-point rule, so that no
    // curve jumps where two segments meet.
    for (int e = 0; e < int(E::Count); ++e) {
        EXPECT_NEAR(bb::LayoutTrackSampler::ease(E(e), 0), 0, 1e-6) << e;
        EXPECT_NEAR(bb::LayoutTrackSampler::ease(E(e), 1), 1, 1e-6) << e;
    }
    // The shapes that matter for the home scene: back overshoots, sine in/out is symmetric.
    EXPECT_GT(bb::LayoutTrackSampler::ease(E::BackOut, 0.7f), 1.0f);
    EXPECT_LT(bb::LayoutTrackSampler::ease(E::BackIn, 0.3f), 0.0f);
    EXPECT_NEAR(bb::LayoutTrackSampler::ease(E::SineInOut, 0.5f), 0.5f, 1e-6);
    // 1 - (1 - 0.5)^3 = 0.875.
    EXPECT_NEAR(bb::LayoutTrackSampler::ease(E::CubicOut, 0.5f), 0.875f, 1e-6);
    // Constant stays at the start value right up to the next key, yet must still give 1 at
    // progress 1, as the loop above demands.
    EXPECT_EQ(bb::LayoutTrackSampler::ease(E::Constant, 0.99f), 0.0f);
}

TEST(LayoutTrackSampler, ColorBlendsPerChannelWhileVisibilityAndFramesHold) {
    // The three channels travel packed in the single value a, so they have to be unpacked before
    // blending. Halfway, red is (255 + 55) / 2 = 155 and green (0 + 200) / 2 = 100.
    const bb::LayoutTrack color = track(bb::LayoutProperty::Color,
                                        {key(0, bb::packLayoutRgb({255, 0, 100})), key(10, bb::packLayoutRgb({55, 200, 100}))});
    EXPECT_EQ(bb::unpackLayoutRgb(bb::LayoutTrackSampler::sample(color, 5).a), (bb::LayoutRgb{155, 100, 100}));

    // These keys are Linear by default, but the property overrides the ease: the value is still 1
    // at frame 9.9 and switches at 10.
    const bb::LayoutTrack visible = track(bb::LayoutProperty::Visible, {key(0, 1), key(10, 0)});
    EXPECT_EQ(bb::LayoutTrackSampler::sample(visible, 9.9f).a, 1);
    EXPECT_EQ(bb::LayoutTrackSampler::sample(visible, 10).a, 0);

    const bb::LayoutTrack frames = track(bb::LayoutProperty::Frame, {key(0, 0, 0, bb::LayoutEase::Linear, "a.png"),
                                                                     key(6, 0, 0, bb::LayoutEase::Linear, "b.png")});
    EXPECT_EQ(*bb::LayoutTrackSampler::sample(frames, 5.5f).name, "a.png");
    EXPECT_EQ(*bb::LayoutTrackSampler::sample(frames, 6).name, "b.png");
}

}  // namespace
