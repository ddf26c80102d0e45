// The desktop view under SDL's offscreen driver: the same window and GL code as on a desktop,
// with mouse and finger events pushed into SDL's queue as a person's clicks and touches arrive.

#include "engine/render/Texture2D.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/ui/Button.h"
#include "engine/video/SurfaceAttributes.h"
#include "engine/video/sdl/SdlView.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

using namespace bb;

namespace {

void pushMouse(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
        event.motion.state = SDL_BUTTON_LMASK;
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    SDL_PushEvent(&event);
}

TEST(SdlViewTest, MouseIsTheFingerAndClosingTheWindowEndsTheLoop) {
    // The start-up window: 512 x 384 pixels showing the 1024 x 768 design at half size.
    auto view = SdlView::create("Boltbrawl", 512, 384);
    ASSERT_TRUE(view) << "no SDL window (SDL_VIDEODRIVER=offscreen needs EGL + Mesa)";
    EXPECT_EQ(Size(512, 384), view->getFrameSize());
    EXPECT_EQ(Size(1024, 768), view->getVisibleSize());
    Director* director = Director::getInstance();
    director->reset();
    director->setView(view.get());
    director->setRenderer(view->getRenderer());

    std::vector<uint8_t> rgba(100 * 60 * 4, 255);
    Texture2D* picture = Texture2D::createWithRGBA(rgba.data(), 100, 60, Texture2D::Alpha::Straight);
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::createWithTexture(picture), "ok");
    Scene* scene = Scene::create();
    Button* button = Button::create("ok", "", "", Widget::TextureResType::PLIST);
    ASSERT_TRUE(button);
    button->setPosition(300, 300);  // world 250..350 x 270..330 = pixels 125..175 x 219..249
    int clicks = 0;
    button->addClickEventListener([&](Ref*) { ++clicks; });
    scene->addChild(button);
    director->runWithScene(scene);
    director->stepFrame(1.0f / 60);

    pushMouse(SDL_MOUSEBUTTONDOWN, 150, 234);
    pushMouse(SDL_MOUSEMOTION, 160, 240);
    view->pollEvents();
    EXPECT_TRUE(button->isHighlighted()) << "the held button is the touched one";
    pushMouse(SDL_MOUSEBUTTONUP, 160, 240);
    view->pollEvents();
    EXPECT_EQ(1, clicks);

    pushMouse(SDL_MOUSEBUTTONDOWN, 150, 234);
    pushMouse(SDL_MOUSEBUTTONUP, 400, 100);  // released elsewhere
    pushMouse(SDL_MOUSEBUTTONUP, 150, 234);  // a second release without a press is ignored
    view->pollEvents();
    EXPECT_EQ(1, clicks);

    EXPECT_FALSE(view->shouldClose());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    view->pollEvents();
    EXPECT_TRUE(view->shouldClose());

    director->reset();
    SpriteFrameCache::destroyInstance();
}

}  // namespace

namespace {

// The surface the game asks for (8-bit colour with alpha, depth 24, stencil 8) is what the
// window gets; one the driver cannot give falls back to a plainer one instead of no window.
TEST(SdlViewTest, TheWindowGetsTheSurfaceItAsksForOrAPlainerOne) {
    const SurfaceAttributes wanted{8, 8, 8, 8, 24, 8};
    {
        auto view = SdlView::create("Boltbrawl", 64, 48, wanted);
        ASSERT_TRUE(view) << "no SDL window (SDL_VIDEODRIVER=offscreen needs EGL + Mesa)";
        const SurfaceAttributes& got = view->getWindow().obtained();
        EXPECT_GE(got.red, 8);
        EXPECT_GE(got.green, 8);
        EXPECT_GE(got.blue, 8);
        EXPECT_GE(got.alpha, 8);
        EXPECT_GE(got.depth, 24);
        EXPECT_GE(got.stencil, 8);
    }
    {
        // No driver has 64-bit channels or a 99-bit depth buffer.
        auto view = SdlView::create("Boltbrawl", 64, 48, SurfaceAttributes{64, 64, 64, 64, 99, 99});
        ASSERT_TRUE(view) << "the impossible surface must fall back, not fail";
        const SurfaceAttributes& got = view->getWindow().obtained();
        EXPECT_GE(got.red, 5);
        EXPECT_LE(got.red, 16);
        EXPECT_NE(view->getRenderer(), nullptr);
    }
}

}  // namespace

namespace {

// A window resized from outside (the player dragging its corner, or a window manager that
// sizes it) changes the frame and the drawing buffer, and the resize handler hears of it.
TEST(SdlViewTest, AWindowResizedFromOutsideTakesTheNewFrame) {
    auto view = SdlView::create("Boltbrawl", 512, 384);
    ASSERT_TRUE(view) << "no SDL window (SDL_VIDEODRIVER=offscreen needs EGL + Mesa)";
    std::vector<Size> heard;
    view->setResizeHandler([&](const Size& frame) { heard.push_back(frame); });
    SDL_SetWindowSize(view->getWindow().window(), 1200, 540);
    view->pollEvents();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], Size(1200, 540));
    EXPECT_EQ(view->getFrameSize(), Size(1200, 540));
    EXPECT_EQ(view->getWindow().drawableWidth(), 1200);
    EXPECT_EQ(view->getWindow().drawableHeight(), 540);
    view->pollEvents();   // nothing new: nothing heard
    EXPECT_EQ(heard.size(), 1u);
}

}  // namespace

namespace {

struct HeardTouch {
    TouchPhase phase;
    int id;
    Vec2 pixel;
};

void pushFinger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 7) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = device;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    SDL_PushEvent(&event);
}

// What a touch screen sends: each finger as finger events, the first one echoed as a mouse
// event from SDL_TOUCH_MOUSEID. Two fingers are two touches with their own ids, held at once;
// the echo is not a third; a freed id is given to the next finger.
TEST(SdlViewTest, EachFingerIsATouchOfItsOwnAndTheMouseEchoIsNotCounted) {
    auto view = SdlView::create("Boltbrawl", 512, 384);
    ASSERT_TRUE(view) << "no SDL window (SDL_VIDEODRIVER=offscreen needs EGL + Mesa)";
    Director* director = Director::getInstance();
    director->reset();
    director->setView(view.get());
    std::vector<HeardTouch> heard;
    director->getEventDispatcher()->setTouchObserver(
        [&](TouchPhase phase, int id, const Vec2& world) { heard.push_back({phase, id, view->worldToPixel(world)}); });

    pushFinger(SDL_FINGERDOWN, 101, 0.25f, 0.5f);
    SDL_Event echo{};
    echo.type = SDL_MOUSEBUTTONDOWN;
    echo.button.which = SDL_TOUCH_MOUSEID;
    echo.button.button = SDL_BUTTON_LEFT;
    echo.button.x = 128;
    echo.button.y = 192;
    SDL_PushEvent(&echo);
    pushFinger(SDL_FINGERDOWN, 202, 0.75f, 0.5f);
    pushFinger(SDL_FINGERMOTION, 202, 0.75f, 0.25f);
    pushFinger(SDL_FINGERUP, 101, 0.25f, 0.5f);
    pushFinger(SDL_FINGERDOWN, 303, 0.5f, 0.5f);
    pushFinger(SDL_FINGERUP, 404, 0.5f, 0.5f);                         // never went down
    pushFinger(SDL_FINGERDOWN, 505, 0.1f, 0.1f, SDL_MOUSE_TOUCHID);     // the mouse echoed as a finger
    view->pollEvents();

    const std::vector<HeardTouch> expected = {
        {TouchPhase::Began, 1, Vec2(128, 192)}, {TouchPhase::Began, 2, Vec2(384, 192)},
        {TouchPhase::Moved, 2, Vec2(384, 96)},  {TouchPhase::Ended, 1, Vec2(128, 192)},
        {TouchPhase::Began, 1, Vec2(256, 192)},
    };
    ASSERT_EQ(heard.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(heard[i].phase, expected[i].phase) << "touch " << i;
        EXPECT_EQ(heard[i].id, expected[i].id) << "touch " << i;
        EXPECT_NEAR(heard[i].pixel.x, expected[i].pixel.x, 0.5f) << "touch " << i;
        EXPECT_NEAR(heard[i].pixel.y, expected[i].pixel.y, 0.5f) << "touch " << i;
    }
    director->getEventDispatcher()->setTouchObserver(nullptr);
    director->reset();
}

}  // namespace
