// Timelines on plain node trees: sampled values while playing, the last-frame callback,
// looping, and plays started from the callback.
#include "engine/core/AutoreleasePool.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/LayoutSourceParser.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

// 60 frames a second: "move" is frames 0-10, "pulse" 10-40, "still" a single frame.
const char* kSource = R"(<layout size="100,100">
  <node name="menu">
    <node name="button" position="0,0"/>
  </node>
  <timeline>
    <animation name="move" from="0" to="10"/>
    <animation name="pulse" from="10" to="40"/>
    <animation name="still" from="40" to="40"/>
    <track target="menu/button" property="position">
      <key frame="0" value="0,0"/>
      <key frame="10" value="100,50"/>
    </track>
    <track target="menu/button" property="scale">
      <key frame="10" value="1" ease="sineInOut"/>
      <key frame="25" value="2" ease="sineInOut"/>
      <key frame="40" value="1"/>
    </track>
    <track target="menu" property="opacity">
      <key frame="0" value="0"/>
      <key frame="10" value="255"/>
    </track>
    <track target="menu" property="visible">
      <key frame="0" value="false"/>
      <key frame="1" value="true"/>
    </track>
  </timeline>
</layout>)";

constexpr float kFrame = 1.0f / 60;

class TimelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto doc = std::make_shared<bb::LayoutDocument>();
        std::string error;
        ASSERT_TRUE(bb::LayoutSourceParser::parse(kSource, *doc, error)) << error;
        root = bb::LayoutLoader::createNodeFromDocument(*doc);
        ASSERT_NE(root, nullptr);
        root->retain();
        timeline = bb::Timeline::create(doc);
        ASSERT_NE(timeline, nullptr);
        timeline->retain();
        timeline->startWithTarget(root);
        button = root->getChildByName("menu")->getChildByName("button");
    }
    void TearDown() override {
        if (timeline) timeline->release();
        if (root) root->release();
        bb::AutoreleasePool::getInstance()->clear();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) timeline->step(kFrame);
    }

    bb::Node* root = nullptr;
    bb::Node* button = nullptr;
    bb::Timeline* timeline = nullptr;
};

TEST_F(TimelineTest, KeyFramesAreInterpolatedAtSampleFrames) {
    timeline->play("move", false);
    struct Case { int frame; float x, y; uint8_t opacity; bool visible; };
    const Case cases[] = {
        {0, 0, 0, 0, false}, {1, 10, 5, 26, true}, {5, 50, 25, 128, true}, {10, 100, 50, 255, true},
    };
    int at = 0;
    for (const Case& c : cases) {
        frames(c.frame - at);
        at = c.frame;
        EXPECT_NEAR(button->getPositionX(), c.x, 1e-3) << "frame " << c.frame;
        EXPECT_NEAR(button->getPositionY(), c.y, 1e-3) << "frame " << c.frame;
        EXPECT_EQ(button->getParent()->getOpacity(), c.opacity) << "frame " << c.frame;
        EXPECT_EQ(button->getParent()->isVisible(), c.visible) << "frame " << c.frame;
    }
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 10);

    timeline->play("pulse", false);   // eased: halfway to the top at a quarter of the way
    frames(15);
    EXPECT_NEAR(button->getScaleX(), 2.0f, 1e-3);
    timeline->gotoFrameAndPause(17);   // sineInOut at 7/15: (1 - cos(0.4667 pi)) / 2 = 0.4477
    EXPECT_NEAR(button->getScaleY(), 1.4477f, 0.002f);
    EXPECT_FALSE(timeline->isPlaying());
}

TEST_F(TimelineTest, LastFrameCallbackFiresAtTheEndOfEachPlayAndCanBeReplaced) {
    int first = 0, second = 0;
    timeline->setLastFrameCallback([&] { ++first; });
    timeline->play("move", false);
    frames(9);
    EXPECT_EQ(first, 0);
    EXPECT_TRUE(timeline->isPlaying());
    frames(1);
    EXPECT_EQ(first, 1);
    frames(30);   // a finished play stays quiet
    EXPECT_EQ(first, 1);

    timeline->setLastFrameCallback([&] { ++second; });
    timeline->play("move", false);
    frames(10);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    // A play restarted half-way begins again at its first frame.
    timeline->play("move", false);
    frames(5);
    timeline->play("move", false);
    EXPECT_EQ(timeline->getCurrentFrame(), 0);
    frames(9);
    EXPECT_EQ(second, 1);
    frames(1);
    EXPECT_EQ(second, 2);
}

TEST_F(TimelineTest, LoopingAnimationLoopsAndCallsBackEachLoop) {
    int loops = 0;
    timeline->setLastFrameCallback([&] { ++loops; });
    timeline->play("pulse", true);
    frames(30 * 3 + 15);   // three and a half loops of 30 frames
    EXPECT_EQ(loops, 3);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 25);
    EXPECT_NEAR(button->getScaleX(), 2.0f, 1e-3);

    // One long frame crosses the end once: one callback, the rest carries into the loop.
    timeline->play("pulse", true);
    timeline->step(40 * kFrame);
    EXPECT_EQ(loops, 4);
    EXPECT_EQ(timeline->getCurrentFrame(), 20);
}

TEST_F(TimelineTest, CallbackMayStartTheNextAnimation) {
    // entering -> looping, as the home scene does it.
    bool looping = false;
    timeline->setLastFrameCallback([&] {
        looping = true;
        timeline->setLastFrameCallback(nullptr);
        timeline->play("pulse", true);
    });
    timeline->play("move", false);
    frames(10);
    EXPECT_TRUE(looping);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 10);
    frames(15);
    EXPECT_EQ(timeline->getCurrentFrame(), 25);

    int stills = 0;
    timeline->setLastFrameCallback([&] { ++stills; });
    timeline->play("still", false);   // a one-frame animation ends on the next frame
    EXPECT_EQ(stills, 0);
    frames(1);
    EXPECT_EQ(stills, 1);
    EXPECT_FALSE(timeline->isPlaying());
}

TEST_F(TimelineTest, AnimationsAreKnownByName) {
    EXPECT_TRUE(timeline->hasAnimation("pulse"));
    EXPECT_FALSE(timeline->hasAnimation("dance"));
    EXPECT_FLOAT_EQ(timeline->getDuration("pulse"), 0.5f);
    EXPECT_FLOAT_EQ(timeline->getDuration("dance"), 0.0f);
    timeline->play("move", false);
    timeline->play("dance", true);   // unknown: the current play goes on
    frames(10);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_NEAR(button->getPositionX(), 100, 1e-3);
}

// Frames near the int limit (a file may hold any frame up to it) convert without overflow.
TEST_F(TimelineTest, FramesNearTheIntLimitConvertExactly) {
    for (int frame : {0, 16777217, 2147483000, std::numeric_limits<int>::max()}) {
        timeline->gotoFrameAndPause(frame);
        EXPECT_EQ(timeline->getCurrentFrame(), frame);
    }
}

}  // namespace
