// What the three mini-games share (overlays/MiniGameShell.h), played in each of them: the
// pause button and its one dialog, play held back until the count-down ends, the restart from
// the pause dialog, and the best score kept under each game's own key.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Random.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "framework/KAVOManager.h"
#include "minigame1/BattleScene.h"
#include "minigame1/BulletSprite.h"
#include "minigame1/EnemySprite.h"
#include "minigame2/MiniGameTwo.h"
#include "minigame3/BulletSprite.h"
#include "minigame3/EnemyLayer.h"
#include "minigame3/EnemySprite.h"
#include "minigame3/GameLayer.h"
#include "minigame3/PlaneGameInfo.h"
#include "minigame3/PlaneLayer.h"
#include "overlays/CountingLayer.h"
#include "overlays/GameOverLayer.h"
#include "overlays/PauseLayer.h"
#include "scenes/SelectGameScene.h"
#include "tests/game/GameFixture.h"

namespace {

// What a game's description below may do with the fixture.
class ShellFixture : public GameFixture {
public:
    void step(float seconds) { advance(seconds); }
    void stepFrames(int frames) { advanceFrames(frames); }
    void tapAt(const bb::Vec2& at) {
        touchDown(at);
        touchUp(at);
    }
    int effects(const char* file) const { return soundCalls("playEffect", file); }

protected:
    void TearDown() override {
        EnemySprite::clear();   // the battle's sprite lists outlive its scene
        BulletSprite::clear();
        GameFixture::TearDown();
    }
};

// Each game as the shared scenarios see it: how it is opened and brought into play, a measure
// that grows only while it is in play, how it scores and how its round ends.
struct Battle {
    using Layer = BattleScene;
    static constexpr const char* kName = "battle";
    static constexpr int kIndex = 1;        // its place among the games: its high-score key
    static constexpr float kIntoPlay = 2;   // seconds: the weapons fly in
    static bb::Scene* createScene() { return BattleScene::createScene(); }
    static double inPlay(Layer* battle, const ShellFixture&) { return -battle->getFireCooldown(); }
    static int score(Layer* battle) { return battle->getScore(); }
    static void scorePoints(Layer* battle, ShellFixture&) {
        for (int hit = 0; hit < 4; ++hit) battle->enemyHit(EnemySprite::create());
    }
    static void endRound(Layer* battle, ShellFixture&) { battle->onEnemyAction(EnemyDelegator::kEnemyAttacks); }
    static void expectFreshRound(Layer* battle) {
        EXPECT_TRUE(battle->isPlaying());
        EXPECT_EQ(battle->getScoreLabel()->getString(), "0");
        EXPECT_FALSE(battle->getWeapons().empty()) << "the same scene: the weapons stay";
    }
};

struct Gallery {
    using Layer = MiniGame2::MiniGameTwo;
    static constexpr const char* kName = "gallery";
    static constexpr int kIndex = 2;
    static constexpr float kIntoPlay = 0.5f;
    static bb::Scene* createScene() { return Layer::createScene(); }
    static double inPlay(Layer* gallery, const ShellFixture&) { return -gallery->getTimeLeft(); }
    static int score(Layer* gallery) { return gallery->getTotal(); }
    static void scorePoints(Layer* gallery, ShellFixture& fixture) {
        const bb::Rect rect = Layer::hitRectOf(gallery->getActiveTargets().at(0));
        fixture.tapAt(rect.origin + bb::Vec2(rect.size.width / 2, rect.size.height / 2));
    }
    static void endRound(Layer*, ShellFixture& fixture) { fixture.step(Layer::kGameSeconds + 1.5f); }
    static void expectFreshRound(Layer* gallery) {
        EXPECT_FALSE(gallery->isGameOver());
        EXPECT_EQ(gallery->getBullets(), Layer::kMagazine) << "a full blaster";
    }
};

struct Plane {
    using Layer = PG::GameLayer;
    static constexpr const char* kName = "plane";
    static constexpr int kIndex = 3;
    static constexpr float kIntoPlay = 0.5f;
    static bb::Scene* createScene() {
        PG::PlaneGameInfo::getInstance()->setDictionary(
            bb::FileUtils::getInstance()->getValueMapFromFile(PG::PlaneGameInfo::kFile));
        return Layer::createScene();
    }
    static double inPlay(Layer*, const ShellFixture& fixture) { return fixture.effects("sound/sound_plane_shoot.wav"); }
    static int score(Layer*) { return PG::EnemyLayer::m_score; }
    // A small flyer on its last life, away from the plane, and a bullet on it.
    static void scorePoints(Layer* game, ShellFixture& fixture) {
        PG::EnemySprite* enemy = addStillEnemy(game, bb::Vec2(300, 600));
        while (enemy->getLife() > 1) enemy->loseLife();
        PG::BulletSprite* gun = game->getBulletLayer();
        gun->ShootBullet(0);
        bb::Sprite* bullet = gun->getBullets().at(gun->getBullets().size() - 1);
        bullet->stopAllActions();
        bullet->setPosition(enemy->getPosition());
        fixture.stepFrames(1);
    }
    // A flyer on the plane: it explodes, and only then the game is over.
    static void endRound(Layer* game, ShellFixture& fixture) {
        addStillEnemy(game, plane(game)->getPosition());
        fixture.stepFrames(1);
        EXPECT_EQ(game->getChildByTag(kTagGameOverLayer), nullptr) << "not before the explosion";
        fixture.step(0.8f + 2.0f / 60);
        EXPECT_EQ(plane(game), nullptr) << "gone in its explosion";
    }
    static void expectFreshRound(Layer* game) {
        EXPECT_NE(plane(game), nullptr);
        EXPECT_TRUE(game->getEnemyLayer()->getEnemies().empty());
    }

    static bb::Node* plane(Layer* game) { return game->getPlaneLayer()->getChildByTag(PG::PlaneLayer::kPlaneTag); }
    static PG::EnemySprite* addStillEnemy(Layer* game, const bb::Vec2& at) {
        PG::EnemyLayer* enemies = game->getEnemyLayer();
        enemies->addEnemy1(0);
        PG::EnemySprite* enemy = enemies->getEnemies().at(enemies->getEnemies().size() - 1);
        enemy->stopAllActions();
        enemy->setPosition(at);
        return enemy;
    }
};

template <typename Game>
class MiniGameShellTest : public ShellFixture {
protected:
    using Layer = typename Game::Layer;

    // The game, in play. Seeded after the game's own seeding, so the draws repeat.
    Layer* open() {
        bb::Scene* scene = Game::createScene();
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        bb::seedRandom(7);
        runScene(scene);
        step(Game::kIntoPlay);
        return current();
    }
    Layer* current() const { return dynamic_cast<Layer*>(runningScene()->getChildren().at(0)); }
    double inPlay(Layer* game) const { return Game::inPlay(game, *this); }
    // Whether the game moves on over a little more than a second (the gallery's clock ticks
    // once a second).
    bool movesOn(Layer* game) {
        const double before = inPlay(game);
        step(1.2f);
        return inPlay(game) > before;
    }
    // A tap on the restart button of the dialog that is up: the round that follows, seen to
    // start afresh, or null.
    Layer* restartFromTheDialog() {
        tapNode(find("restart_btn"));
        step(0.4f);   // the dialog's flight out
        Layer* fresh = current();
        if (!fresh) {
            ADD_FAILURE() << "no game after the restart";
            return nullptr;
        }
        EXPECT_EQ(Game::score(fresh), 0);
        Game::expectFreshRound(fresh);
        return fresh;
    }
    static int dialogsTagged(Layer* game, int tag) {
        int n = 0;
        for (bb::Node* child : game->getChildren()) n += child->getTag() == tag;
        return n;
    }
    static int bestOf(int index) {
        return KAVOManager::getInstance()->getIntegerForKey("GAME_HIGH_SCORE_" + std::to_string(index));
    }
};

struct GameNames {
    template <typename Game>
    static std::string GetName(int) { return Game::kName; }
};

using Games = ::testing::Types<Battle, Gallery, Plane>;
TYPED_TEST_SUITE(MiniGameShellTest, Games, GameNames);

TYPED_TEST(MiniGameShellTest, ThePauseButtonOpensOneSilentDialogAndPlayWaitsForTheCountDown) {
    auto* game = this->open();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(this->movesOn(game)) << "in play";
    const int clicks = this->effects("sound/pressed.mp3");
    this->tapNode(this->find("button_pause"));
    EXPECT_EQ(this->effects("sound/pressed.mp3"), clicks) << "the pause button is silent";
    auto* pause = dynamic_cast<PauseLayer*>(game->getChildByTag(kTagPauseLayer));
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->getLocalZOrder(), 100);
    EXPECT_FALSE(this->movesOn(game)) << "held still under the dialog";

    // Every other way to pause opens no second dialog: a second dialog's resume would let
    // the game run on beneath the first.
    this->tapNode(this->find("button_pause"));
    game->callback(kTagPauseRequest, 0);
    EXPECT_EQ(this->dialogsTagged(game, kTagPauseLayer), 1);

    this->tapNode(this->find("resume_btn"));
    this->step(0.35f);   // the dialog's flight out
    EXPECT_EQ(game->getChildByTag(kTagPauseLayer), nullptr);
    ASSERT_NE(dynamic_cast<CountingLayer*>(game->getChildByTag(kTagCountingLayer)), nullptr) << "3, 2, 1";
    const double counting = this->inPlay(game);
    this->step(2.9f);
    EXPECT_EQ(this->inPlay(game), counting) << "still held while counting";
    this->step(0.2f);
    EXPECT_EQ(game->getChildByTag(kTagCountingLayer), nullptr);
    EXPECT_TRUE(this->movesOn(game)) << "in play again";
}

TYPED_TEST(MiniGameShellTest, RestartFromThePauseDialogPlaysAFreshRoundAtOnce) {
    auto* game = this->open();
    ASSERT_NE(game, nullptr);
    TypeParam::scorePoints(game, *this);
    ASSERT_GT(TypeParam::score(game), 0);
    this->tapNode(this->find("button_pause"));
    this->step(0.35f);   // the dialog has flown in
    auto* fresh = this->restartFromTheDialog();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(MiniGameOverlays::isShowing(fresh)) << "no dialog and no count-down";
    EXPECT_TRUE(this->movesOn(fresh));
}

TYPED_TEST(MiniGameShellTest, GameOverShowsTheScoreAndKeepsTheBestUnderTheGamesOwnKey) {
    SelectGameScene::s_selectGameIndex = TypeParam::kIndex;
    auto* game = this->open();
    ASSERT_NE(game, nullptr);
    TypeParam::scorePoints(game, *this);
    const int score = TypeParam::score(game);
    ASSERT_GT(score, 0);
    TypeParam::endRound(game, *this);
    auto* over = dynamic_cast<GameOverLayer*>(game->getChildByTag(kTagGameOverLayer));
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->getLocalZOrder(), 100);
    EXPECT_FALSE(this->movesOn(game)) << "over: nothing moves on";
    EXPECT_EQ(this->template find<bb::Text>("text_score")->getString(), std::to_string(score));
    EXPECT_EQ(this->bestOf(TypeParam::kIndex), score);
    for (int other = 1; other <= 3; ++other) {
        if (other == TypeParam::kIndex) continue;
        EXPECT_EQ(this->bestOf(other), 0) << "game " << other << "'s key";
    }

    // A worse round after a restart from the dialog keeps the best.
    auto* fresh = this->restartFromTheDialog();
    ASSERT_NE(fresh, nullptr);
    TypeParam::endRound(fresh, *this);
    ASSERT_NE(fresh->getChildByTag(kTagGameOverLayer), nullptr);
    this->step(0.4f);
    EXPECT_EQ(this->template find<bb::Text>("text_score")->getString(), "0");
    EXPECT_EQ(this->template find<bb::Text>("text_best")->getString(), std::to_string(score));
    EXPECT_EQ(this->bestOf(TypeParam::kIndex), score);
}

}  // namespace
