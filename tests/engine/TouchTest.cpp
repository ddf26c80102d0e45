/*
 * Sends synthetic touches through the event dispatcher and compares what listeners log with the
 * expected order. The answer a listener gives to began decides whether it hears the later phases,
 * and its swallow flag whether listeners behind it are asked at all. Most tests append to one
 * shared log, so the order across nodes shows as well as the content. Further tests cover pausing,
 * clean-up, changes to the tree from inside a handler, and the touch hooks of a layer. The log has
 * to be cleared between gestures, since it keeps growing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Create.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestDriver.h"

using namespace bb;

namespace {
class TouchTest : public ::testing::Test {
protected:
    TestDriver driver;
    Scene* scene = nullptr;
    // Shared by the listeners that listen() makes, which reach it through the captured fixture;
    // entries from different nodes therefore appear in the order of delivery.
    std::vector<std::string> heard;

    void SetUp() override { scene = driver.runScene(Scene::create()); }

    // A listener on `node` that logs "<name>:<phase>" and claims when `claim` is true.
    TouchListener* listen(Node* node, const std::string& name, bool claim, bool swallow) {
        TouchListener* l = TouchListener::create();
        l->setSwallowTouches(swallow);
        // The name and the claim are captured by value because the lambda outlives this call.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            heard.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { heard.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { heard.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { heard.push_back(name + ":cancelled"); };
        // Tied to the node, so its place in the drawing order sets its turn, and pausing or
        // cleaning up the node affects the listener too.
        node->getEventDispatcher()->addListenerWithSceneGraphPriority(l, node);
        return l;
    }
    Node* child(Node* parent, int z = 0) {
        Node* n = Node::create();
        parent->addChild(n, z);
        return n;
    }
};
}  // namespace

TEST_F(TouchTest, TopmostIsAskedFirstAndSwallowingStopsTheRest) {
    Node* bottom = child(scene, 0);
    Node* top = child(scene, 5);
    Node* middle = child(bottom, 10);   // drawn above bottom, below top
    Node* under = child(top, -1);       // negative z: drawn before top itself
    struct Case {
        bool topClaims, topSwallows;
        std::vector<std::string> expected;
    };
    // In the first case top claims and swallows, so nobody else is asked. In the second it claims
    // without swallowing: under is asked and refuses, middle claims, and both claimants hear the
    // end. In the third top refuses, which leaves its swallow flag without effect and spares it
    // the ended call.
    const Case cases[] = {
        {true, true, {"top:began", "top:ended"}},
        // middle claims and swallows, so bottom never hears it
        {true, false, {"top:began", "under:began", "middle:began", "top:ended", "middle:ended"}},
        {false, true, {"top:began", "under:began", "middle:began", "middle:ended"}},
    };
    for (const Case& c : cases) {
        heard.clear();
        // Registered from top to bottom here, yet middle, a child of bottom, must be asked before
        // bottom because it is drawn later.
        TouchListener* t = listen(top, "top", c.topClaims, c.topSwallows);
        TouchListener* u = listen(under, "under", false, false);
        TouchListener* m = listen(middle, "middle", true, true);
        TouchListener* b = listen(bottom, "bottom", false, false);
        driver.touchBegan({10, 10});
        driver.touchEnded({10, 10});
        EXPECT_EQ(heard, c.expected);
        // Without this the next case would have two sets of listeners and log its phases twice.
        for (TouchListener* l : {t, u, m, b}) scene->getEventDispatcher()->removeListener(l);
    }
}

TEST_F(TouchTest, FixedPrioritiesAroundTheSceneGraphAndTouchGeometry) {
    EventDispatcher* dispatcher = scene->getEventDispatcher();
    auto fixed = [&](const std::string& name, int priority) {
        TouchListener* l = TouchListener::create();
        // Refusing the touch lets it travel on, so one began reaches the whole chain.
        l->onTouchBegan = [this, name](Touch*, Event*) { heard.push_back(name); return false; };
        dispatcher->addListenerWithFixedPriority(l, priority);
    };
    fixed("late", 10);
    fixed("early", -10);
    fixed("earliest", -20);
    listen(child(scene), "graph", false, false);
    driver.touchBegan({1, 1});
    // Negative priorities come before the scene graph, lowest first, and positive ones after it:
    // -20, -10, graph, 10. They were added in another order, so registration order is ruled out.
    EXPECT_EQ(heard, (std::vector<std::string>{"earliest", "early", "graph:began", "late"}));

    dispatcher->removeAllListeners();
    TouchListener* l = TouchListener::create();
    Vec2 start, previous, location, delta;
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    l->onTouchMoved = [&](Touch* t, Event*) {
        start = t->getStartLocation();
        previous = t->getPreviousLocation();
        location = t->getLocation();
        delta = t->getDelta();
    };
    dispatcher->addListenerWithSceneGraphPriority(l, scene);
    // Two steps split the way into moves to (120, 90) and (140, 80). Each move overwrites the four
    // values, so the checks see the second one: previous is (120, 90), delta is (20, -10), and
    // start stays at (100, 100).
    driver.drag({100, 100}, {140, 80}, 2);
    EXPECT_EQ(start, Vec2(100, 100));
    EXPECT_EQ(previous, Vec2(120, 90));
    EXPECT_EQ(location, Vec2(140, 80));
    EXPECT_EQ(delta, Vec2(20, -10));
}

TEST_F(TouchTest, ListenersPauseWithTheirNodeAndCleanupStopsEverything) {
    Node* node = child(scene);
    listen(node, "node", true, true);
    int timer = 0;
    node->schedule([&](float) { ++timer; }, 0.0f, "t");
    node->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));

    // Pausing the node silences its touch listener along with its timers, and resume brings the
    // same listener back without registering it again.
    node->pause();
    driver.tap({5, 5});
    EXPECT_TRUE(heard.empty());
    node->resume();
    driver.tap({5, 5});
    EXPECT_EQ(heard, (std::vector<std::string>{"node:began", "node:ended"}));

    // Removal drops the parent's reference; this one keeps the node valid for the checks below and
    // is given back by the release at the end.
    node->retain();
    node->removeFromParent();   // with clean-up
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(node->isScheduled("t"));
    EXPECT_FALSE(scene->getEventDispatcher()->hasListenersForTarget(node));
    scene->addChild(node);      // back on stage: nothing comes back
    // The tap below steps a frame, which would advance the timer if adding the node back had
    // revived it.
    int before = timer;
    heard.clear();
    driver.tap({5, 5});
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(timer, before);
    node->release();

    Node* detached = child(scene);
    listen(detached, "detached", true, true);
    detached->removeFromParentAndCleanup(false);   // off stage, listener kept but paused
    driver.tap({5, 5});
    EXPECT_TRUE(heard.empty());
}

TEST_F(TouchTest, HandlersMayRemoveTheirNodeOrReplaceTheScene) {
    Node* node = child(scene);
    TouchListener* l = TouchListener::create();
    l->setSwallowTouches(true);
    // The node is captured by value, and nothing in the handler touches it after the removal,
    // which may have destroyed it.
    l->onTouchBegan = [node](Touch*, Event*) {
        node->removeFromParent();   // frees the node and this listener's registration
        return true;
    };
    scene->getEventDispatcher()->addListenerWithSceneGraphPriority(l, node);
    listen(scene, "scene", true, false);
    driver.tap({1, 1});
    // The scene's own listener would have logged a began, so an empty log proves that the swallow
    // held even though the claiming node was removed during the call.
    EXPECT_EQ(heard, (std::vector<std::string>{}));   // swallowed before the node went away
    heard.clear();

    Scene* next = Scene::create();
    TouchListener* replacer = TouchListener::create();
    // Asks for the switch while the touch is still down, so the end of the tap arrives when the
    // scene that claimed it has already left.
    replacer->onTouchBegan = [next](Touch*, Event*) {
        Director::getInstance()->replaceScene(next);
        return true;
    };
    replacer->onTouchEnded = [this](Touch*, Event*) { heard.push_back("ended after replace"); };
    scene->getEventDispatcher()->addListenerWithSceneGraphPriority(replacer, scene);
    driver.tap({1, 1});   // the switch happens inside the held frame
    EXPECT_EQ(driver.getScene(), next);
    // The scene's other listener may have logged phases of its own, so just the last entry
    // matters. Testing for empty first is required, because back() on an empty vector is
    // undefined.
    EXPECT_TRUE(heard.empty() || heard.back() != "ended after replace");
}

namespace {
// A layer that claims touches left of x = 100 and logs every hook it hears.
class HookLayer : public Layer {
public:
    static HookLayer* create(std::vector<std::string>* log) {
        auto* layer = new HookLayer();
        // The log is borrowed, not owned, and must outlive the touches this layer hears.
        layer->log_ = log;
        return initAndAutorelease(layer);
    }
    bool onTouchBegan(Touch* touch, Event*) override {
        // Logged before the decision, so a refused touch still leaves a began entry and nothing
        // after it.
        log_->push_back("layer:began");
        return touch->getLocation().x < 100;
    }
    void onTouchMoved(Touch*, Event*) override { log_->push_back("layer:moved"); }
    void onTouchEnded(Touch*, Event*) override { log_->push_back("layer:ended"); }
    void onTouchCancelled(Touch*, Event*) override { log_->push_back("layer:cancelled"); }

private:
    std::vector<std::string>* log_ = nullptr;
};
}  // namespace

TEST_F(TouchTest, LayerHooksHearClaimedTouchesAndSwallowOnRequest) {
    listen(scene, "scene", true, false);
    HookLayer* layer = HookLayer::create(&heard);
    scene->addChild(layer);
    EXPECT_EQ(layer->getTouchListener(), nullptr) << "a layer hears nothing until it asks";
    driver.tap({5, 5});
    EXPECT_EQ(heard, (std::vector<std::string>{"scene:began", "scene:ended"}));

    struct Case {
        bool swallow;
        Vec2 at;
        std::vector<std::string> expected;
    };
    // With swallow on, a claimed touch at x = 5 stays with the layer. With it off, layer and scene
    // hear each phase in turn, the layer first. At x = 500 the layer refuses, so the touch passes
    // to the scene despite the swallow flag.
    const Case cases[] = {
        {true, {5, 5}, {"layer:began", "layer:moved", "layer:ended"}},
        {false, {5, 5}, {"layer:began", "scene:began", "layer:moved", "scene:moved", "layer:ended", "scene:ended"}},
        {true, {500, 5}, {"layer:began", "scene:began", "scene:moved", "scene:ended"}},   // not claimed
    };
    for (const Case& c : cases) {
        // Called again for each case on the same layer: it changes the swallow setting of the
        // existing listener, which is why the count after the loop is 2, one for the scene and one
        // for the layer.
        layer->listenToTouches(c.swallow);
        heard.clear();
        driver.touchBegan(c.at);
        driver.touchMoved(c.at + Vec2(1, 0));
        driver.touchEnded(c.at + Vec2(1, 0));
        EXPECT_EQ(heard, c.expected) << "swallow " << c.swallow << " at x " << c.at.x;
    }
    EXPECT_EQ(scene->getEventDispatcher()->getListenerCount(), 2u) << "asking twice registers once";

    heard.clear();
    // The last case left swallowing on, so the scene stays silent here, and a cancel takes the
    // place of ended.
    driver.touchBegan({5, 5});
    driver.touchCancelled({5, 5});
    EXPECT_EQ(heard, (std::vector<std::string>{"layer:began", "layer:cancelled"}));

    // Keeps the layer alive between leaving the scene and being added again.
    layer->retain();
    layer->removeFromParent();   // the clean-up drops the listener ...
    scene->addChild(layer);
    heard.clear();
    driver.tap({5, 5});
    EXPECT_EQ(heard, (std::vector<std::string>{"scene:began", "scene:ended"}));
    layer->listenToTouches(true);   // ... and asking again brings it back
    heard.clear();
    driver.tap({5, 5});
    EXPECT_EQ(heard, (std::vector<std::string>{"layer:began", "layer:ended"}));
    layer->release();
}
