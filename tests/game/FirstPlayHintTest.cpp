// The first-play hand of each mini-game: it shows the move (hold a weapon, slide the plane,
// tap reload) until the child has made it once, never takes the touch itself, and stays away
// once the move is kept in the settings store.
#include <gtest/gtest.h>

#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "framework/KAVOManager.h"
#include "minigame1/BattleScene.h"
#include "minigame1/BulletSprite.h"
#include "minigame1/EnemySprite.h"
#include "minigame2/MiniGameTwo.h"
#include "minigame3/GameLayer.h"
#include "minigame3/PlaneLayer.h"
#include "overlays/FirstPlayHint.h"
#include "tests/game/GameFixture.h"

namespace {

class FirstPlayHintTest : public GameFixture {
protected:
    void TearDown() override {
        EnemySprite::clear();
        BulletSprite::clear();
        GameFixture::TearDown();
    }
    // The hand on screen (named, so not one already fading out), or null.
    FirstPlayHint* hand() const {
        auto* hint = dynamic_cast<FirstPlayHint*>(find(FirstPlayHint::kNodeName));
        return hint && hint->getParent() ? hint : nullptr;
    }
    bool stored(const char* key) const { return KAVOManager::getInstance()->getBoolForKey(key, false); }
    // Ten darts at a spot where no target stands (the counter's left end).
    void emptyTheBlaster() {
        const bb::Vec2 empty(60, 30);
        for (int dart = 0; dart < 10; ++dart) {
            touchDown(empty);
            touchUp(empty);
            advanceFrames(1);
        }
    }
    bb::Node* open(bb::Scene* scene) {
        runScene(scene);
        return scene->getChildren().at(0);
    }
};

TEST_F(FirstPlayHintTest, TheBattleShowsAHandHoldingTheMiddleWeaponUntilOneIsHeld) {
    open(BattleScene::createScene());
    advance(2.0f);   // the weapons fly in, the game starts
    FirstPlayHint* hint = hand();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getMove(), FirstPlayHint::Move::Hold);
    bb::Node* weapon = find("weapon_2");
    EXPECT_NEAR(hint->getPositionX(), weapon->getPositionX(), 1.0f) << "on the middle weapon";
    advance(3.0f);
    EXPECT_NE(hand(), nullptr) << "still there while nothing is held";

    // A quick tap fires once: not yet the move.
    tapNode(weapon);
    advance(0.5f);
    EXPECT_NE(hand(), nullptr);
    EXPECT_FALSE(stored(FirstPlayHint::kHoldWeaponKey));

    // Held under the hand (the touch reaches the weapon): the second shot is the move made.
    touchDown(worldCentre(weapon));
    advance(0.15f);
    EXPECT_NE(hand(), nullptr) << "one shot so far";
    advance(0.25f);
    touchUp(worldCentre(weapon));
    EXPECT_EQ(hand(), nullptr);
    EXPECT_TRUE(stored(FirstPlayHint::kHoldWeaponKey));
    advance(FirstPlayHint::kFadeTime + 0.05f);
    EXPECT_EQ(find(FirstPlayHint::kNodeName), nullptr);

    EnemySprite::clear();
    BulletSprite::clear();
    open(BattleScene::createScene());
    advance(2.0f);
    EXPECT_EQ(hand(), nullptr) << "kept: a later battle needs no hand";
}

TEST_F(FirstPlayHintTest, ThePlaneGameShowsAHandSlidingThePlaneUntilItIsSlid) {
    auto* game = dynamic_cast<PG::GameLayer*>(open(PG::GameLayer::createScene()));
    ASSERT_NE(game, nullptr);
    FirstPlayHint* hint = hand();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getMove(), FirstPlayHint::Move::Slide);
    bb::Node* plane = game->getPlaneLayer()->getChildByTag(PG::PlaneLayer::kPlaneTag);
    const bb::Vec2 at = plane->getPosition();
    drag(at, at + bb::Vec2(120, 0));
    EXPECT_EQ(plane->getPosition(), at + bb::Vec2(120, 0)) << "the touch on the hand moved the plane";
    EXPECT_EQ(hand(), nullptr);
    EXPECT_TRUE(stored(FirstPlayHint::kSlidePlaneKey));

    game->restartGame();
    advanceFrames(2);
    EXPECT_EQ(hand(), nullptr);
}

TEST_F(FirstPlayHintTest, TheGalleryShowsAHandOnReloadWhenTheBlasterIsEmptyUntilReloadIsTapped) {
    auto* gallery = dynamic_cast<MiniGame2::MiniGameTwo*>(open(MiniGame2::MiniGameTwo::createScene()));
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(hand(), nullptr) << "darts left: nothing to show";
    emptyTheBlaster();
    ASSERT_EQ(gallery->getBullets(), 0);
    FirstPlayHint* hint = hand();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getMove(), FirstPlayHint::Move::Tap);
    bb::Node* reload = find("sprite_reload");
    EXPECT_LT(hint->getParent()->convertToWorldSpace(hint->getPosition()).distance(worldCentre(reload)), 20.0f)
        << "its finger on the reload button";
    tapNode(reload);
    EXPECT_EQ(gallery->getBullets(), 10);
    EXPECT_EQ(hand(), nullptr);
    EXPECT_TRUE(stored(FirstPlayHint::kTapReloadKey));

    emptyTheBlaster();
    EXPECT_EQ(hand(), nullptr) << "learnt: the next empty blaster brings no hand";
}

}  // namespace
