/*
 * Checks timers, per-frame updates and cross-thread work by stepping frames of 1/60 s by hand, so
 * elapsed time is exact and nothing waits on a real clock. A fixture node on stage owns the
 * timers, and callbacks count or log into locals captured by reference. Stepping the driver is
 * what makes a callback due, so the order is schedule, step, then compare. The last two tests also
 * reach the scheduler directly through the Director.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/runtime/Director.h"
#include "engine/scene/Node.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/testing/TestDriver.h"

using namespace bb;

namespace {
class SchedulerTest : public ::testing::Test {
protected:
    TestDriver driver;
    Node* node = nullptr;
    void SetUp() override {
        node = Node::create();
        driver.runNode(node);
    }
};

// Records how often update ran and the sum of its dt, so a test can tell skipped frames from
// frames delivered late with a larger dt.
class CountingNode : public Node {
public:
    static CountingNode* create() {
        auto* n = new CountingNode();
        n->init();
        n->autorelease();
        return n;
    }
    void update(float dt) override {
        ++updates;
        total += dt;
    }
    int updates = 0;
    float total = 0.0f;
};
}  // namespace

TEST_F(SchedulerTest, IntervalsFireOnTimeAndAChangedIntervalKeepsElapsedTime) {
    struct Case { float interval; int frames; int expectedRuns; };
    // Runs are elapsed time over interval: 3 frames are 0.05 s and give 1 run, 60 give 20, and 59
    // fall just short of 1 s. An interval of 0 means once per frame, so 10 frames give 10 runs.
    for (const Case& c : {Case{0.05f, 3, 1}, Case{0.05f, 60, 20}, Case{1.0f, 59, 0}, Case{1.0f, 60, 1},
                          Case{0.0f, 10, 10}}) {
        SCOPED_TRACE(std::to_string(c.interval) + " s over " + std::to_string(c.frames) + " frames");
        int runs = 0;
        node->schedule([&](float) { ++runs; }, c.interval, "tick");
        driver.stepFrames(c.frames);
        EXPECT_EQ(runs, c.expectedRuns);
        // The key is reused by the next case, which would otherwise inherit this timer's elapsed
        // time.
        node->unschedule("tick");
    }
    int runs = 0;
    node->schedule([&](float) { ++runs; }, 1.0f, "slow");
    driver.stepFrames(30);                                  // 0.5 s elapsed
    node->schedule([&](float) { ++runs; }, 0.75f, "slow");  // same key: new interval, time kept
    // 30 + 14 = 44 frames are 0.733 s, still under 0.75 s; the 45th reaches it. Had rescheduling
    // reset the clock, that frame would not fire.
    driver.stepFrames(14);
    EXPECT_EQ(runs, 0);
    driver.stepFrames(1);                                   // 0.75 s
    EXPECT_EQ(runs, 1);
}

TEST_F(SchedulerTest, OnceRepeatAndUnscheduleFromInsideACallback) {
    std::vector<std::string> log;
    node->scheduleOnce([&](float) { log.push_back("once"); }, 0.5f, "once");
    // The 2 counts repeats after the first run, hence three entries in the log.
    node->schedule([&](float) { log.push_back("thrice"); }, 0.1f, 2, 0.0f, "thrice");
    node->schedule([&](float) {
        log.push_back("self");
        node->unschedule("self");
    }, 0.0f, "self");
    driver.stepSeconds(1.0f);
    // "self" fires on the first frame and removes itself while running, "thrice" fires near 0.1,
    // 0.2 and 0.3 s, and "once" at 0.5 s.
    EXPECT_EQ(log, (std::vector<std::string>{"self", "thrice", "thrice", "thrice", "once"}));
    EXPECT_FALSE(node->isScheduled("once"));
    EXPECT_FALSE(node->isScheduled("thrice"));
}

TEST_F(SchedulerTest, UpdatesRunByPriorityAndPauseWithTheirNode) {
    std::vector<int> order;
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    int a = 0, b = 0, c = 0;
    // The ints serve as target keys through their addresses. Registration order 5, -1, 0 differs
    // from the expected order, so priority alone explains the result.
    scheduler->scheduleUpdate(&a, 5, false, [&](float) { order.push_back(5); });
    scheduler->scheduleUpdate(&b, -1, false, [&](float) { order.push_back(-1); });
    scheduler->scheduleUpdate(&c, 0, false, [&](float) { order.push_back(0); });
    driver.stepFrames(1);
    EXPECT_EQ(order, (std::vector<int>{-1, 0, 5}));
    scheduler->unscheduleAllForTarget(&a);
    scheduler->unscheduleAllForTarget(&b);
    scheduler->unscheduleAllForTarget(&c);

    CountingNode* counter = CountingNode::create();
    node->addChild(counter);
    counter->scheduleUpdate();
    int timerRuns = 0;
    counter->schedule([&](float) { ++timerRuns; }, 0.0f, "t");
    driver.stepFrames(10);
    counter->pause();
    driver.stepFrames(10);
    counter->resume();
    driver.stepFrames(10);
    // 10 frames before the pause plus 10 after the resume; the paused 10 are not made up later,
    // which the dt total confirms.
    EXPECT_EQ(counter->updates, 20);
    EXPECT_EQ(timerRuns, 20);
    EXPECT_NEAR(counter->total, 20.0f / 60.0f, 1e-5f);
    counter->unscheduleAllCallbacks();
    driver.stepFrames(5);
    EXPECT_EQ(counter->updates, 20);
    EXPECT_EQ(timerRuns, 20);
}

TEST_F(SchedulerTest, WorkFromOtherThreadsRunsOnceOnTheNextFrame) {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    std::atomic<int> queued{0};
    int ran = 0;
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i)
        workers.emplace_back([&] {
            for (int k = 0; k < 100; ++k) {
                // A plain int is enough for ran: the closures execute during stepFrames on the
                // test's thread, after the workers are joined.
                scheduler->runOnMainThread([&] { ++ran; });
                ++queued;
            }
        });
    for (auto& w : workers) w.join();
    EXPECT_EQ(ran, 0);
    driver.stepFrames(1);
    EXPECT_EQ(ran, 400);
    driver.stepFrames(1);
    EXPECT_EQ(ran, 400);
}
