/*
 * Checks how actions change a node over time. Curves are sampled directly as plain functions; the
 * fixture's tests start actions on nodes, step the driver by a number of frames, then compare
 * position, scale, visibility or the count of running actions. Frame counts assume 1/60 s per
 * frame, so a duration in seconds times 60 gives the frame in which an action must end. Values on
 * the way are compared with a tolerance, while several end values are compared exactly, because an
 * action has to land on its target whatever rounding gathered before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"
#include "engine/testing/TestDriver.h"

using namespace bb;

namespace {
// Googletest builds a new fixture for each test, so driver, node and any actions still running do
// not carry over to the next one.
class ActionsTest : public ::testing::Test {
protected:
    TestDriver driver;
    Node* node = nullptr;
    // The node is handed to the driver before the test body starts, so actions run on it, or on
    // children added to it, advance with the driver's frames.
    void SetUp() override {
        node = Node::create();
        driver.runNode(node);
    }
};
}  // namespace

TEST(Easing, ValuesAtSampleTimes) {
    using namespace easing;
    struct Case { const char* name; float (*curve)(float); float t, expected; };
    // The Out curves mirror the In curves: out(t) = 1 - in(1 - t). So backOut at 0.8 is 1 minus
    // backIn at 0.2, which is 1 + 0.0464506. The back rows lie outside 0..1 on purpose, and a
    // clamped curve would fail them.
    const Case cases[] = {
        {"sineIn", sineIn, 0.5f, 0.29289322f},     {"sineOut", sineOut, 0.5f, 0.70710678f},
        {"sineInOut", sineInOut, 0.25f, 0.14644661f}, {"sineInOut", sineInOut, 0.5f, 0.5f},
        {"backIn", backIn, 0.5f, -0.0876975f},     {"backIn", backIn, 0.2f, -0.0464506f},
        {"backOut", backOut, 0.5f, 1.0876975f},    {"backOut", backOut, 0.8f, 1.0464506f},
        {"backInOut", backInOut, 0.25f, -0.0996818f}, {"backInOut", backInOut, 0.5f, 0.5f},
        {"backInOut", backInOut, 0.75f, 1.0996818f},
        {"cubicIn", cubicIn, 0.5f, 0.125f},        {"cubicOut", cubicOut, 0.5f, 0.875f},
        {"cubicInOut", cubicInOut, 0.25f, 0.0625f}, {"cubicInOut", cubicInOut, 0.75f, 0.9375f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.t));
        EXPECT_NEAR(c.curve(c.t), c.expected, 1e-5f);
        // The ends have a tighter tolerance than the samples: a curve that misses 0 or 1 would
        // make an eased action start with a jump or stop beside its target.
        EXPECT_NEAR(c.curve(0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(c.curve(1.0f), 1.0f, 1e-6f);
    }
}

TEST_F(ActionsTest, SequenceAndSpawnEndExactlyAtTheirDurations) {
    // Made when needed: actions not yet run are freed with the frame's pool.
    struct Case { const char* name; std::function<FiniteTimeAction*()> make; int frames; };
    // The frame count is the total duration times 60; for the repeat that is 5 rounds of 0.1 s, or
    // 0.5 s, which makes 30 frames.
    const Case cases[] = {
        // 0.25 + 0.5 + 0.25 s at 1/60 s frames
        {"sequence", [] { return Sequence::create(MoveBy::create(0.25f, {10, 0}), DelayTime::create(0.5f),
                                                  MoveBy::create(0.25f, {0, 10})); }, 60},
        // the longest of 0.5 and 1.0 s
        {"spawn", [] { return Spawn::create(MoveBy::create(0.5f, {10, 0}), ScaleTo::create(1.0f, 2.0f)); }, 60},
        {"repeat", [] { return Repeat::create(MoveBy::create(0.1f, {1, 0}), 5); }, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* target = Node::create();
        node->addChild(target);
        Action* action = target->runAction(c.make());
        // Stops one frame short, to catch an action that ends early; the single step after it
        // catches one that ends late. The action pointer is read only in between, since this test
        // holds no reference that would keep a finished action alive.
        driver.stepFrames(c.frames - 1);
        EXPECT_EQ(target->getNumberOfRunningActions(), 1u);
        EXPECT_FALSE(action->isDone());
        driver.stepFrames(1);
        EXPECT_EQ(target->getNumberOfRunningActions(), 0u);
    }
    // The children are in the order of the cases, so the indices 0, 1 and 2 mean sequence, spawn
    // and repeat. A case inserted or moved above must be followed here.
    Node* moved = node->getChildren().at(0);
    EXPECT_EQ(moved->getPosition(), Vec2(10, 10));   // exact end values
    EXPECT_EQ(node->getChildren().at(1)->getScale(), 2.0f);
    // Five moves of 1 unit are added up, so the sum gets a small tolerance instead of an exact
    // comparison.
    EXPECT_NEAR(node->getChildren().at(2)->getPositionX(), 5.0f, 1e-4f);
}

// An ease may carry a group's progress past 1 (back-out) or below 0 (back-in). The group must
// hand those values to its children and end only when its own second is up, so the callback at
// its end fires once, in the last frame, and the node follows the curve all the way.
TEST_F(ActionsTest, EasedGroupsPassOvershootToTheirChildrenAndEndOnTheirOwnTime) {
    using Make = std::function<ActionInterval*(ActionInterval* (*)(ActionInterval*), std::function<void()>)>;
    struct Case { const char* name; float (*curve)(float); ActionInterval* (*ease)(ActionInterval*); Make make; };
    // The lambdas capture nothing and name their return type, so that they convert to the plain
    // function pointer in Case.
    auto backOut = [](ActionInterval* a) -> ActionInterval* { return EaseBackOut::create(a); };
    auto backIn = [](ActionInterval* a) -> ActionInterval* { return EaseBackIn::create(a); };
    // The callback waits behind a delay as long as the move, so both branches end in the same
    // frame and an early end of either the group or its inner sequence would show.
    const Make spawn = [](auto ease, std::function<void()> done) {
        return ease(Spawn::create(MoveBy::create(1.0f, {100, 0}),
                                  Sequence::create(DelayTime::create(1.0f), CallFunc::create(done))));
    };
    const Make sequence = [](auto ease, std::function<void()> done) {
        return ease(Sequence::create(MoveBy::create(1.0f, {100, 0}), CallFunc::create(done)));
    };
    // Two rounds of 50 units in 0.5 s give the same 100 units in 1 s as the other groups, so one
    // expected curve serves all the cases. The callback follows the repeat, not each round, and
    // must therefore fire once.
    const Make repeat = [](auto ease, std::function<void()> done) {
        return ease(Sequence::create(Repeat::create(MoveBy::create(0.5f, {50, 0}), 2), CallFunc::create(done)));
    };
    const Case cases[] = {
        {"back-out spawn", easing::backOut, backOut, spawn},
        {"back-in spawn", easing::backIn, backIn, spawn},
        {"back-out sequence", easing::backOut, backOut, sequence},
        {"back-in sequence", easing::backIn, backIn, sequence},
        {"back-out repeat", easing::backOut, backOut, repeat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* target = Node::create();
        node->addChild(target);
        int ended = 0;
        target->runAction(c.make(c.ease, [&] { ++ended; }));
        float furthest = 0.0f;
        for (int frame = 1; frame <= 60; ++frame) {
            driver.stepFrames(1);
            SCOPED_TRACE(testing::Message() << "frame " << frame);
            // Without easing the node would be at 100 * frame / 60. With back-out, frame 30 gives
            // 100 * 1.0877, so x is about 108.77, already past the target.
            EXPECT_NEAR(target->getPositionX(), 100.0f * c.curve(static_cast<float>(frame) / 60.0f), 1e-3f);
            // Measured from the middle of the path: a position within [0, 100] is at most 50 away.
            // Back-out at 108.77 gives 58.77, and a dip below 0 counts in the same way.
            furthest = std::max(furthest, std::abs(target->getPositionX() - 50.0f));
            EXPECT_EQ(ended, frame == 60 ? 1 : 0);
            EXPECT_EQ(target->getNumberOfRunningActions(), frame == 60 ? 0u : 1u);
        }
        EXPECT_GT(furthest, 55.0f);   // the curve really left [0, 100]
        EXPECT_EQ(target->getPositionX(), 100.0f);
        target->removeFromParent();
    }
}

TEST_F(ActionsTest, InstantsRunInOrderAndRemoveSelfLetsTheRestRun) {
    std::vector<std::string> calls;
    Node* child = Node::create();
    node->addChild(child);
    // Instants take no time, so the callbacks run in the frame in which the sequence reaches them.
    // This form of create takes a list that ends with nullptr.
    child->runAction(Sequence::create(
        CallFunc::create([&] { calls.push_back("first"); }),
        ScaleTo::create(0.1f, 2.0f),
        CallFuncN::create([&](Node* n) { calls.push_back(n == child ? "with node" : "wrong node"); }),
        RemoveSelf::create(),
        CallFunc::create([&] { calls.push_back("after removal"); }), nullptr));
    driver.stepFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    // The scale needs 6 frames and one has passed, so this reaches frame 7, one more than needed.
    // The remaining instants must all have run by then, though the node has left its parent; child
    // is not used after this.
    driver.stepFrames(6);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "with node", "after removal"}));
    EXPECT_EQ(node->getChildrenCount(), 0u);
}

TEST_F(ActionsTest, RepeatForeverCarriesLeftoverTimeAndBlinkRestoresVisibility) {
    int rounds = 0;
    // A round is 6 frames, so 60 frames must give exactly 10. If a round threw away the time left
    // over from the one before, rounding could push later rounds into an extra frame and the count
    // would fall behind.
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++rounds; }))));
    driver.stepSeconds(1.0f);
    EXPECT_EQ(rounds, 10);   // no drift over ten rounds

    Node* blinker = Node::create();
    node->addChild(blinker);
    blinker->runAction(Blink::create(1.0f, 2));   // hidden, shown, hidden, shown per quarter
    std::vector<bool> seen;
    for (int quarter = 0; quarter < 4; ++quarter) {
        // A quarter is 15 frames and is split 7 + 8, so the samples fall in frames 7, 22, 37 and
        // 52, well away from the switches at 15, 30 and 45.
        driver.stepFrames(7);   // inside the quarter
        seen.push_back(blinker->isVisible());
        driver.stepFrames(8);
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
    EXPECT_TRUE(blinker->isVisible());
}

TEST_F(ActionsTest, PausedNodeResumesWhereItStopped) {
    node->setPosition(0, 0);
    // The speed is 1 unit per frame, so x equals the number of frames that counted. The 100 paused
    // frames must add nothing, neither during the pause nor as a jump after resume.
    node->runAction(MoveTo::create(1.0f, {60, 0}));
    driver.stepFrames(30);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f);
    node->pause();
    driver.stepFrames(100);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f);
    node->resume();
    driver.stepFrames(15);
    EXPECT_NEAR(node->getPositionX(), 45.0f, 1e-3f);
    driver.stepFrames(15);
    EXPECT_EQ(node->getPositionX(), 60.0f);
}

TEST_F(ActionsTest, EasesComposeAndReverse) {
    node->setPosition(0, 0);
    // The outer ease is applied to the time first and its result goes into the inner one:
    // sineOut(0.5) is 0.7071 and backIn of that is about 0.104, so x is about 10.4. The opposite
    // order would give about -13.7.
    auto* doubleEased = EaseSineOut::create(EaseBackIn::create(MoveBy::create(1.0f, {100, 0})));
    node->runAction(doubleEased);
    driver.stepFrames(30);
    EXPECT_NEAR(node->getPositionX(), 100.0f * easing::backIn(easing::sineOut(0.5f)), 1e-3f);
    driver.stepFrames(30);
    EXPECT_EQ(node->getPositionX(), 100.0f);

    // The reverse of a relative move goes the other way by the same amount, so the node travels
    // from 100 to 90.
    auto* reversed = EaseSineIn::create(MoveBy::create(1.0f, {10, 0}))->reverse();
    ASSERT_NE(reversed, nullptr);
    node->runAction(reversed);
    driver.stepFrames(60);
    EXPECT_NEAR(node->getPositionX(), 90.0f, 1e-4f);
    // A MoveTo knows only its target, not where it started from, so it has no reverse and callers
    // must expect null.
    EXPECT_EQ(MoveTo::create(1.0f, {0, 0})->reverse(), nullptr);
}

TEST_F(ActionsTest, TagsStopAndMovesAddUp) {
    node->setPosition(0, 0);
    // Both moves run on the same node at once. Each must add its own share per frame rather than
    // set an absolute position, or the later one would wipe out the other: halfway they give (30,
    // 30).
    Action* a = node->runAction(MoveBy::create(1.0f, {60, 0}));
    Action* b = MoveBy::create(1.0f, {0, 60});
    b->setTag(7);
    node->runAction(b);
    driver.stepFrames(30);
    EXPECT_TRUE(node->getPosition().fuzzyEquals({30, 30}, 1e-3f));
    EXPECT_EQ(node->getActionByTag(7), b);
    node->stopActionByTag(7);
    node->stopAction(a);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Long enough for both moves to have finished at (60, 60) had either stop failed to take
    // effect.
    driver.stepFrames(30);
    EXPECT_TRUE(node->getPosition().fuzzyEquals({30, 30}, 1e-3f));
}

TEST_F(ActionsTest, ActionsOnADetachedNodeWaitAndNodesMayRemoveThemselves) {
    Node* loose = Node::create();
    loose->retain();   // nothing else owns it until it is added
    loose->runAction(ScaleTo::create(0.1f, 3.0f));   // no parent: not running yet
    // More than the 6 frames the scale needs, so an action that ran without a parent would already
    // show 3.
    driver.stepFrames(10);
    EXPECT_EQ(loose->getScale(), 1.0f);
    node->addChild(loose);
    // Released only after addChild, when the parent holds its own reference; the other order could
    // free the node before it is added.
    loose->release();
    driver.stepFrames(6);
    EXPECT_EQ(loose->getScale(), 3.0f);

    Node* doomed = Node::create();
    node->addChild(doomed);
    // The removal happens in the first frame, while the move still has nearly a second to run, so
    // the group loses its node in the middle of its work.
    doomed->runAction(Spawn::create(CallFuncN::create([](Node* n) { n->removeFromParent(); }),
                                    MoveBy::create(1.0f, {5, 5})));
    driver.stepFrames(3);   // freed inside its own action: no crash
    // The one child left is loose. The doomed pointer must not be used any more.
    EXPECT_EQ(node->getChildrenCount(), 1u);
}
