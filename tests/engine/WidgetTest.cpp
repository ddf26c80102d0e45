// Buttons and touches, through the Director's EventDispatcher as the views deliver them.

#include "engine/core/AutoreleasePool.h"
#include "engine/input/Event.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <vector>

using namespace bb;

namespace {

// Builds a scene with a two-picture button in front of a touch-catching background and feeds
// touches straight to the dispatcher. The Director and the frame cache are singletons, so TearDown
// resets both for the next test. The node pointers are not owned here; the scene tree keeps the
// nodes alive.
class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Two pictures of one sheet: "up" 100 x 60 and "down" 100 x 60.
        std::vector<uint8_t> rgba(200 * 60 * 4, 255);
        // Each pixel is four bytes of 255, opaque white, so a tint set on the button is not mixed
        // with any picture colour.
        Texture2D* sheet = Texture2D::createWithRGBA(rgba.data(), 200, 60, Texture2D::Alpha::Straight);
        // The frames must be in the cache under these names before the button is created, because
        // PLIST makes it look them up there instead of loading files.
        SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(sheet, Rect(0, 0, 100, 60)), "up");
        SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(sheet, Rect(100, 0, 100, 60)), "down");
        scene = Scene::create();
        // Behind the button: a full-screen node that claims every touch it is offered.
        background = Node::create();
        background->setContentSize(Size(1024, 768));
        scene->addChild(background);
        TouchListener* catchAll = TouchListener::create();
        // Claims without asking to swallow; the counter shows whether a touch got past the button.
        catchAll->onTouchBegan = [this](Touch*, Event*) {
            ++backgroundTouches;
            return true;
        };
        director()->getEventDispatcher()->addListenerWithSceneGraphPriority(catchAll, background);
        holder = Node::create();
        scene->addChild(holder);
        button = Button::create("up", "down", "", Widget::TextureResType::PLIST);
        // ASSERT returns from SetUp at once, so the lines below never use a null button.
        ASSERT_TRUE(button);
        button->setPosition(300, 300);  // covers 250..350 x 270..330
        button->addClickEventListener([this](Ref* sender) {
            EXPECT_EQ(button, sender);
            ++clicks;
        });
        holder->addChild(button);
        // The scene is run and one frame stepped so that it is on stage before a test sends its
        // first touch.
        director()->runWithScene(scene);
        director()->stepFrame(1.0f / 60);
    }
    void TearDown() override {
        director()->reset();
        SpriteFrameCache::destroyInstance();
    }

    static Director* director() { return Director::getInstance(); }
    // The touch id is always 1, which makes successive phases belong to the same finger.
    void touch(TouchPhase phase, const Vec2& at) { director()->getEventDispatcher()->dispatchTouch(phase, 1, at); }
    // Sends a move even when both points are equal, so the button learns the final position before
    // the lift.
    void tap(const Vec2& down, const Vec2& up) {
        touch(TouchPhase::Began, down);
        touch(TouchPhase::Moved, up);
        touch(TouchPhase::Ended, up);
    }

    Scene* scene = nullptr;
    Node* background = nullptr;
    Node* holder = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    int backgroundTouches = 0;
};

TEST_F(WidgetTest, ButtonClicksWhenATouchBeganOnItEndsOnIt) {
    EXPECT_EQ(Size(100, 60), button->getContentSize());
    // A click needs both ends inside: sliding from x = 300 to 500 claims the touch but gives 0
    // clicks. Starting at 500 leaves the touch to the background, so ending on the button does not
    // count either. A hidden or disabled button, or one under a hidden parent, claims nothing and
    // the background hears the touch instead.
    struct Case {
        const char* label;
        Vec2 down, up;
        bool buttonVisible, holderVisible, enabled;
        int clicks;
        int backgroundTouches;  // the button swallows what it claims
    } cases[] = {
        {"tap in the middle", {300, 300}, {300, 300}, true, true, true, 1, 0},
        {"tap on the edge counts as inside", {250, 270}, {350, 330}, true, true, true, 1, 0},
        {"slid off before lifting", {300, 300}, {500, 300}, true, true, true, 0, 0},
        {"began beside it, ended on it", {500, 300}, {300, 300}, true, true, true, 0, 1},
        {"hidden button", {300, 300}, {300, 300}, false, true, true, 0, 1},
        {"hidden parent", {300, 300}, {300, 300}, true, false, true, 0, 1},
        {"disabled button", {300, 300}, {300, 300}, true, true, false, 0, 1},
    };
    for (const Case& c : cases) {
        // The counters and all three flags are set afresh for each case, so a hidden or disabled
        // state does not carry over to the next.
        clicks = backgroundTouches = 0;
        button->setVisible(c.buttonVisible);
        holder->setVisible(c.holderVisible);
        button->setEnabled(c.enabled);
        tap(c.down, c.up);
        EXPECT_EQ(c.clicks, clicks) << c.label;
        EXPECT_EQ(c.backgroundTouches, backgroundTouches) << c.label;
    }
}

TEST_F(WidgetTest, ButtonShowsThePressedPictureOnlyWhileHeldInside) {
    Sprite* normal = button->getNormalRenderer();
    Sprite* pressed = button->getPressedRenderer();
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(pressed->isVisible());
    touch(TouchPhase::Began, {300, 300});
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(pressed->isVisible());
    // x = 600 lies outside 250..350. The button still follows the touch it claimed, so the picture
    // changes back here and again when the finger returns.
    touch(TouchPhase::Moved, {600, 300});
    EXPECT_TRUE(normal->isVisible()) << "slid off: back to normal";
    touch(TouchPhase::Moved, {310, 300});
    EXPECT_TRUE(pressed->isVisible()) << "slid back on";
    touch(TouchPhase::Ended, {310, 300});
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(pressed->isVisible());
    // Sliding off and back on does not spoil the click; where the touch ends decides.
    EXPECT_EQ(1, clicks);

    // Without a pressed picture the normal one zooms a little while held.
    button->loadTexturePressed("");
    touch(TouchPhase::Began, {300, 300});
    EXPECT_FLOAT_EQ(Button::kPressedZoom, normal->getScale());
    touch(TouchPhase::Cancelled, {300, 300});
    // Cancelling must undo the zoom as lifting does, or the button would stay at its pressed
    // scale.
    EXPECT_FLOAT_EQ(1.f, normal->getScale());
    EXPECT_EQ(1, clicks) << "a cancelled touch does not click";
}

TEST_F(WidgetTest, ClickHandlerMayRemoveItsButtonOrReplaceTheScene) {
    // The handler runs in the middle of touch dispatch, so both the button and the scene are
    // changed while the dispatcher and the button are still at work. Nothing after this uses the
    // button pointer, which may no longer be valid.
    button->addClickEventListener([this](Ref*) {
        ++clicks;
        button->removeFromParent();
        director()->replaceScene(Scene::create());
    });
    tap({300, 300}, {300, 300});
    EXPECT_EQ(1, clicks);
    // Lets the requested scene switch take place; the second tap at the same point then meets an
    // empty scene and the count stays at 1.
    director()->stepFrame(1.0f / 60);
    tap({300, 300}, {300, 300});
    EXPECT_EQ(1, clicks);
}

TEST_F(WidgetTest, GreyedButtonColourReachesItsPictures) {
    // The colour is set on the button, but what gets drawn is its picture, so the value has to be
    // handed down to show up in the quad.
    button->setColor(Color3B(50, 50, 50));
    Renderer renderer;
    // Quads are gathered between beginFrame and endFrame, which lets the test read vertex colours
    // without comparing pixels.
    renderer.beginFrame(0, 0, 1024, 768);
    scene->visit(renderer, AffineTransform::IDENTITY, false);
    renderer.endFrame();
    // An ASSERT rather than an EXPECT, because the next lines index the first quad.
    ASSERT_EQ(1, renderer.quadCount());  // only the normal picture is visible
    EXPECT_EQ(50, renderer.quads()[0].corners[0].r);
    // Color3B carries no alpha, so greying must leave the picture fully opaque.
    EXPECT_EQ(255, renderer.quads()[0].corners[0].a);
}

}  // namespace
