#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Director.h"
#include "engine/video/View.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/testing/TestDriver.h"

using namespace bb;

namespace {
std::vector<std::string> events;

class LoggingScene : public Scene {
public:
    static LoggingScene* create(const std::string& name) {
        auto* s = new LoggingScene();
        s->name = name;
        s->init();
        s->autorelease();
        return s;
    }
    void onEnter() override { Scene::onEnter(); events.push_back(name + ":enter"); }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        events.push_back(name + ":entered");
    }
    void onExit() override { events.push_back(name + ":exit"); Scene::onExit(); }
    void cleanup() override { events.push_back(name + ":cleanup"); Scene::cleanup(); }
    ~LoggingScene() override { events.push_back(name + ":freed"); }
    std::string name;
};
}  // namespace

TEST(Director, ReplaceSceneTakesEffectAtTheFramesSwitchInLifecycleOrder) {
    events.clear();
    {
        TestDriver driver;
        driver.runScene(LoggingScene::create("home"));
        EXPECT_EQ(events, (std::vector<std::string>{"home:enter", "home:entered"}));
        events.clear();

        Director* director = Director::getInstance();
        LoggingScene* next = LoggingScene::create("game");
        // Replaced twice in the same frame: the first one counts. Once the running scene has
        // its successor it is being left, and a late callback of it cannot undo that.
        director->getRunningScene()->scheduleOnce([director, next](float) {
            EXPECT_FALSE(director->isLeavingScene());
            director->replaceScene(next);
            EXPECT_TRUE(director->isLeavingScene());
            director->replaceScene(LoggingScene::create("late"));
        }, 0.0f, "go");
        EXPECT_EQ(director->getRunningScene()->getName(), "");
        driver.stepFrames(1);
        EXPECT_EQ(director->getRunningScene(), next);
        // Both old scenes are freed with the frame's pool, after the switch.
        EXPECT_EQ(events, (std::vector<std::string>{"home:exit", "home:cleanup", "game:enter", "game:entered",
                                                    "home:freed", "late:freed"}));
        EXPECT_FALSE(director->isLeavingScene());
        events.clear();
    }
    EXPECT_EQ(events, (std::vector<std::string>{"game:exit", "game:cleanup", "game:freed"}));   // reset purges
}

// A scene made at the switch is made once the old one has left and been freed, so nothing of
// the old one is alive while it is built; the first replacement asked for still wins, and a
// maker that fails leaves an empty scene running rather than none.
TEST(Director, ASceneMadeAfterLeavingIsMadeAtTheSwitchOnceTheOldOneIsFreed) {
    events.clear();
    TestDriver driver;
    Director* director = Director::getInstance();
    driver.runScene(LoggingScene::create("home"));
    driver.stepFrames(1);   // the pool lets go of it: the Director alone holds the scene
    events.clear();

    LoggingScene* game = nullptr;
    director->replaceSceneAfterLeaving([&game]() -> Scene* {
        events.push_back("make");
        game = LoggingScene::create("game");
        return game;
    });
    EXPECT_TRUE(director->isLeavingScene());
    director->replaceScene(LoggingScene::create("late"));
    director->replaceSceneAfterLeaving([]() -> Scene* {
        events.push_back("made too");
        return LoggingScene::create("later");
    });
    EXPECT_TRUE(events.empty()) << "made before the switch";
    driver.stepFrames(1);
    EXPECT_EQ(director->getRunningScene(), game);
    EXPECT_EQ(events, (std::vector<std::string>{"home:exit", "home:cleanup", "home:freed", "make", "game:enter",
                                                "game:entered", "late:freed"}));
    EXPECT_FALSE(director->isLeavingScene());

    events.clear();
    director->replaceSceneAfterLeaving([]() -> Scene* { return nullptr; });
    driver.stepFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"game:exit", "game:cleanup", "game:freed"}));
    ASSERT_NE(director->getRunningScene(), nullptr) << "a failed maker leaves an empty scene running";
    EXPECT_EQ(director->getRunningScene()->getChildrenCount(), 0u);
}

TEST(Director, MainLoopRunsOnTheClockAndStopsAndStartsTheFrames) {
    Director* director = Director::getInstance();
    director->reset();
    NullView view(1024, 768);
    VirtualClock clock;
    director->setView(&view);
    director->setClock(&clock);
    director->runWithScene(Scene::create());
    Scene* scene = director->getRunningScene();
    int ticks = 0;
    scene->schedule([&](float) {
        if (++ticks == 5) {
            director->stopAnimation();
            director->getScheduler()->runOnMainThread([&] { view.requestClose(); });
        }
    }, 0.0f, "count");
    director->mainLoop();
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(director->getTotalFrames(), 5u);
    EXPECT_FALSE(director->isAnimationRunning());
    EXPECT_NEAR(clock.now(), 6.0 / 60.0, 1e-6);   // five frames, then one idle wait before closing
    director->reset();
}

TEST(Director, SizesComeFromTheViewOrTheDefaultDesign) {
    Director* director = Director::getInstance();
    director->reset();
    EXPECT_EQ(director->getVisibleSize(), Size(1024, 768));
    {
        TestDriver portrait(1080, 1920);
        EXPECT_EQ(director->getVisibleSize(), Size(1024, 1821));
        EXPECT_EQ(director->getWinSize(), Size(1024, 1821));
        EXPECT_EQ(director->getVisibleOrigin(), Vec2::ZERO);
        EXPECT_EQ(Scene::create()->getContentSize(), Size(1024, 1821));
    }
    EXPECT_EQ(director->getVisibleSize(), Size(1024, 768));
}

// The headless runner's mode: frames nobody looks at are not drawn, but what a screenshot then
// draws is what the last stepped frame would have drawn (the same quads), and world transforms
// stay current for finding and hit tests in the frames between.
TEST(Director, DrawingOnRequestDrawsTheLastFrameOnceWithCurrentTransforms) {
    auto drawMovedSprite = [](bool everyFrame, Renderer& renderer) {
        TestDriver driver;
        Director* director = Director::getInstance();
        director->setRenderer(&renderer);
        director->setDrawEveryFrame(everyFrame);
        Node* parent = Node::create();
        const std::vector<uint8_t> white(10 * 10 * 4, 255);
        Sprite* sprite = Sprite::createWithTexture(
            Texture2D::createWithRGBA(white.data(), 10, 10, Texture2D::Alpha::Straight));
        parent->addChild(sprite);
        driver.runNode(parent);
        parent->runAction(MoveBy::create(0.5f, Vec2(300, 0)));
        driver.stepFrames(12);
        EXPECT_FLOAT_EQ(sprite->getCachedWorldTransform().tx, sprite->getNodeToWorldTransform().tx) << "stale";
        director->drawLastFrame();
        const int drawn = renderer.framesDrawn();
        director->drawLastFrame();   // drawn already: nothing more
        EXPECT_EQ(renderer.framesDrawn(), drawn);
        EXPECT_TRUE(director->isLastFrameDrawn());
        std::vector<Quad> quads(renderer.quads(), renderer.quads() + renderer.quadCount());
        director->setRenderer(nullptr);
        return std::make_pair(drawn, quads);
    };
    Renderer everyFrame, onRequest;
    const auto [framesEvery, quadsEvery] = drawMovedSprite(true, everyFrame);
    const auto [framesOnRequest, quadsOnRequest] = drawMovedSprite(false, onRequest);
    EXPECT_EQ(framesEvery, 12);     // every stepped frame
    EXPECT_EQ(framesOnRequest, 1);  // only the one asked for
    ASSERT_EQ(quadsOnRequest.size(), quadsEvery.size());
    ASSERT_EQ(quadsEvery.size(), 1u);
    for (int corner = 0; corner < 4; ++corner) {
        EXPECT_EQ(quadsOnRequest[0].corners[corner].x, quadsEvery[0].corners[corner].x);
        EXPECT_EQ(quadsOnRequest[0].corners[corner].y, quadsEvery[0].corners[corner].y);
    }
}
