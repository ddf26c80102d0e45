// A window resized or a phone turned while a screen is in use: within the frame after the
// view's new size every screen has re-fitted through the application's one path, on each of
// six shapes in turn. Backgrounds cover, buttons stay wholly on the screen, corner pieces sit
// in their corners, dialogs stand in the middle, and a mini-game's weapons, lanes, plane and
// panels follow the new edges; a game in play pauses.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "assemble/AssembleScene.h"
#include "engine/core/WallClock.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "framework/BackButton.h"
#include "framework/DialogLayer.h"
#include "minigame1/BattleScene.h"
#include "minigame1/BulletSprite.h"
#include "minigame1/EnemySprite.h"
#include "minigame1/WeaponSprite.h"
#include "minigame2/MiniGameTwo.h"
#include "minigame3/EnemyLayer.h"
#include "minigame3/EnemySprite.h"
#include "minigame3/GameLayer.h"
#include "minigame3/PlaneLayer.h"
#include "overlays/MiniGameOverlays.h"
#include "scenes/ChoosingScene.h"
#include "scenes/Five2OneButton.h"
#include "scenes/HomeScene.h"
#include "scenes/SelectGameScene.h"
#include "tests/game/GameFixture.h"
#include "tests/game/ScreenGeometry.h"

namespace {

struct Shape {
    int width, height;
};
// From the 4:3 start through wide phones and a tablet to portrait.
const Shape kShapes[] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {2048, 1536}, {768, 1024}, {1024, 768}};

class ResizeMidPlayTest : public GameFixture {
protected:
    // The games seed their draws from the clock: fixed, every run plays the same monsters, so
    // no game ends (and opens its dialog) in one run and not in another.
    void SetUp() override {
        GameFixture::SetUp();
        bb::fixCurrentTime(kEpoch);
    }
    void TearDown() override {
        EnemySprite::clear();   // the battle's sprite lists outlive its scene
        BulletSprite::clear();
        bb::releaseCurrentTime();
        GameFixture::TearDown();
    }
    // A battle at 1024 x 768, `seconds` after it was opened.
    BattleScene* battleAfter(float seconds) {
        useFrameSize(1024, 768);
        runScene(BattleScene::createScene());
        advance(seconds);
        return dynamic_cast<BattleScene*>(screenLayer());
    }
    static constexpr long kEpoch = 1767225600;   // seconds since 1970
    // The application's own path: the view takes the frame, the design resolution is fitted,
    // the running scene re-fits. Then the one frame in which it must show the new fit.
    void resize(const Shape& shape) {
        AppDelegate(nullptr).applicationScreenSizeChanged(shape.width, shape.height);
        advanceFrames(1);
    }
    bb::Node* screenLayer() const { return runningScene()->getChildren().at(0); }
    void resumeFromPause(float playSeconds) {
        if (bb::Node* resume = find("resume_btn")) tapNode(resume);
        advance(3.5f + playSeconds);   // the 3-2-1, then play on
    }
};

// What every screen owes the new size: the scene and its screen cover it, every background
// (a child of the screen larger than it) covers it, every named button is wholly on it, the
// back and five-into-one buttons are in their corners, and every dialog stands in its middle.
void expectFitted(bb::Node* layer, const bb::Rect& visible, const std::vector<std::string>& buttons,
                  const std::function<bb::Node*(const std::string&)>& find) {
    EXPECT_EQ(layer->getContentSize(), visible.size);
    for (const std::string& name : buttons) {
        bb::Node* button = find(name);
        ASSERT_NE(button, nullptr) << name;
        const bb::Rect box = worldBox(button);
        EXPECT_TRUE(covers(visible, box)) << name << " at " << box.origin.x << ".." << box.getMaxX() << " x "
                                          << box.origin.y << ".." << box.getMaxY();
    }
    if (bb::Node* back = layer->getChildByName("back_btn")) {
        EXPECT_EQ(back->getPosition(), bb::Vec2(BackButton::kInset, visible.size.height - BackButton::kInset));
    }
    for (bb::Node* child : layer->getChildren()) {
        if (auto* five2one = dynamic_cast<Five2OneButton*>(child)) {
            EXPECT_EQ(five2one->getPosition(), bb::Vec2(visible.size.width - Five2OneButton::kInset,
                                                        visible.size.height - Five2OneButton::kInset));
        }
        if (auto* dialog = dynamic_cast<DialogLayer*>(child)) {
            EXPECT_EQ(dialog->getContentSize(), visible.size) << "the veil covers the screen";
        }
    }
}

// Every dialog stands in the middle once its entrance (to the middle of the new screen, for a
// dialog the resize itself opened) is over.
void expectDialogsCentred(bb::Node* layer, const bb::Rect& visible) {
    for (bb::Node* child : layer->getChildren()) {
        auto* dialog = dynamic_cast<DialogLayer*>(child);
        if (!dialog || !dialog->getLayout()) continue;
        EXPECT_EQ(dialog->getLayout()->getPosition(), bb::Vec2(visible.size.width / 2, visible.size.height / 2));
        EXPECT_EQ(dialog->getLayout()->getScale(), 1.0f);
    }
}

struct MidPlay {
    const char* what;
    std::function<bb::Scene*()> make;
    float settle;                                   // seconds until it is in use
    std::vector<std::string> buttons;               // wholly on the screen after every resize
    std::function<void()> between;   // back into use between two resizes
    // The screen's own re-fit; `reshaped` when the visible size changed (not only the scale).
    std::function<void(bb::Node* layer, const bb::Rect& visible, bool reshaped)> check;
};

void expectWeaponsOnTheNewEdge(bb::Node* layer, const bb::Rect& visible, bool reshaped) {
    auto* battle = dynamic_cast<BattleScene*>(layer);
    ASSERT_NE(battle, nullptr);
    if (reshaped) {
        EXPECT_TRUE(MiniGameOverlays::isShowing(battle)) << "a game in play pauses";
    }
    const auto& weapons = battle->getWeapons();
    const float n = static_cast<float>(weapons.size());
    for (size_t i = 0; i < weapons.size(); ++i) {
        const bb::Vec2 at = weapons.at(i)->getPosition();
        EXPECT_FLOAT_EQ(at.x, visible.size.width / (2 * n) + visible.size.width / n * static_cast<float>(i)) << i;
        EXPECT_FLOAT_EQ(at.y, weapons.at(i)->getBoundingBox().size.height / 2 + 5) << i;
    }
    // Every monster walks down a lane of a weapon (exactly: the hit test compares them).
    for (EnemySprite* enemy : EnemySprite::getEnemies()) {
        bool onALane = false;
        for (WeaponSprite* weapon : weapons) onALane = onALane || enemy->getPosition().x == weapon->getPosition().x;
        EXPECT_TRUE(onALane) << "a monster at x " << enemy->getPosition().x;
        EXPECT_LE(enemy->getPosition().y, visible.size.height + enemy->getBoundingBox().size.height);
    }
    EXPECT_TRUE(BulletSprite::getBullets().empty());
}

void expectGalleryFitted(bb::Node* layer, const bb::Rect& visible, bool reshaped) {
    auto* gallery = dynamic_cast<MiniGame2::MiniGameTwo*>(layer);
    ASSERT_NE(gallery, nullptr);
    if (reshaped) {
        EXPECT_TRUE(MiniGameOverlays::isShowing(gallery)) << "a round in play pauses";
    }
    EXPECT_TRUE(covers(worldBox(gallery->getBackground()), visible)) << "the sky stretches over the screen";
    EXPECT_EQ(gallery->getChildren().at(0)->getChildByName("panel_reload")->getPosition(),
              bb::Vec2(visible.size.width, 0));
    EXPECT_EQ(gallery->getChildren().at(0)->getChildByName("panel_timer")->getPosition(),
              bb::Vec2(visible.size.width / 2, visible.size.height));
}

void expectPlaneGameFitted(bb::Node* layer, const bb::Rect& visible, bool reshaped) {
    auto* game = dynamic_cast<PG::GameLayer*>(layer);
    ASSERT_NE(game, nullptr);
    if (reshaped) {
        EXPECT_TRUE(MiniGameOverlays::isShowing(game)) << "a game in play pauses";
    }
    EXPECT_TRUE(covers(worldBox(layer->getChildren().at(0)), visible)) << "the sky covers the screen";
    // Gone once it has been hit (the game-over dialog is up then); else on the new screen.
    if (bb::Node* plane = game->getPlaneLayer()->getChildByTag(PG::PlaneLayer::kPlaneTag)) {
        EXPECT_TRUE(visible.containsPoint(plane->getPosition()));
    }
    // The upward game: flyers come down at a place across the screen, which keeps its share
    // of the new width, and go on crossing.
    ASSERT_TRUE(PG::GameLayer::s_direction_landscape) << "the shipped plane game flies upward";
    for (PG::EnemySprite* flyer : game->getEnemyLayer()->getEnemies()) {
        const bb::Vec2 at = flyer->getPosition();
        EXPECT_TRUE(at.x >= 0 && at.x <= visible.size.width) << "a flyer at x " << at.x;
        EXPECT_GT(flyer->getNumberOfRunningActions(), 0u) << "a flyer stopped at " << at.x << ", " << at.y;
    }
}

void expectBackgroundCovers(bb::Node* layer, const bb::Rect& visible, bool reshaped) {
    (void)reshaped;
    EXPECT_TRUE(covers(worldBox(layer->getChildren().at(0)), visible)) << "background";
}

TEST_F(ResizeMidPlayTest, EveryScreenReFitsWithinAFrameOnEachShape) {
    const auto resume = [this] { resumeFromPause(1.0f); };
    const auto openRate = [this] {
        if (bb::Node* rate = find("button_rate")) tapNode(rate);   // a dialog still flying in
    };
    const MidPlay screens[] = {
        {"home with the rate dialog opening", [] { return HomeScene::createScene(); }, 1.2f,
         {"menu_start", "button_more_game", "button_rate", "button_five2one"}, openRate, expectBackgroundCovers},
        {"choosing", [] { return ChoosingScene::createScene(); }, 1.0f,
         {"back_btn", "button_five2one", "button_dino", "button_robot", "button_fighter"}, nullptr,
         expectBackgroundCovers},
        {"game selection", [] { return SelectGameScene::createScene(); }, 1.0f, {"back_btn", "button_five2one"},
         nullptr, expectBackgroundCovers},
        {"workshop with its first promotion prompt", [] { return AssembleScene::createScene("equipments/sjl.xml"); },
         6.5f, {"back_btn", "button_five2one"}, nullptr, expectBackgroundCovers},
        {"battle in play", [] { return BattleScene::createScene(); }, 4.0f, {"button_pause", "battle_score"},
         resume, expectWeaponsOnTheNewEdge},
        {"gallery in play", [] { return MiniGame2::MiniGameTwo::createScene(); }, 2.0f, {"button_pause"}, resume,
         expectGalleryFitted},
        {"plane game in play", [] { return PG::GameLayer::createScene(); }, 2.0f, {"button_pause", "plane_score"},
         resume, expectPlaneGameFitted},
    };
    for (const MidPlay& screen : screens) {
        useFrameSize(1024, 768);
        runScene(screen.make());
        ASSERT_NE(runningScene(), nullptr) << screen.what;
        advance(screen.settle);
        for (const Shape& shape : kShapes) {
            if (screen.between) screen.between();
            const bb::Size before = bb::Director::getInstance()->getVisibleSize();
            resize(shape);
            const bb::Rect visible = bb::Director::getInstance()->getVisibleRect();
            SCOPED_TRACE(testing::Message() << screen.what << " resized to " << shape.width << " x " << shape.height
                                            << " (visible " << visible.size.width << " x " << visible.size.height
                                            << ")");
            EXPECT_EQ(runningScene()->getContentSize(), visible.size);
            expectFitted(screenLayer(), visible, screen.buttons, [this](const std::string& name) { return find(name); });
            screen.check(screenLayer(), visible, visible.size != before);
            advance(DialogLayer::kEntranceTime);
            expectDialogsCentred(screenLayer(), visible);
        }
        EnemySprite::clear();
        BulletSprite::clear();
    }
}

// A frame of the same shape, only larger, scales the picture and changes nothing else: the
// game plays on, nothing pauses.
TEST_F(ResizeMidPlayTest, AFrameOfTheSameShapeLeavesTheGameInPlay) {
    BattleScene* battle = battleAfter(3.0f);
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(battle->isPlaying());
    const bb::Vec2 weapon = battle->getWeapons().at(0)->getPosition();
    resize({2048, 1536});
    EXPECT_EQ(bb::Director::getInstance()->getVisibleSize(), bb::Size(1024, 768));
    EXPECT_TRUE(battle->isPlaying());
    EXPECT_FALSE(MiniGameOverlays::isShowing(battle));
    EXPECT_EQ(battle->getWeapons().at(0)->getPosition(), weapon);
}

// Resized while the weapons still fly in: they set off again for the new edge, and the game
// starts once they are there.
TEST_F(ResizeMidPlayTest, WeaponsStillFlyingInLandOnTheNewEdge) {
    BattleScene* battle = battleAfter(0.3f);
    ASSERT_NE(battle, nullptr);
    ASSERT_FALSE(battle->isPlaying());
    resize({2400, 1080});
    advance(2.0f);
    EXPECT_TRUE(battle->isPlaying());
    const float W = bb::Director::getInstance()->getVisibleSize().width;
    const auto& weapons = battle->getWeapons();
    const float n = static_cast<float>(weapons.size());
    ASSERT_GT(n, 0);
    for (size_t i = 0; i < weapons.size(); ++i) {
        EXPECT_FLOAT_EQ(weapons.at(i)->getPosition().x, W / (2 * n) + W / n * static_cast<float>(i)) << i;
    }
}

}  // namespace
