// Phone-shaped screens: from 4:3 up to 20:9 landscape and 9:16 portrait, every background
// covers the whole visible area and every button the screens place stays wholly on it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "assemble/AssembleScene.h"
#include "minigame1/BattleScene.h"
#include "minigame1/EnemySprite.h"
#include "minigame1/BulletSprite.h"
#include "minigame3/GameLayer.h"
#include "engine/core/Rect.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "scenes/ChoosingScene.h"
#include "scenes/HomeScene.h"
#include "scenes/ScreenBackground.h"
#include "app/AppDelegate.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/SpriteFrame.h"
#include "tests/game/GameFixture.h"
#include "tests/game/ScreenGeometry.h"

namespace {

struct Screen {
    const char* what;
    float width, height;
};
const Screen kScreens[] = {
    {"4:3", 1024, 768},        {"3:2", 1440, 960},        {"16:9", 1920, 1080}, {"1440 x 768", 1440, 768},
    {"18:9", 2160, 1080},      {"2400 x 1080 (20:9)", 2400, 1080},             {"3:4 portrait", 768, 1024},
    {"9:16 portrait", 1080, 1920},
};

struct Screenful {
    const char* what;
    std::function<bb::Scene*()> make;
    float settle;                        // seconds until the entrance is over
    std::vector<std::string> buttons;    // placed buttons that must be wholly on the screen
};

class ScreenShapesTest : public GameFixture {};

TEST_F(ScreenShapesTest, BackgroundsCoverAndButtonsStayOnEveryScreenShape) {
    const Screenful screens[] = {
        {"home", [] { return HomeScene::createScene(); }, 1.2f,
         {"menu_start", "button_more_game", "button_rate", "button_five2one"}},
        {"choosing", [] { return ChoosingScene::createScene(); }, 1.0f,
         {"back_btn", "button_five2one", "button_dino", "button_robot", "button_fighter"}},
        {"workshop", [] { return AssembleScene::createScene("equipments/sjl.xml"); }, 6.5f,
         {"back_btn", "button_five2one"}},
    };
    for (const Screen& shape : kScreens) {
        useFrameSize(shape.width, shape.height);
        const bb::Rect visible = bb::Director::getInstance()->getVisibleRect();
        for (const Screenful& screen : screens) {
            SCOPED_TRACE(testing::Message() << screen.what << " on " << shape.what << " (visible "
                                            << visible.size.width << " x " << visible.size.height << ")");
            bb::Scene* scene = screen.make();
            ASSERT_NE(scene, nullptr);
            runScene(scene);
            // The background is the first thing each screen puts on its layer.
            bb::Node* layer = scene->getChildren().at(0);
            auto* background = dynamic_cast<bb::Sprite*>(layer->getChildren().at(0));
            ASSERT_NE(background, nullptr);
            EXPECT_TRUE(covers(worldBox(background), visible))
                << "background " << worldBox(background).size.width << " x " << worldBox(background).size.height;
            // Sampled over a second of the looping sway, after the entrance.
            advance(screen.settle);
            for (int sample = 0; sample < 4; ++sample) {
                for (const std::string& name : screen.buttons) {
                    bb::Node* button = find(name);
                    ASSERT_NE(button, nullptr) << name;
                    const bb::Rect box = worldBox(button);
                    EXPECT_TRUE(covers(visible, box)) << name << " at " << box.origin.x << ".." << box.getMaxX()
                                                      << " x " << box.origin.y << ".." << box.getMaxY();
                }
                advance(0.25f);
            }
        }
    }
}

// The part of the background a sprite draws (its trimmed frame's kept part), in world units.
bb::Rect drawnPart(bb::Sprite* sprite) {
    const bb::Rect whole = worldBox(sprite);
    const bb::SpriteFrame* frame = sprite->getSpriteFrame();
    const bb::Size original = frame->getOriginalSize();
    const bb::Rect kept = frame->getRect();
    const bb::Vec2 offset = frame->getOffsetInOriginal();   // top-left origin
    return {whole.origin.x + offset.x, whole.origin.y + original.height - offset.y - kept.size.height, kept.size.width,
            kept.size.height};
}

// Only the part of the background each shape shows goes to the device, at the start and
// after the window takes another shape; the sprite keeps the whole picture's size and place.
TEST_F(ScreenShapesTest, TheBackgroundSendsThePartEachShapeShowsAndFollowsANewShape) {
    useFrameSize(1024, 768);
    runScene(HomeScene::createScene());
    auto* background = dynamic_cast<ScreenBackground*>(runningScene()->getChildren().at(0)->getChildren().at(0));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getContentSize(), bb::Size(1760, 1824)) << "lies as the whole picture";
    EXPECT_EQ(background->getTexture()->getPixelsWide(), 1028) << "the 1024 units shown and 2 each side";
    EXPECT_EQ(background->getTexture()->getPixelsHigh(), 772);
    for (const Screen& shape : kScreens) {
        AppDelegate(nullptr).applicationScreenSizeChanged(static_cast<int>(shape.width), static_cast<int>(shape.height));
        advanceFrames(1);
        const bb::Rect visible = bb::Director::getInstance()->getVisibleRect();
        SCOPED_TRACE(testing::Message() << shape.what << " (visible " << visible.size.width << " x "
                                        << visible.size.height << ")");
        EXPECT_TRUE(covers(drawnPart(background), visible));
        EXPECT_TRUE(covers(worldBox(background), drawnPart(background)));
        const bb::PicturePart part = ScreenBackground::partShownOn(visible.size, 1760, 1824);
        EXPECT_EQ(background->getTexture()->getPixelsWide(), part.width);
        EXPECT_EQ(background->getTexture()->getPixelsHigh(), part.height);
    }
}

// Every point of a 9 x 9 grid over the visible area lies in one of the boxes: the two copies
// of a scrolling background together leave no stripe uncovered.
bool coveredByEither(const bb::Rect& visible, const bb::Rect& a, const bb::Rect& b) {
    for (int i = 0; i <= 8; ++i) {
        for (int j = 0; j <= 8; ++j) {
            const bb::Vec2 p(visible.getMinX() + visible.size.width * static_cast<float>(i) / 8,
                             visible.getMinY() + visible.size.height * static_cast<float>(j) / 8);
            if (!a.containsPoint(p) && !b.containsPoint(p)) return false;
        }
    }
    return true;
}

TEST_F(ScreenShapesTest, TheBattleAndThePlaneGameCoverEveryScreenShape) {
    for (const Screen& shape : kScreens) {
        useFrameSize(shape.width, shape.height);
        const bb::Rect visible = bb::Director::getInstance()->getVisibleRect();
        SCOPED_TRACE(testing::Message() << shape.what << " (visible " << visible.size.width << " x "
                                        << visible.size.height << ")");
        bb::Scene* battleScene = BattleScene::createScene();
        ASSERT_NE(battleScene, nullptr);
        runScene(battleScene);
        auto* battle = dynamic_cast<BattleScene*>(battleScene->getChildren().at(0));
        ASSERT_NE(battle, nullptr);
        ASSERT_TRUE(battle->isBackgroundMoving()) << "the shipped meadow scrolls";
        // Over more than one whole turn of the scroll (one screen every 50 s).
        for (int sample = 0; sample < 12; ++sample) {
            EXPECT_TRUE(coveredByEither(visible, worldBox(battle->getBackgroundA()), worldBox(battle->getBackgroundB())))
                << "meadow at " << sample * 6 << " s";
            advance(6.0f);
        }
        EXPECT_TRUE(covers(visible, worldBox(find("button_pause"))));
        EnemySprite::clear();
        BulletSprite::clear();

        bb::Scene* planeScene = PG::GameLayer::createScene();
        ASSERT_NE(planeScene, nullptr);
        runScene(planeScene);
        bb::Node* layer = planeScene->getChildren().at(0);
        auto* sky = dynamic_cast<bb::ImageView*>(layer->getChildren().at(0));
        ASSERT_NE(sky, nullptr);
        EXPECT_TRUE(covers(worldBox(sky), visible))
            << "sky " << worldBox(sky).size.width << " x " << worldBox(sky).size.height;
        EXPECT_TRUE(covers(visible, worldBox(find("button_pause"))));
    }
}

}  // namespace
