#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <functional>

#include "engine/core/Log.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestDriver.h"

using namespace bb;

namespace {

class TestDriverTest : public ::testing::Test {
protected:
    TestDriver driver;
    Scene* scene = nullptr;

    void SetUp() override { scene = driver.runScene(Scene::create()); }

    Node* named(Node* parent, const std::string& name, int z = 0) {
        Node* n = Node::create();
        n->setName(name);
        n->setContentSize(Size(100, 100));
        parent->addChild(n, z);
        return n;
    }
};

// The tests, the game fixture and the runner all find through this one rule: topmost in the
// drawing order first, shown nodes only unless hidden ones are asked for.
TEST_F(TestDriverTest, FindsTheTopmostShownNodeOfThatName) {
    Node* first = named(scene, "twin", 0);
    Node* later = named(scene, "twin", 0);         // same z, added later: drawn on top
    Node* raised = named(first, "deep", 3);
    Node* below = named(later, "deep", -1);        // negative z: drawn before `later` itself
    EXPECT_EQ(driver.findNode("twin"), later);
    EXPECT_EQ(driver.findNode("deep"), below);     // `later` and all it holds are above `first`

    later->setVisible(false);
    EXPECT_EQ(driver.findNode("twin"), first);
    EXPECT_EQ(driver.findNode("deep"), raised);    // a hidden parent hides its children
    EXPECT_EQ(driver.findNode("twin", TestDriver::Hidden::Included), later);
    EXPECT_EQ(driver.findNode("deep", TestDriver::Hidden::Included), below);

    first->setVisible(false);
    EXPECT_EQ(driver.findNode("twin"), nullptr);
    EXPECT_EQ(driver.findNode("nobody", TestDriver::Hidden::Included), nullptr);
    std::vector<std::string> logged;
    setLogSink([&](const std::string& line) { logged.push_back(line); });
    EXPECT_FALSE(driver.tapNode("twin"));
    EXPECT_FALSE(driver.tapNode(first));
    EXPECT_FALSE(driver.tapNode(static_cast<const Node*>(nullptr)));
    setLogSink(nullptr);
    EXPECT_EQ(logged.size(), 3u);   // each refusal says why, once
}

// What each gesture's listener hears, with the frame count at which it heard it.
TEST_F(TestDriverTest, GesturesStepFramesBetweenTheirEventsAndNoneAfter) {
    Node* pad = named(scene, "pad");
    std::vector<std::string> heard;
    int frames = 0;
    scene->schedule([&](float) { ++frames; }, 0.0f, "count");
    TouchListener* listener = TouchListener::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        heard.push_back("began@" + std::to_string(frames));
        return true;
    };
    listener->onTouchMoved = [&](Touch*, Event*) { heard.push_back("moved@" + std::to_string(frames)); };
    listener->onTouchEnded = [&](Touch*, Event*) { heard.push_back("ended@" + std::to_string(frames)); };
    pad->getEventDispatcher()->addListenerWithSceneGraphPriority(listener, pad);
    driver.stepFrames(1);

    struct Case {
        const char* gesture;
        std::function<void()> run;
        std::vector<std::string> expected;   // frame numbers relative to the start
        int framesStepped;
    } cases[] = {
        {"tap", [&] { driver.tap({50, 50}); }, {"began@0", "ended@1"}, 1},
        {"held tap", [&] { driver.tap({50, 50}, 3); }, {"began@0", "ended@3"}, 3},
        {"quick tap", [&] { driver.tap({50, 50}, 0); }, {"began@0", "ended@0"}, 0},
        {"drag", [&] { driver.drag({10, 10}, {90, 90}, 2); }, {"began@0", "moved@1", "moved@2", "ended@3"}, 3},
        {"tap by name", [&] { driver.tapNode("pad"); }, {"began@0", "ended@1"}, 1},
    };
    for (const Case& c : cases) {
        heard.clear();
        const int start = frames;
        c.run();
        for (std::string& h : heard) {
            const size_t at = h.find('@');
            h = h.substr(0, at + 1) + std::to_string(std::stoi(h.substr(at + 1)) - start);
        }
        EXPECT_EQ(heard, c.expected) << c.gesture;
        EXPECT_EQ(frames - start, c.framesStepped) << c.gesture;
    }
}

// The runner drives the Director it was given, with the view and clock the app set up.
TEST_F(TestDriverTest, DrivesADirectorItDidNotSetUp) {
    Node* pad = named(scene, "pad");
    {
        TestDriver borrowed(*Director::getInstance());
        EXPECT_EQ(borrowed.getView(), nullptr);
        EXPECT_EQ(borrowed.findNode("pad"), pad);
        borrowed.stepFrames(6);
        EXPECT_NEAR(borrowed.getTime(), 0.1, 1e-6);
    }
    EXPECT_EQ(driver.getScene(), scene);   // left as it was
}

}  // namespace
