// Start-up and the lifecycle of the application object: the window it makes when there is
// none, the view it keeps when there is one, and the background that only stops the frames.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "engine/scene/ActionManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/runtime/Director.h"
#include "engine/video/View.h"
#include "engine/scene/Scene.h"
#include "scenes/HomeScene.h"
#include "tests/game/GameFixture.h"

namespace {

struct WindowRequest {
    int calls = 0;
    std::string title;
    int width = 0, height = 0;
    float zoom = 0.0f;
    bb::SurfaceAttributes surface;
};

class AppLaunchTest : public GameFixture {
protected:
    // A factory that records what it was asked for and makes a plain view of that size.
    AppDelegate::WindowFactory recordingFactory() {
        return [this](const std::string& title, int w, int h, float zoom, const bb::SurfaceAttributes& surface) {
            ++request.calls;
            request.title = title;
            request.width = w;
            request.height = h;
            request.zoom = zoom;
            request.surface = surface;
            made = std::make_unique<bb::NullView>(static_cast<float>(w), static_cast<float>(h));
            return made.get();
        };
    }
    void TearDown() override {
        bb::Director::getInstance()->reset();
        GameFixture::TearDown();
    }
    WindowRequest request;
    std::unique_ptr<bb::NullView> made;
};

// A view whose event polling plays a script: poll number -> what happens then.
class ScriptedView : public bb::NullView {
public:
    std::function<void(int)> onPoll;
    void pollEvents() override { onPoll(++polls); }
    int polls = 0;
};

TEST_F(AppLaunchTest, WithNoViewA512By384WindowTitledBoltbrawlIsMade) {
    bb::Director* director = bb::Director::getInstance();
    director->setView(nullptr);
    ASSERT_FALSE(director->hasView());
    AppDelegate app(recordingFactory());
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(request.calls, 1);
    EXPECT_EQ(request.title, "Boltbrawl");
    EXPECT_EQ(request.width, 512);
    EXPECT_EQ(request.height, 384);
    EXPECT_FLOAT_EQ(request.zoom, 1.0f);
    EXPECT_EQ(request.surface, (bb::SurfaceAttributes{8, 8, 8, 8, 24, 8}));
    EXPECT_EQ(director->getView(), made.get());
    EXPECT_EQ(director->getVisibleSize(), bb::Size(1024, 768));   // 4:3 at half size
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), 1.0f / 60.0f);
    ASSERT_NE(director->getRunningScene(), nullptr);
    EXPECT_NE(dynamic_cast<HomeScene*>(director->getRunningScene()->getChildren().at(0)), nullptr);
}

TEST_F(AppLaunchTest, AnExistingViewIsUsedUnchanged) {
    bb::Director* director = bb::Director::getInstance();
    bb::NullView phone(2400, 1080);
    director->setView(&phone);
    AppDelegate app(recordingFactory());
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(request.calls, 0);
    EXPECT_EQ(director->getView(), &phone);
    EXPECT_EQ(phone.getFrameSize(), bb::Size(2400, 1080));
    EXPECT_EQ(director->getVisibleSize(), bb::Size(1707, 768));   // fixed height, 2400 / (1080 / 768) rounded up
    director->reset();
}

// A new window size is fitted as at start-up: the policy follows the new shape.
TEST_F(AppLaunchTest, ANewWindowSizeIsFittedAsAtStartUp) {
    struct Case {
        int width, height;
        bb::Size visible;
    };
    const Case cases[] = {
        {2400, 1080, {1707, 768}},   // 20:9 landscape, fixed height
        {1440, 768, {1440, 768}},
        {800, 600, {1024, 768}},
        {540, 960, {1024, 1821}},    // portrait, fixed width
        {700, 700, {1024, 1024}},    // square takes the fixed-width branch
    };
    bb::Director* director = bb::Director::getInstance();
    bb::NullView window(512, 384);
    director->setView(&window);
    AppDelegate app(recordingFactory());
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        app.applicationScreenSizeChanged(c.width, c.height);
        EXPECT_EQ(window.getFrameSize(), bb::Size(static_cast<float>(c.width), static_cast<float>(c.height)));
        EXPECT_EQ(director->getVisibleSize(), c.visible);
        EXPECT_EQ(director->getVisibleOrigin(), bb::Vec2(0, 0));
    }
    director->reset();
}

// The first frame does not wait for the effects: the home music plays from the start, the
// effects are read once that frame is drawn, and read once only.
TEST_F(AppLaunchTest, TheEffectsAreReadAfterTheFirstFrame) {
    bb::Director* director = bb::Director::getInstance();
    bb::NullView view(1024, 768);
    director->setView(&view);
    AppDelegate app(recordingFactory());
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    auto effectsRead = [&] { return audio().callsNamed("preloadEffect").size(); };
    EXPECT_TRUE(bb::AudioEngine::getInstance()->isBackgroundMusicPlaying());
    director->stepFrame(1.0f / 60);
    EXPECT_EQ(effectsRead(), 0u) << "read before the first frame was drawn";
    director->stepFrame(1.0f / 60);
    const size_t read = effectsRead();
    EXPECT_GT(read, 0u);
    for (int frame = 0; frame < 5; ++frame) director->stepFrame(1.0f / 60);
    EXPECT_EQ(effectsRead(), read);
    EXPECT_TRUE(bb::AudioEngine::getInstance()->isBackgroundMusicPlaying());
}

TEST_F(AppLaunchTest, TheBackgroundStopsOnlyTheFrames) {
    bb::Director* director = bb::Director::getInstance();
    ScriptedView view;
    director->setView(&view);
    AppDelegate app(recordingFactory());
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    view.setLifecycleHandler([&](bool foreground) {
        if (foreground) app.applicationWillEnterForeground();
        else app.applicationDidEnterBackground();
    });
    bb::Scene* scene = director->getRunningScene();
    ASSERT_TRUE(bb::AudioEngine::getInstance()->isBackgroundMusicPlaying());

    // Polls 1-10 in front, 11-40 behind, 41-50 in front again; then the window closes.
    size_t actionsWhenHidden = 0, soundCallsWhenHidden = 0;
    uint64_t framesWhenHidden = 0, framesWhenBack = 0;
    view.onPoll = [&](int poll) {
        if (poll == 11) {
            view.notifyLifecycle(false);
            framesWhenHidden = director->getTotalFrames();
            actionsWhenHidden = director->getActionManager()->getNumberOfRunningActions();
            soundCallsWhenHidden = audio().calls().size();
        }
        if (poll == 41) {
            EXPECT_EQ(director->getTotalFrames(), framesWhenHidden) << "no frame runs in the background";
            EXPECT_EQ(director->getRunningScene(), scene);
            EXPECT_EQ(director->getActionManager()->getNumberOfRunningActions(), actionsWhenHidden);
            framesWhenBack = director->getTotalFrames();
            view.notifyLifecycle(true);
        }
        if (poll == 50) view.requestClose();
    };
    director->mainLoop();
    EXPECT_EQ(framesWhenHidden, 10u);
    EXPECT_EQ(director->getTotalFrames(), framesWhenBack + 10);   // and they resume
    EXPECT_EQ(director->getRunningScene(), scene);
    EXPECT_EQ(audio().calls().size(), soundCallsWhenHidden) << "the music is neither paused nor restarted";
    EXPECT_TRUE(bb::AudioEngine::getInstance()->isBackgroundMusicPlaying());
    director->reset();
}

}  // namespace
