// The framework's touch widgets on the test driver: press feedback, sliding off, releasing
// outside, the delayed report, the portal's breathing and its burst.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/scene/ActionManager.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"
#include "framework/KAVOButton.h"
#include "framework/KAVODelegator.h"
#include "framework/KAVOPortal.h"
#include "framework/KAVOText.h"
#include "tests/game/GameFixture.h"
#include "tests/game/GateHelpers.h"

namespace {

struct RecordingDelegator : KAVODelegator {
    std::vector<std::pair<int, int>> calls;
    std::vector<uint64_t> frames;
    void callback(int tag, int action) override {
        calls.emplace_back(tag, action);
        frames.push_back(bb::Director::getInstance()->getTotalFrames());
    }
};

class TouchWidgetsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(bb::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("game_ui.plist"));
    }
    // A layer with a listener of its own beneath the widget, to see what passes through.
    bb::Layer* stage() {
        bb::Scene* scene = bb::Scene::create();
        bb::Layer* layer = bb::Layer::create();
        scene->addChild(layer);
        bb::TouchListener* below = bb::TouchListener::create();
        below->onTouchBegan = [this](bb::Touch*, bb::Event*) {
            ++m_touchesBelow;
            return true;
        };
        layer->getEventDispatcher()->addListenerWithSceneGraphPriority(below, layer);
        runScene(scene);
        return layer;
    }
    int clicks() const { return soundCalls("playEffect", "sound/pressed.mp3"); }

    RecordingDelegator m_delegator;
    int m_touchesBelow = 0;
};

const bb::Vec2 kAt(300, 300);
const bb::Vec2 kFarAway(900, 700);

// The same press rules for the button and the text: grow while held, shrink when the finger
// leaves, act only on a release on the widget.
TEST_F(TouchWidgetsTest, ButtonAndTextGrowWhilePressedAndShrinkWhenTheFingerLeaves) {
    for (bool text : {false, true}) {
        SCOPED_TRACE(text ? "KAVOText" : "KAVOButton");
        bb::Layer* layer = stage();
        bb::Node* widget = text ? static_cast<bb::Node*>(KAVOText::create("Go", "Coalition.ttf", 60, &m_delegator))
                                : static_cast<bb::Node*>(KAVOButton::create("button_home.png", &m_delegator));
        ASSERT_NE(widget, nullptr);
        widget->setPosition(kAt);
        widget->setTag(3);
        layer->addChild(widget);
        advanceFrames(1);
        const int clicksBefore = clicks();

        touchDown(kAt);
        advance(0.2f);
        EXPECT_FLOAT_EQ(widget->getScale(), 1.1f);
        touchMove(kAt + bb::Vec2(5, 5));   // still on it: nothing
        advance(0.2f);
        EXPECT_FLOAT_EQ(widget->getScale(), 1.1f);
        for (int i = 0; i < 5; ++i) {       // slides off, many moves
            touchMove(kFarAway + bb::Vec2(static_cast<float>(i), 0));
            advanceFrames(1);
        }
        EXPECT_LE(widget->getNumberOfRunningActions(), 1u);
        advance(0.2f);
        EXPECT_FLOAT_EQ(widget->getScale(), 1.0f);
        touchUp(kFarAway);
        advance(0.3f);
        EXPECT_EQ(clicks(), clicksBefore) << "released outside: no sound";
        EXPECT_TRUE(m_delegator.calls.empty());
        EXPECT_EQ(m_touchesBelow, 0) << "the widget had claimed the touch";
    }
}

// Released on it: the click at once, the report 0.1 s later with the widget's tag.
TEST_F(TouchWidgetsTest, AReleaseOnTheWidgetReportsItsTagAFifthOfASecondLater) {
    for (bool text : {false, true}) {
        SCOPED_TRACE(text ? "KAVOText" : "KAVOButton");
        m_delegator.calls.clear();
        m_delegator.frames.clear();
        bb::Layer* layer = stage();
        bb::Node* widget = nullptr;
        if (text) {
            bb::Text* node = KAVOText::create("7", "Coalition.ttf", 80, &m_delegator);
            ASSERT_NE(node, nullptr);
            KAVOText::of(node)->setTag(7);
            EXPECT_TRUE(node->getRenderer()->isShadowEnabled());
            widget = node;
        } else {
            widget = KAVOButton::create("button_restart.png", &m_delegator);
            widget->setTag(7);
        }
        widget->setPosition(kAt);
        layer->addChild(widget);
        advanceFrames(1);
        const int clicksBefore = clicks();
        touchDown(kAt);
        advance(0.2f);
        touchUp(kAt);
        const uint64_t released = bb::Director::getInstance()->getTotalFrames();
        EXPECT_EQ(clicks(), clicksBefore + 1);
        EXPECT_TRUE(m_delegator.calls.empty());
        advance(0.3f);
        ASSERT_EQ(m_delegator.calls.size(), 1u);
        EXPECT_EQ(m_delegator.calls[0], std::make_pair(7, -1));
        EXPECT_NEAR(static_cast<double>(m_delegator.frames[0] - released), 6.0, 1.0);   // 0.1 s
        EXPECT_FLOAT_EQ(widget->getScale(), 1.0f);
    }
}

TEST_F(TouchWidgetsTest, WithoutADelegatorAReleaseOnlyClicksAndShrinks) {
    bb::Layer* layer = stage();
    KAVOButton* button = KAVOButton::create("button_home.png", nullptr);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getKAVODelagator(), nullptr);
    button->setPosition(kAt);
    layer->addChild(button);
    advanceFrames(1);
    const int before = clicks();
    touchDown(kAt);
    advance(0.2f);
    touchUp(kAt);
    advance(0.3f);
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    button->setKAVODelagator(&m_delegator);
    EXPECT_EQ(button->getKAVODelagator(), &m_delegator);
}

// A touch that begins beside a widget is not claimed: it goes to what lies beneath.
TEST_F(TouchWidgetsTest, ATouchBesideAWidgetPassesToWhatLiesBeneath) {
    bb::Layer* layer = stage();
    KAVOButton* button = KAVOButton::create("button_home.png", &m_delegator);
    bb::Text* text = KAVOText::create("Hi", "Coalition.ttf", 60, &m_delegator);
    KAVOPortal* portal = KAVOPortal::create("button_pause.png");
    ASSERT_TRUE(button && text && portal);
    button->setPosition(200, 200);
    text->setPosition(500, 200);
    portal->setPosition(800, 200);
    layer->addChild(button);
    layer->addChild(text);
    layer->addChild(portal);
    advanceFrames(1);
    for (bb::Vec2 beside : {bb::Vec2(200, 330), bb::Vec2(500, 300), bb::Vec2(800, 330)}) {
        touchDown(beside);
        touchUp(beside);
    }
    EXPECT_EQ(m_touchesBelow, 3);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(text->getScale(), 1.0f);
}

TEST_F(TouchWidgetsTest, TheHitBoxIsTheScaledBoxAtTheWidgetsOrigin) {
    bb::Layer* layer = stage();
    KAVOButton* button = KAVOButton::create("button_home.png", &m_delegator);   // 124 x 130
    button->setPosition(300, 300);
    layer->addChild(button);
    advanceFrames(1);
    const bb::Size size = button->getContentSize();
    const bb::Vec2 corner(300 - size.width / 2, 300 - size.height / 2);
    struct Case {
        bb::Vec2 at;
        bool hits;
    };
    for (const Case& c : {Case{corner + bb::Vec2(1, 1), true}, Case{corner - bb::Vec2(1, 1), false},
                          Case{corner + bb::Vec2(size.width - 1, size.height - 1), true},
                          Case{corner + bb::Vec2(size.width + 2, 10), false}}) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        bb::Touch* touch = bb::Touch::create(0, c.at);
        EXPECT_EQ(button->containsTouchPoint(touch), c.hits);
    }
}

// Sliding to and fro outside a pressed portal restarts the breathing each time: one runs.
TEST_F(TouchWidgetsTest, APortalBreathesAndSlidingOffKeepsOneBreathRunning) {
    bb::Layer* layer = stage();
    KAVOPortal* portal = KAVOPortal::create("button_pause.png");
    ASSERT_NE(portal, nullptr);
    portal->setPosition(kAt);
    layer->addChild(portal);
    portal->onEnterTransitionDidFinish();   // as when its scene has appeared
    advanceFrames(1);
    EXPECT_EQ(portal->getNumberOfRunningActions(), 1u);
    advance(0.8f);
    EXPECT_NEAR(portal->getScale(), 0.8f, 0.01f);
    advance(0.8f);
    EXPECT_NEAR(portal->getScale(), 1.0f, 0.01f);

    touchDown(kAt);
    advance(0.2f);
    EXPECT_FLOAT_EQ(portal->getScale(), 1.1f);
    for (int i = 0; i < 12; ++i) {
        touchMove(i % 2 ? kAt : kFarAway);
        advanceFrames(1);
        touchMove(kFarAway + bb::Vec2(3, static_cast<float>(i)));
        advanceFrames(1);
    }
    EXPECT_EQ(portal->getNumberOfRunningActions(), 1u);
    touchUp(kFarAway);
    advance(1.0f);
    EXPECT_EQ(hostCalls("gotoDevelopmentWeb"), 0) << "released outside: no burst";
    EXPECT_EQ(portal->getChildrenCount(), 0u);
}

// Released on it: it asks the parental gate. A wrong answer: no burst, nothing opened. The
// right one: it keeps breathing while a copy of its picture grows tenfold and fades out over
// 0.5 s; then the host is asked once for the maker's page. The portal itself is silent (the
// click is the gate's key).
TEST_F(TouchWidgetsTest, AReleasedPortalAsksTheGateThenBurstsAndOpensTheMakersPageOnce) {
    bb::Layer* layer = stage();
    KAVOPortal* portal = KAVOPortal::create("button_pause.png");
    portal->setPosition(kAt);
    layer->addChild(portal);
    advanceFrames(1);
    const int clicksBefore = clicks();
    touchDown(kAt);
    advance(0.2f);
    touchUp(kAt);
    EXPECT_EQ(portal->getChildrenCount(), 0u) << "no burst before the gate";
    EXPECT_EQ(clicks(), clicksBefore);
    gate_test::answer(driver(), GateReader::Answer::Wrong);
    advance(1.0f);
    EXPECT_EQ(portal->getChildrenCount(), 0u);
    EXPECT_EQ(hostCalls("gotoDevelopmentWeb"), 0);

    touchDown(kAt);
    advance(0.2f);
    touchUp(kAt);
    gate_test::answer(driver(), GateReader::Answer::Right);
    ASSERT_EQ(portal->getChildrenCount(), 1u);
    auto* copy = dynamic_cast<bb::Sprite*>(portal->getChildren().at(0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getTexture(), portal->getTexture());
    EXPECT_FLOAT_EQ(copy->getPositionX(), portal->getContentSize().width / 2);
    EXPECT_FLOAT_EQ(copy->getPositionY(), portal->getContentSize().height / 2);
    EXPECT_EQ(portal->getNumberOfRunningActions(), 1u) << "breathing again";
    EXPECT_EQ(hostCalls("gotoDevelopmentWeb"), 0);
    advance(0.6f);
    EXPECT_EQ(portal->getChildrenCount(), 0u);
    EXPECT_EQ(hostCalls("gotoDevelopmentWeb"), 1);
    advance(1.0f);
    EXPECT_EQ(hostCalls("gotoDevelopmentWeb"), 1);
    EXPECT_EQ(clicks(), clicksBefore + 2);   // the gate's two keys
    EXPECT_EQ(portal->getNumberOfRunningActions(), 1u);
}

TEST_F(TouchWidgetsTest, AButtonWithoutItsFrameIsNullAPortalWithoutItsPictureIsBlank) {
    EXPECT_EQ(KAVOButton::create("no_such_frame.png", &m_delegator), nullptr);
    // A portal whose picture cannot be loaded is made, blank, as a plain one is.
    KAVOPortal* blank = KAVOPortal::create("no_such_picture.png");
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->getTexture(), nullptr);
    EXPECT_NE(KAVOPortal::create(), nullptr);
}

}  // namespace
