#include "app/HeadlessRunner.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include "app/RunnerScript.h"
#include "engine/core/Backend.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpTransport.h"
#include "engine/runtime/StopRequest.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestDriver.h"
#include "tests/CallerMistakes.h"

// A game that makes a caller mistake while a script plays fails the script at that command,
// as it would fail a unit test; a clean run passes.
TEST(HeadlessRunner, ACallerMistakeDuringACommandFailsTheRunThere) {
    for (bool mistaken : {false, true}) {
        bb::TestDriver setup;   // the Director with a virtual clock and a frame-sized view
        bb::Scene* scene = setup.runScene(bb::Scene::create());
        bb::Node* child = bb::Node::create();
        scene->addChild(child);
        if (mistaken) scene->scheduleOnce([scene, child](float) { child->addChild(scene); }, 0.5f, "oops");

        RunnerScript script;
        std::string error;
        ASSERT_TRUE(RunnerScript::parse("wait 0.25\nwait 0.5\nwait 0.5\n", script, error)) << error;
        HeadlessRunner runner(bb::Director::getInstance(), nullptr);
        ExpectCallerMistakes expect(mistaken ? 1 : 0);
        EXPECT_EQ(runner.run(script, error), !mistaken);
        if (mistaken) {
            EXPECT_EQ(error.rfind("line 2 (wait 0.5): caller mistake: Node::addChild", 0), 0u) << error;
        }
    }
}

// Autoplay needs a mini-game; on any other screen the script fails at that line, saying so.
// expect-score without any score on screen or autoplay before fails the same way.
TEST(HeadlessRunner, AutoplayWithoutAMiniGameFailsNamingTheLine) {
    struct Case {
        const char* source;
        const char* start;   // the message begins so
    };
    for (const Case& c : {Case{"wait 0.1\nautoplay 5\n", "line 2 (autoplay 5): autoplay: no mini-game on screen"},
                          Case{"expect-score >= 1\n", "line 1 (expect-score >= 1): no score on screen"}}) {
        SCOPED_TRACE(c.source);
        bb::TestDriver setup;
        setup.runScene(bb::Scene::create());
        RunnerScript script;
        std::string error;
        ASSERT_TRUE(RunnerScript::parse(c.source, script, error)) << error;
        HeadlessRunner runner(bb::Director::getInstance(), nullptr);
        EXPECT_FALSE(runner.run(script, error));
        EXPECT_EQ(error.rfind(c.start, 0), 0u) << error;
    }
}

// A recorded touch is one event at exactly the recorded point, with no frame stepped.
TEST(HeadlessRunner, ATouchLineIsOneEventAtTheExactPoint) {
    bb::TestDriver setup;
    bb::Scene* scene = setup.runScene(bb::Scene::create());
    std::vector<std::pair<bb::TouchPhase, bb::Vec2>> heard;
    std::vector<uint64_t> frames;
    bb::Director::getInstance()->getEventDispatcher()->setTouchObserver(
        [&](bb::TouchPhase phase, int, const bb::Vec2& at) {
            heard.emplace_back(phase, at);
            frames.push_back(bb::Director::getInstance()->getTotalFrames());
        });
    (void)scene;
    RunnerScript script;
    std::string error;
    ASSERT_TRUE(RunnerScript::parse("touch began 10.123456789012345 20.5 0\ntouch ended 10.123456789012345 20.5 0\n",
                                    script, error)) << error;
    HeadlessRunner runner(bb::Director::getInstance(), nullptr);
    EXPECT_TRUE(runner.run(script, error)) << error;
    bb::Director::getInstance()->getEventDispatcher()->setTouchObserver(nullptr);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].first, bb::TouchPhase::Began);
    EXPECT_EQ(heard[1].first, bb::TouchPhase::Ended);
    const bb::Vec2 origin = bb::Director::getInstance()->getVisibleOrigin();
    EXPECT_EQ(heard[0].second.x, static_cast<float>(origin.x + 10.123456789012345));
    EXPECT_EQ(frames[0], frames[1]) << "both between the same two frames";
}

// `resize WxH` hands the frame size to the runner's resizer (the application object in a real
// run) and then steps the one frame that shows the new fit; a run without one fails there.
TEST(HeadlessRunner, ResizeGoesToTheResizerThenStepsOneFrame) {
    bb::TestDriver setup;
    setup.runScene(bb::Scene::create());
    RunnerScript script;
    std::string error;
    ASSERT_TRUE(RunnerScript::parse("wait 0.1\nresize 2400x1080\n", script, error)) << error;
    {
        HeadlessRunner runner(bb::Director::getInstance(), nullptr);
        std::vector<std::pair<int, int>> sizes;
        uint64_t frameAtResize = 0;
        runner.setResizer([&](int width, int height) {
            sizes.emplace_back(width, height);
            frameAtResize = bb::Director::getInstance()->getTotalFrames();
        });
        EXPECT_TRUE(runner.run(script, error)) << error;
        EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{2400, 1080}}));
        EXPECT_EQ(bb::Director::getInstance()->getTotalFrames(), frameAtResize + 1);
    }
    HeadlessRunner withoutResizer(bb::Director::getInstance(), nullptr);
    EXPECT_FALSE(withoutResizer.run(script, error));
    EXPECT_EQ(error.rfind("line 2 (resize 2400x1080): resize: this run has no view to resize", 0), 0u) << error;
}

namespace {

// A server that never answers: the transfer ends only when the client cancels it.
class SilentTransport : public bb::HttpTransport {
public:
    bb::HttpResult perform(const bb::HttpTransfer&, const std::atomic<bool>& cancel) override {
        while (!cancel) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        bb::HttpResult result;
        result.error = "cancelled";
        return result;
    }
};

}  // namespace

// A stop signal that comes during any long command ends the run at the next frame: an hour of
// autoplay, a drag or a wait for an answer that never comes.
TEST(HeadlessRunner, EveryLongCommandEndsAtTheFrameAfterAStopSignal) {
    SilentTransport silent;
    bb::ScopedBackend<bb::HttpTransport> useSilent(&silent);
    for (const char* source : {"autoplay 3600\n", "autoplay 3600 once\n", "drag 10 10 500 500 3600\n",
                               "wait-network 60\n", "wait 3600\n"}) {
        SCOPED_TRACE(source);
        bb::TestDriver setup;
        bb::Scene* scene = setup.runScene(bb::Scene::create());
        bb::Node* weapon = bb::Node::create();   // what autoplay takes for the battle
        weapon->setName("weapon_1");
        weapon->setContentSize(bb::Size(100, 100));
        scene->addChild(weapon);
        constexpr float kSignalAt = 0.5f;   // virtual seconds into the run
        scene->scheduleOnce([](float) { bb::StopRequest::request(SIGTERM); }, kSignalAt, "signal");
        bb::HttpRequest* request = bb::HttpRequest::create();
        request->setUrl("http://127.0.0.1:9/never");
        bb::HttpClient::getInstance()->send(request);

        RunnerScript script;
        std::string error;
        ASSERT_TRUE(RunnerScript::parse(source, script, error)) << error;
        HeadlessRunner runner(bb::Director::getInstance(), nullptr);
        const uint64_t before = bb::Director::getInstance()->getTotalFrames();
        EXPECT_FALSE(runner.run(script, error));
        const uint64_t frames = bb::Director::getInstance()->getTotalFrames() - before;
        bb::StopRequest::clear();
        bb::HttpClient::destroyInstance();   // cancels the request; its failure is delivered next frame
        setup.stepFrames(1);
        EXPECT_NE(error.find("stopped by signal 15"), std::string::npos) << error;
        EXPECT_LE(frames, static_cast<uint64_t>(kSignalAt * 60) + 3) << "frames stepped after the signal";
    }
}
