// The plane game: its configuration, the plane and its bullets, the enemy waves, the game
// loop, and what it does with bad configuration.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/ActionManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/runtime/Director.h"
#include "engine/resources/Animation.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "framework/KAVOManager.h"
#include "minigame3/BulletSprite.h"
#include "minigame3/EnemyLayer.h"
#include "minigame3/EnemySprite.h"
#include "minigame3/FrameNamePattern.h"
#include "minigame3/GameLayer.h"
#include "minigame3/PlaneGameInfo.h"
#include "minigame3/PlaneLayer.h"
#include "scenes/ChoosingScene.h"
#include "scenes/ConfirmLayer.h"
#include "scenes/SelectGameScene.h"
#include "tests/game/GameFixture.h"

namespace {

using PG::BulletSprite;
using PG::EnemyLayer;
using PG::EnemySprite;
using PG::GameLayer;
using PG::PlaneGameInfo;
using PG::PlaneLayer;

const char* const kShoot = "sound/sound_plane_shoot.wav";

// Each test edits `config`, a fresh copy of the shipped settings, and then calls start() or
// startQuiet(), which hand it to PlaneGameInfo before building the scene. An edit made after that
// call does not reach the game until the next start. The helpers put single enemies and bullets in
// place, so a test can count frames and hits exactly.
class PlaneGameTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Animations and frames are process-wide; each test builds them from its own file.
        bb::AnimationCache::destroyInstance();
        bb::SpriteFrameCache::destroyInstance();
        config = bb::FileUtils::getInstance()->getValueMapFromFile(PlaneGameInfo::kFile);
        // A fatal failure in SetUp makes googletest skip the test body but still run TearDown, so
        // the clean-up below has to work on a half-finished set-up too.
        ASSERT_FALSE(config.empty());
        // Installed after the file has been read, so `logLines` holds only what the game logs from
        // here on.
        bb::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        // The sink holds `this`, so it has to go first: a line logged during the rest of the
        // teardown, or by a later test, would otherwise write into a fixture that is going away.
        bb::setLogSink(nullptr);
        bb::AnimationCache::destroyInstance();
        bb::SpriteFrameCache::destroyInstance();
        GameFixture::TearDown();
    }

    // Builds a game from the present `config` and makes it the running scene. The layer belongs to
    // the scene, where it is the first child. A test may call this repeatedly, and each call gives
    // a new game with a new background draw.
    GameLayer* start() {
        PlaneGameInfo::getInstance()->setDictionary(config);
        bb::Scene* scene = GameLayer::createScene();
        // Null is a real outcome, not just an error path: a configuration without a plane or
        // without any flyer gives no scene, and the scene that was running has to stay.
        if (!scene) return nullptr;
        runScene(scene);
        return dynamic_cast<GameLayer*>(scene->getChildren().at(0));
    }

    // A game with no timers of its own: no spawning, no firing; the loop still runs.
    GameLayer* startQuiet() {
        // The result is used straight away, so this helper is for configurations that do give a
        // game; tests of refused configurations call start().
        GameLayer* game = start();
        // Each kind has a timer of its own, under the keys addEnemy1 to addEnemy3. These strings
        // must match the keys the enemy layer schedules with, or enemies would go on appearing in
        // the quiet game.
        for (int kind = 1; kind <= 3; ++kind) game->getEnemyLayer()->unschedule("addEnemy" + std::to_string(kind));
        game->getBulletLayer()->unschedule("ShootBullet");
        return game;
    }

    // Looks the plane up by tag every time instead of keeping a pointer, so the answer turns null
    // once the plane has been removed. Several tests use that null as the sign that the explosion
    // is over.
    bb::Node* plane(GameLayer* game) const { return game->getPlaneLayer()->getChildByTag(PlaneLayer::kPlaneTag); }

    // One enemy of a kind, held still at a point.
    EnemySprite* enemyAt(GameLayer* game, int kind, const bb::Vec2& at) {
        EnemyLayer* enemies = game->getEnemyLayer();
        // The new enemy is found by position in the list: with two enemies present `before` is 2,
        // and the one just added is at index 2. This relies on new enemies being appended at the
        // end.
        size_t before = enemies->getEnemies().size();
        if (kind == 1) enemies->addEnemy1(0);
        if (kind == 2) enemies->addEnemy2(0);
        if (kind == 3) enemies->addEnemy3(0);
        EXPECT_EQ(enemies->getEnemies().size(), before + 1);
        EnemySprite* enemy = enemies->getEnemies().at(before);
        // The crossing runs as an action, so it has to be stopped before the position is set;
        // otherwise the next frame would move the enemy off its point.
        enemy->stopAllActions();
        enemy->setPosition(at);
        return enemy;
    }

    // One bullet, held still at a point.
    bb::Sprite* bulletAt(GameLayer* game, const bb::Vec2& at) {
        BulletSprite* bullets = game->getBulletLayer();
        size_t before = bullets->getBullets().size();
        // Goes through the same method the gun's timer calls, so the bullet gets its usual picture
        // and list entry, and the shot counts as a sound call as well.
        bullets->ShootBullet(0);
        EXPECT_EQ(bullets->getBullets().size(), before + 1);
        bb::Sprite* bullet = bullets->getBullets().at(before);
        bullet->stopAllActions();
        bullet->setPosition(at);
        return bullet;
    }

    // Counts lines, not occurrences: a line that has the text twice adds one. Tests compare the
    // result with 1 to show that a fault was reported, and reported only once.
    int logLinesContaining(const std::string& text) const {
        return static_cast<int>(std::count_if(logLines.begin(), logLines.end(),
                                              [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }

    bb::ValueMap config;
    // Grows over the whole test, across several starts. A test that loops over cases has to clear
    // it for each case before counting.
    std::vector<std::string> logLines;
};

// --- configuration ---------------------------------------------------------------------------

TEST_F(PlaneGameTest, OnlyDirectionOneFliesUpward) {
    struct Case {
        int direction;
        bool upward;
    };
    // The value 2 is there to show that the setting is compared with 1 and not merely tested for
    // being non-zero.
    for (const Case& c : {Case{0, false}, Case{2, false}, Case{1, true}}) {
        SCOPED_TRACE(c.direction);
        config["game_direction_landscape"] = bb::Value(c.direction);
        GameLayer* game = startQuiet();
        ASSERT_NE(game, nullptr);
        // Despite its name, the flag is true when the plane flies upward and false when it flies
        // toward the left.
        EXPECT_EQ(GameLayer::s_direction_landscape, c.upward);
        // The plane near the bottom centre, or near the right edge.
        bb::Vec2 expected = c.upward ? bb::Vec2(512, 768.0f / 5) : bb::Vec2(1024 * 0.8f, 384);
        EXPECT_FLOAT_EQ(plane(game)->getPositionX(), expected.x);
        EXPECT_FLOAT_EQ(plane(game)->getPositionY(), expected.y);
        // Bullets leave the nose toward the top, or toward the left.
        game->getBulletLayer()->ShootBullet(0);
        bb::Sprite* bullet = game->getBulletLayer()->getBullets().at(0);
        const bb::Size body = plane(game)->getContentSize();
        if (c.upward) {
            // The bullet starts 20 points beyond the nose. The plane's centre is at 768 / 5 =
            // 153.6, so with a body 100 high the bullet would start at 153.6 + 50 + 20 = 223.6.
            EXPECT_FLOAT_EQ(bullet->getPositionY(), expected.y + body.height / 2 + 20);
        } else {
            EXPECT_FLOAT_EQ(bullet->getPositionX(), expected.x - body.width / 2 - 20);
        }
        // Enemies enter from the top, or from the left, fully outside and at a whole number.
        game->getEnemyLayer()->addEnemy1(0);
        EnemySprite* enemy = game->getEnemyLayer()->getEnemies().at(0);
        const bb::Size enemyBody = enemy->getSprite()->getContentSize();
        if (c.upward) {
            // The centre is half a body above the top edge, so the enemy's lower edge just touches
            // the screen and nothing of it shows yet.
            EXPECT_FLOAT_EQ(enemy->getPositionY(), 768 + enemyBody.height / 2);
            EXPECT_EQ(enemy->getPositionX(), static_cast<int>(enemy->getPositionX()));
            // The place is cut to a whole number, which can fall just short of half the width. A
            // picture 75 wide has a half of 37.5 and may be placed at 37, hence the allowance of
            // 1.
            EXPECT_GE(enemy->getPositionX(), enemyBody.width / 2 - 1);
            EXPECT_LE(enemy->getPositionX(), 1024 - enemyBody.width / 2);
        } else {
            EXPECT_FLOAT_EQ(enemy->getPositionX(), -enemyBody.width / 2);
            EXPECT_EQ(enemy->getPositionY(), static_cast<int>(enemy->getPositionY()));
            EXPECT_GE(enemy->getPositionY(), enemyBody.height / 2 - 1);
            EXPECT_LE(enemy->getPositionY(), 768 - enemyBody.height / 2);
        }
    }
}

// With a count of 1 the index must be 0 in each run; with 4 it must stay within 0 to 3 and reach
// all four. The fixed seed makes the draws the same on every run, and 60 of them leave almost no
// chance of missing a value.
TEST_F(PlaneGameTest, TheBackgroundIsDrawnFromTheCount) {
    bb::seedRandom(11);
    config["bg_count"] = bb::Value(1);
    for (int run = 0; run < 10; ++run) EXPECT_EQ(start()->getBackgroundIndex(), 0);
    config["bg_count"] = bb::Value(4);
    std::set<int> seen;
    for (int run = 0; run < 60; ++run) {
        int index = start()->getBackgroundIndex();
        EXPECT_GE(index, 0);
        EXPECT_LE(index, 3);
        seen.insert(index);
    }
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(PlaneGameTest, ABadBackgroundCountShowsNoPictureAndTheGamePlaysOn) {
    // Zero and a negative count are both refused. The index is then -1, which no real draw can
    // give.
    for (int count : {0, -3}) {
        SCOPED_TRACE(count);
        logLines.clear();
        config["bg_count"] = bb::Value(count);
        GameLayer* game = start();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->getBackgroundIndex(), -1);
        // The background is the only thing looked for as an ImageView directly under the game
        // layer, so finding none means that no picture was put up.
        for (bb::Node* child : game->getChildren()) EXPECT_EQ(dynamic_cast<bb::ImageView*>(child), nullptr);
        EXPECT_EQ(logLinesContaining("bg_count"), 1);
        advance(1.0f);   // the game plays on
        EXPECT_FALSE(game->getBulletLayer()->getBullets().empty());
    }
    // A count larger than the pictures there are: a missing picture leaves the plain layer.
    config["bg_count"] = bb::Value(40);
    GameLayer* game = nullptr;
    // A count of 40 can still draw one of the real pictures, 0 to 3, so the game is started again
    // until the index is 4 or more. `!game` is tested first because there is no game to ask before
    // the first round.
    for (int run = 0; run < 50 && (!game || game->getBackgroundIndex() < 4); ++run) game = start();
    ASSERT_GE(game->getBackgroundIndex(), 4);
    for (bb::Node* child : game->getChildren()) EXPECT_EQ(dynamic_cast<bb::ImageView*>(child), nullptr);
    advance(1.0f);
    EXPECT_FALSE(game->getBulletLayer()->getBullets().empty());
}

// Patterns come from the configuration file and end up in a printf-like formatter, so only one
// plain integer conversion may pass. Anything else could read arguments that were never given.
TEST_F(PlaneGameTest, PatternsGiveTheirFramesOnlyWithOneIntegerConversion) {
    EXPECT_EQ(PG::FrameNamePattern::names("bullet_%02d.png", 1, 4),
              (std::vector<std::string>{"bullet_01.png", "bullet_02.png", "bullet_03.png", "bullet_04.png"}));
    EXPECT_EQ(PG::FrameNamePattern::names("pop_%d.png", 9, 10), (std::vector<std::string>{"pop_9.png", "pop_10.png"}));
    // A doubled percent sign is a literal one and does not count as a conversion. The `%-3d` pads
    // on the right to three characters, so 7 becomes "7" and two blanks before the bar.
    EXPECT_EQ(PG::FrameNamePattern::format("100%%_%-3d|", 7), "100%_7  |");
    EXPECT_EQ(PG::FrameNamePattern::format("%i", -2), "-2");
    EXPECT_TRUE(PG::FrameNamePattern::names("pop_%d.png", 3, 2).empty()) << "last before first";
    // A huge range is cut at kMaxFrames, so a wrong end number in the file cannot make the game
    // build two billion names.
    EXPECT_EQ(PG::FrameNamePattern::names("pop_%d.png", 0, 2000000000).size(), size_t(PG::FrameNamePattern::kMaxFrames));
    // Among the refused: no conversion at all, two of them, a wrong type, a lone percent sign, a
    // length modifier, a precision, a three-digit width, and `*`, which would take a second
    // argument. `%%d` fails because it is an escaped percent sign followed by an ordinary letter.
    for (const char* bad : {"plain.png", "%s.png", "%d_%d.png", "%n", "%", "frame_%", "%5.2f", "%ld", "%x", "%*d",
                            "%100d", "%%d", "%d%s", "%.3d"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(PG::FrameNamePattern::isSafe(bad));
        // A refused pattern gives an empty string, and an empty list from names(), so callers can
        // test for emptiness and need no separate error value.
        EXPECT_EQ(PG::FrameNamePattern::format(bad, 1), "");
        EXPECT_TRUE(PG::FrameNamePattern::names(bad, 1, 4).empty());
    }
}

TEST_F(PlaneGameTest, TheShippedFileBuildsEveryAnimation) {
    GameLayer* game = startQuiet();
    ASSERT_NE(game, nullptr);
    // One shot is fired before the cache is read, so the check holds whether the bullet animation
    // is built at the start or with the first bullet.
    game->getBulletLayer()->ShootBullet(0);
    bb::AnimationCache* cache = bb::AnimationCache::getInstance();
    ASSERT_NE(cache->getAnimation("bulletAnim"), nullptr);
    EXPECT_EQ(cache->getAnimation("bulletAnim")->getFrames().size(), 4u);
    EXPECT_FLOAT_EQ(cache->getAnimation("bulletAnim")->getDelayPerUnit(), 0.08f);
    EXPECT_FALSE(cache->getAnimation("bulletAnim")->getRestoreOriginalFrame());
    for (int i = 1; i <= 3; ++i) {
        bb::Animation* effect = cache->getAnimation("Effect_" + std::to_string(i));
        ASSERT_NE(effect, nullptr) << i;
        EXPECT_FLOAT_EQ(effect->getDelayPerUnit(), 0.1f);
        // Start and end are both included: frames 1 to 5 make 5 - 1 + 1 = 5.
        EXPECT_EQ(int(effect->getFrames().size()),
                  PlaneGameInfo::getInstance()->getEffectImageEnd(i) - PlaneGameInfo::getInstance()->getEffectImageStart(i) + 1);
    }
    // The message after `<<` is evaluated only when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(logLines.empty()) << logLines.front();
}

TEST_F(PlaneGameTest, AnUnsafeBulletPatternMeansNoBulletsAndOneLogLine) {
    config["bullet_image_format"] = bb::Value("bullet_%s.png");
    GameLayer* game = start();
    ASSERT_NE(game, nullptr);
    advance(3.0f);
    EXPECT_TRUE(game->getBulletLayer()->getBullets().empty());
    // Five shots a second for three seconds make 15. Asking for 14 allows for a last shot that
    // falls just past the final frame.
    EXPECT_GE(soundCalls("playEffect", kShoot), 14) << "the gun still sounds";
    // The pattern is needed for each shot, yet the fault may be logged only once, not some fifteen
    // times.
    EXPECT_EQ(logLinesContaining("bullet_image_format"), 1);
}

// Effect_3 is looked for twice here, by the dying kind 3 enemy and by the plane. Neither may wait
// for an animation that does not exist: the enemy must still score and the plane must still go.
TEST_F(PlaneGameTest, AnUnsafeExplosionPatternMeansNoExplosionAndTheGameStillEnds) {
    config["effect_3_image"] = bb::Value("blast_%d_%d.png");
    GameLayer* game = startQuiet();
    EXPECT_EQ(bb::AnimationCache::getInstance()->getAnimation("Effect_3"), nullptr);
    EXPECT_NE(bb::AnimationCache::getInstance()->getAnimation("Effect_1"), nullptr);
    EnemySprite* big = enemyAt(game, 3, bb::Vec2(200, 500));
    // Kind 3 has eight lives, and the loop spends at most one bullet a frame, so each hit gets its
    // own bullet and its own frame.
    for (int hit = 0; hit < 8; ++hit) {
        bulletAt(game, big->getPosition());
        advanceFrames(1);
    }
    EXPECT_EQ(EnemyLayer::m_score, 5) << "killed, without an explosion";
    enemyAt(game, 1, plane(game)->getPosition());
    advanceFrames(2);
    EXPECT_EQ(plane(game), nullptr) << "the plane goes at once, without its explosion";
    EXPECT_EQ(logLinesContaining("effect_3_image"), 1);
}

// --- the plane -------------------------------------------------------------------------------

TEST_F(PlaneGameTest, OnlyATouchThatStartsOnThePlaneMovesIt) {
    GameLayer* game = startQuiet();
    bb::Node* p = plane(game);
    const bb::Vec2 home = p->getPosition();
    // The touch begins far from the plane and then passes over it. Only the starting point decides
    // whether a drag belongs to the plane.
    touchDown(bb::Vec2(900, 700));
    touchMove(home);
    touchMove(bb::Vec2(300, 300));
    touchUp(bb::Vec2(300, 300));
    EXPECT_EQ(p->getPosition(), home) << "dragged over the plane from elsewhere";

    // From a point off its centre, the centre jumps to the finger: no offset, no clamping.
    touchDown(home + bb::Vec2(30, 20));
    touchMove(bb::Vec2(400, 300));
    EXPECT_EQ(p->getPosition(), bb::Vec2(400, 300));
    touchMove(bb::Vec2(0, 0));
    EXPECT_EQ(p->getPosition(), bb::Vec2(0, 0)) << "half the plane off the screen";
    // Outside the 1024 by 768 window on both axes, so clamping on either one would show.
    touchMove(bb::Vec2(1100, -50));
    EXPECT_EQ(p->getPosition(), bb::Vec2(1100, -50));
    touchUp(bb::Vec2(1100, -50));
    // Lets frames pass after the finger is lifted, in case something in the loop corrects the
    // position later.
    advance(0.5f);
    EXPECT_EQ(p->getPosition(), bb::Vec2(1100, -50)) << "nothing pushes it back";
}

// --- bullets ---------------------------------------------------------------------------------

TEST_F(PlaneGameTest, AnUnhitBulletIsRemovedAtTheEdgeTwoSecondsAfterFiring) {
    for (int direction : {1, 0}) {
        SCOPED_TRACE(direction);
        config["game_direction_landscape"] = bb::Value(direction);
        GameLayer* game = startQuiet();
        BulletSprite* gun = game->getBulletLayer();
        gun->ShootBullet(0);
        bb::Sprite* bullet = gun->getBullets().at(0);
        // The gun drops the bullet when its flight ends. The extra reference keeps it alive so
        // that its parent and last position can be read afterwards; it is given back at the end of
        // the round.
        bullet->retain();
        EXPECT_FLOAT_EQ(bullet->getScale(), 0.4f);
        EXPECT_EQ(bullet->getParent(), gun->getBatch());
        // At 60 frames a second, 119 frames are just short of the two-second flight, and the next
        // one completes it.
        advanceFrames(119);
        EXPECT_EQ(gun->getBullets().size(), 1u) << "still flying";
        advanceFrames(1);
        EXPECT_TRUE(gun->getBullets().empty()) << "gone after 120 frames";
        EXPECT_EQ(bullet->getParent(), nullptr);
        if (direction == 1) {
            EXPECT_FLOAT_EQ(bullet->getPositionY(), 768);
        } else {
            EXPECT_FLOAT_EQ(bullet->getPositionX(), 0);
        }
        bullet->release();
    }
}

TEST_F(PlaneGameTest, TheGunSoundsFiveTimesASecondUnlessEffectsAreOff) {
    GameLayer* game = start();
    ASSERT_NE(game, nullptr);
    int before = soundCalls("playEffect", kShoot);
    advance(2.0f);
    // One shot every 0.2 s gives 2.0 / 0.2 = 10.
    EXPECT_EQ(soundCalls("playEffect", kShoot) - before, 10);
    // The batch draws the bullets and the list is used to track them, so the two must hold the
    // same number. A bullet removed from only one of them would show here.
    EXPECT_EQ(game->getBulletLayer()->getBatch()->getChildrenCount(), game->getBulletLayer()->getBullets().size());

    KAVOManager::getInstance()->setSoundEnable(false);
    before = soundCalls("playEffect", kShoot);
    size_t fired = game->getBulletLayer()->getBullets().size();
    advance(1.0f);
    EXPECT_EQ(soundCalls("playEffect", kShoot), before) << "silent";
    // With a two-second flight, 10 bullets are in the air before the silent second. During it five
    // leave, and five new ones replace them if the gun fires: 10 + 5 > 10. If firing had stopped,
    // only 5 would be left, and 5 + 5 > 10 fails.
    EXPECT_GT(game->getBulletLayer()->getBullets().size() + 5, fired) << "but still firing";
}

// --- enemies ---------------------------------------------------------------------------------

TEST_F(PlaneGameTest, KindOneDiesOnTheThirdHitKindsTwoAndThreeOnTheEighth) {
    GameLayer* game = startQuiet();
    for (int kind : {1, 2, 3}) {
        SCOPED_TRACE(kind);
        int hits = kind == 1 ? 3 : 8;
        int scoreBefore = EnemyLayer::m_score;
        EnemySprite* enemy = enemyAt(game, kind, bb::Vec2(200.0f * static_cast<float>(kind), 500));
        // The last hit removes the enemy from its layer. Without this reference the checks of its
        // life and parent after the loop would read a freed object.
        enemy->retain();
        for (int hit = 1; hit <= hits; ++hit) {
            bulletAt(game, enemy->getPosition());
            advanceFrames(1);
            EXPECT_TRUE(game->getBulletLayer()->getBullets().empty()) << "the bullet is spent";
            // Held to the same frame as the hit, so one bullet cannot take a second life in the
            // next frame.
            if (hit < hits) {
                EXPECT_EQ(enemy->getLife(), hits - hit);
                EXPECT_EQ(EnemyLayer::m_score, scoreBefore);
            }
        }
        EXPECT_EQ(enemy->getLife(), 0);
        EXPECT_EQ(enemy->getParent(), nullptr);
        // The table is indexed by kind: 1, 3 and 5 points, which add up to the 9 checked below.
        EXPECT_EQ(EnemyLayer::m_score - scoreBefore, EnemyLayer::kScorePerKill[kind]);
        enemy->release();
    }
    EXPECT_EQ(EnemyLayer::m_score, 1 + 3 + 5);
    EXPECT_EQ(game->getEnemyLayer()->getScoreText()->getString(), "9");
    EXPECT_EQ(soundCalls("playEffect", "sound/sound_plane_exploded.wav"), 3);
}

TEST_F(PlaneGameTest, AKillLeavesAnExplosionThatRemovesItself) {
    GameLayer* game = startQuiet();
    EnemySprite* enemy = enemyAt(game, 1, bb::Vec2(300, 500));
    // Kind 1 starts with three lives. Two are taken by hand, so the single bullet below is the one
    // that kills.
    enemy->loseLife();
    enemy->loseLife();
    // Counted with the enemy still present. The kill takes the enemy out and puts the explosion
    // in, so the count stays the same until the explosion ends. The bullet lives in another layer
    // and does not disturb it.
    size_t children = game->getEnemyLayer()->getChildrenCount();
    bulletAt(game, enemy->getPosition());
    advanceFrames(1);
    EXPECT_EQ(game->getEnemyLayer()->getChildrenCount(), children) << "the enemy gave way to its explosion";
    // A child added last is at the end of the list, which is how the explosion is found without a
    // tag.
    bb::Node* explosion = game->getEnemyLayer()->getChildren().at(children - 1);
    EXPECT_EQ(explosion->getPosition(), bb::Vec2(300, 500));
    advance(0.5f + 0.05f);   // pop: five frames of 0.1 s
    EXPECT_EQ(game->getEnemyLayer()->getChildrenCount(), children - 1);
}

// "In turn" means one interval after another, not round and round: kills 1 to 7 shorten interval
// 1, the next 25 interval 2, the next 43 interval 3. That makes 75, and from kill 76 on nothing
// changes any more.
TEST_F(PlaneGameTest, EachKillShortensOneSpawnIntervalInTurn) {
    GameLayer* game = startQuiet();
    EnemyLayer* enemies = game->getEnemyLayer();
    int reductions[4] = {0, 0, 0, 0};
    // Slot 0 is unused in both arrays, so a kind can serve directly as the index.
    float last[4] = {0, enemies->getInterval(1), enemies->getInterval(2), enemies->getInterval(3)};
    for (int kill = 1; kill <= 90; ++kill) {
        // Stands in for a kill: the layer adds the points and also takes the step that shortens an
        // interval.
        enemies->setScore(1);
        int changed = 0;
        for (int kind = 1; kind <= 3; ++kind) {
            // An exact comparison is right here, because an interval that was not touched keeps
            // precisely the same value. The size of a step is compared with a tolerance, since
            // repeated subtraction of 0.1 gathers rounding errors.
            if (enemies->getInterval(kind) != last[kind]) {
                ++reductions[kind];
                ++changed;
                EXPECT_NEAR(last[kind] - enemies->getInterval(kind), 0.1f, 1e-5);
                last[kind] = enemies->getInterval(kind);
            }
        }
        if (kill <= 7) {
            EXPECT_EQ(reductions[1], kill) << "the first seven shorten interval 1 only";
        }
        if (kill == 8) {
            EXPECT_EQ(reductions[2], 1) << "the eighth starts on interval 2";
        }
        EXPECT_EQ(changed, kill < 76 ? 1 : 0) << "kill " << kill;
    }
    EXPECT_EQ(reductions[1], 7);
    EXPECT_EQ(reductions[2], 25);
    EXPECT_EQ(reductions[3], 43);
    EXPECT_EQ(EnemyLayer::m_score, 90);
}

TEST_F(PlaneGameTest, AShorterIntervalTakesEffectAtOnce) {
    GameLayer* game = start();
    EnemyLayer* enemies = game->getEnemyLayer();
    // Leaves only the kind 1 timer running, so the enemy counts below depend on interval 1 alone.
    for (int kind = 2; kind <= 3; ++kind) enemies->unschedule("addEnemy" + std::to_string(kind));
    advance(0.5f);
    for (int k = 0; k < 5; ++k) enemies->setScore(1);   // interval 1: 1.0 -> 0.5 s
    EXPECT_NEAR(enemies->getInterval(1), 0.5f, 1e-5);
    // The time already waited counts toward the new interval. After 0.5 s of a 1.0 s wait the
    // interval becomes 0.5 s, so the spawn is due at once. If the timer were started afresh, no
    // enemy would come for another half second.
    advanceFrames(2);
    EXPECT_EQ(enemies->getEnemies().size(), 1u) << "half a second had passed already";
    advance(0.5f);
    EXPECT_EQ(enemies->getEnemies().size(), 2u);
}

TEST_F(PlaneGameTest, EnemiesThatCrossTheScreenVanishWithoutScoring) {
    GameLayer* game = start();
    game->getBulletLayer()->unschedule("ShootBullet");
    plane(game)->setPosition(bb::Vec2(-500, -500));   // out of every enemy's way
    advance(1.0f + 4.0f + 0.1f);
    EnemyLayer* enemies = game->getEnemyLayer();
    // Kind 1 spawned at 1 s (gone at 5 s), 2 s, 3 s, 4 s, 5 s; kind 2 at 3 s; kind 3 at 5 s.
    EXPECT_EQ(enemies->getEnemies().size(), 6u);
    // Whatever is still listed must not yet be wholly below the bottom edge.
    for (EnemySprite* e : enemies->getEnemies()) EXPECT_GE(e->getPositionY(), -e->getSprite()->getContentSize().height / 2);
    EXPECT_EQ(EnemyLayer::m_score, 0);
    EXPECT_EQ(enemies->getScoreText()->getString(), "0");
}

// Each kind crosses the whole screen in its own time, and is gone at its end.
TEST_F(PlaneGameTest, EachKindCrossesInItsOwnTime) {
    const struct {
        int kind;
        float seconds;
    } kinds[] = {{1, 4.0f}, {2, 5.5f}, {3, 7.0f}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        GameLayer* game = startQuiet();
        plane(game)->setPosition(bb::Vec2(-500, -500));
        EnemyLayer* enemies = game->getEnemyLayer();
        // The enemy is added directly and not through enemyAt(), which would stop the very
        // movement being timed.
        if (k.kind == 1) enemies->addEnemy1(0);
        if (k.kind == 2) enemies->addEnemy2(0);
        if (k.kind == 3) enemies->addEnemy3(0);
        ASSERT_EQ(enemies->getEnemies().size(), 1u);
        EnemySprite* enemy = enemies->getEnemies().at(0);
        const float half = enemy->getSprite()->getContentSize().height / 2;
        const float top = enemy->getPositionY();
        const float span = top + half;   // from its start down to a half body below the bottom edge
        advance(k.seconds / 2);
        // The speed is even. For a body 100 high the enemy starts at 768 + 50 = 818 and covers
        // 868, so at half time it is at 818 - 434 = 384. The 2% allowance covers the step of a
        // frame.
        EXPECT_NEAR(enemy->getPositionY(), top - span / 2, span * 0.02f) << "half way at half the time";
        advance(k.seconds / 2 - 0.1f);
        EXPECT_EQ(enemies->getEnemies().size(), 1u) << "still crossing";
        advance(0.2f);
        // From here only the list is consulted; `enemy` may have been freed with its removal.
        EXPECT_TRUE(enemies->getEnemies().empty()) << "gone at the end of its crossing";
    }
}

// The pause button still works while the plane explodes: the explosion freezes under the
// dialog and the game-over dialog comes only after the count-down and the rest of it.
TEST_F(PlaneGameTest, ThePauseButtonDuringTheExplosionHoldsTheGameOverBack) {
    GameLayer* game = startQuiet();
    enemyAt(game, 1, plane(game)->getPosition());
    advanceFrames(1);
    // The loop unschedules its own update when the plane is hit, so a missing gameUpdate timer is
    // the sign that the explosion has begun.
    ASSERT_FALSE(game->isScheduled("gameUpdate")) << "exploding";
    advance(0.3f);   // three of its eight frames
    tapNode(find("button_pause"));
    advance(0.5f);
    ASSERT_NE(game->getChildByTag(101), nullptr) << "the pause dialog";
    // Far longer than the half second of explosion that is left, so an animation still running
    // under the dialog would have finished and brought up the game over.
    advance(3.0f);
    EXPECT_EQ(game->getChildByTag(103), nullptr) << "no game over under the pause dialog";
    EXPECT_NE(plane(game), nullptr);
    tapNode(find("resume_btn"));
    advance(0.3f + 3.0f);   // the flight out, then 3-2-1
    EXPECT_EQ(game->getChildByTag(103), nullptr) << "the explosion's last frames are still to come";
    // Five frames of 0.1 s remain after the count-down; 0.8 s covers them with some to spare.
    advance(0.8f);
    EXPECT_NE(game->getChildByTag(103), nullptr);
    EXPECT_EQ(plane(game), nullptr);
}

// --- the loop --------------------------------------------------------------------------------

TEST_F(PlaneGameTest, ABulletDamagesOnlyTheEarlierOfTwoOverlappingEnemies) {
    GameLayer* game = startQuiet();
    EnemySprite* first = enemyAt(game, 2, bb::Vec2(500, 500));
    EnemySprite* second = enemyAt(game, 2, bb::Vec2(510, 505));
    // The point lies within both enemies. Only the one that comes earlier in the list may lose a
    // life, and the bullet is then gone before the second is tested.
    bulletAt(game, bb::Vec2(505, 500));
    advanceFrames(1);
    EXPECT_EQ(first->getLife(), 7);
    EXPECT_EQ(second->getLife(), 8);
}

TEST_F(PlaneGameTest, OneBulletHitAFrameAndThePlaneTestWaitsForAFrameWithout) {
    GameLayer* game = startQuiet();
    EnemySprite* a = enemyAt(game, 2, bb::Vec2(200, 500));
    EnemySprite* b = enemyAt(game, 2, bb::Vec2(800, 500));
    enemyAt(game, 1, plane(game)->getPosition());   // on the plane
    // Three frames are traced: the first takes a life from `a`, the second one from `b`, and only
    // the third, with no bullet left to hit anything, tests the plane against the enemy lying on
    // it.
    bulletAt(game, a->getPosition());
    bulletAt(game, b->getPosition());
    advanceFrames(1);
    EXPECT_EQ(a->getLife(), 7);
    EXPECT_EQ(b->getLife(), 8) << "one hit a frame";
    EXPECT_TRUE(game->isScheduled("gameUpdate")) << "no plane test in a frame with a hit";
    advanceFrames(1);
    EXPECT_EQ(b->getLife(), 7);
    EXPECT_TRUE(game->isScheduled("gameUpdate"));
    advanceFrames(1);
    EXPECT_FALSE(game->isScheduled("gameUpdate")) << "the plane is hit in the first frame without a bullet hit";
    EXPECT_EQ(soundCalls("playEffect", "sound/sound_plane_exploded.wav"), 1);
}

TEST_F(PlaneGameTest, TheScoreIsFrozenWhileThePlaneExplodes) {
    GameLayer* game = startQuiet();
    EnemySprite* target = enemyAt(game, 1, bb::Vec2(200, 600));
    // With a single life left, any hit that still counted would kill the target and change the
    // score.
    target->loseLife();
    target->loseLife();
    // The score is static. A value other than zero makes both a reset and an addition visible.
    EnemyLayer::m_score = 4;
    enemyAt(game, 3, plane(game)->getPosition());
    advanceFrames(1);
    ASSERT_FALSE(game->isScheduled("gameUpdate"));
    bb::Node* p = plane(game);
    EXPECT_EQ(p->getNumberOfRunningActions(), 1u) << "the explosion";

    // The game goes on: enemies move, the plane can be dragged and fires; bullets pass through.
    game->getBulletLayer()->schedule([gun = game->getBulletLayer()](float dt) { gun->ShootBullet(dt); }, 0.2f,
                                     "ShootBullet");
    bulletAt(game, target->getPosition());
    touchDown(p->getPosition());
    touchMove(bb::Vec2(600, 200));
    EXPECT_EQ(p->getPosition(), bb::Vec2(600, 200));
    advance(0.5f);
    // The bullet was placed right on the target, and half a second of frames has passed without a
    // hit, because hits are tested only in the update that has been unscheduled.
    EXPECT_EQ(target->getLife(), 1);
    EXPECT_EQ(EnemyLayer::m_score, 4);
    EXPECT_FALSE(game->getBulletLayer()->getBullets().empty());
    touchUp(bb::Vec2(600, 200));

    // Half a second of the explosion has already gone by, so only the remaining 0.3 s is waited
    // for, plus a small margin.
    advance(0.8f - 0.5f + 0.05f);   // eight frames of 0.1 s
    EXPECT_EQ(plane(game), nullptr) << "removed after the explosion";
    EXPECT_EQ(EnemyLayer::m_score, 4);
    // Everything stands still: no firing, no spawning, no crossing.
    int shots = soundCalls("playEffect", kShoot);
    bb::Vec2 at = game->getEnemyLayer()->getEnemies().at(0)->getPosition();
    advance(1.0f);
    EXPECT_EQ(soundCalls("playEffect", kShoot), shots);
    EXPECT_EQ(game->getEnemyLayer()->getEnemies().at(0)->getPosition(), at);
}

TEST_F(PlaneGameTest, PauseFreezesEverythingAndResumeContinuesWhereItWas) {
    GameLayer* game = start();
    // The first kind 1 enemy comes after one second, so by now there is one, half a second into
    // its crossing.
    advance(1.5f);
    game->mPause();
    EnemySprite* enemy = game->getEnemyLayer()->getEnemies().at(0);
    bb::Vec2 at = enemy->getPosition();
    int shots = soundCalls("playEffect", kShoot);
    bb::Vec2 planeAt = plane(game)->getPosition();
    touchDown(planeAt);
    touchMove(planeAt + bb::Vec2(100, 0));
    touchUp(planeAt + bb::Vec2(100, 0));
    advance(2.0f);
    EXPECT_EQ(enemy->getPosition(), at);
    EXPECT_EQ(soundCalls("playEffect", kShoot), shots);
    EXPECT_EQ(plane(game)->getPosition(), planeAt) << "the drag is frozen too";
    game->mResume();
    advance(0.25f);
    EXPECT_NE(enemy->getPosition(), at);
    // The last shot before the pause came at 1.4 s, so the next is due 0.1 s after resuming and
    // the one after that at 0.3 s. Exactly one falls within 0.25 s. If paused time counted, the
    // two seconds would have added about ten.
    EXPECT_EQ(soundCalls("playEffect", kShoot), shots + 1);
}

// --- the overlays (the pause, the count-down and the best score: MiniGameShellTest) ----------

TEST_F(PlaneGameTest, RestartFromThePauseDialogBuildsAFreshGame) {
    bb::seedRandom(5);
    GameLayer* game = start();
    EnemySprite* target = enemyAt(game, 1, bb::Vec2(300, 500));
    target->loseLife();
    target->loseLife();
    bulletAt(game, target->getPosition());
    advanceFrames(1);
    // The score has to be above zero before the restart, otherwise the check for a fresh score
    // below would prove nothing.
    ASSERT_EQ(EnemyLayer::m_score, 1);
    std::set<int> backgrounds{game->getBackgroundIndex()};
    for (int round = 0; round < 8; ++round) {
        tapNode(find("button_pause"));
        tapNode(find("restart_btn"));
        // Waits for the dialog's flight out and then a few frames for the scene change.
        advance(0.3f + 3 * kFrame);
        auto* fresh = dynamic_cast<GameLayer*>(runningScene()->getChildren().at(0));
        ASSERT_NE(fresh, nullptr);
        ASSERT_NE(fresh, game);
        // Being static, the score outlives the old layer; a new game has to set it back itself.
        EXPECT_EQ(EnemyLayer::m_score, 0);
        EXPECT_TRUE(fresh->getEnemyLayer()->getEnemies().empty());
        backgrounds.insert(fresh->getBackgroundIndex());
        game = fresh;
    }
    EXPECT_GT(backgrounds.size(), 1u) << "a new background drawn each time";
}

TEST_F(PlaneGameTest, TheCompletionDialogOfTheFighterOpensThePlaneGame) {
    // Only the settings are supplied here. The game itself must be built by the dialog's button,
    // so start() is not used.
    PlaneGameInfo::getInstance()->setDictionary(config);
    ChoosingScene::s_AssembleIndex = 3;
    // Set to something other than 3, so the check below shows that the button made the change.
    SelectGameScene::s_selectGameIndex = 0;
    bb::Scene* scene = bb::Scene::create();
    scene->addChild(ConfirmLayer::create());
    runScene(scene);
    tapNode(find("battle_btn"));
    advanceFrames(2);
    ASSERT_NE(runningScene(), scene);
    EXPECT_NE(dynamic_cast<GameLayer*>(runningScene()->getChildren().at(0)), nullptr);
    EXPECT_EQ(SelectGameScene::s_selectGameIndex, 3);
    EXPECT_EQ(soundCalls("playEffect", "sound/select_game.mp3"), 1);
}

// --- bad configuration -----------------------------------------------------------------------

// With no plane, or no flyer that can come, the round could never end: no game, one line
// saying so, and the screen that asked stays.
TEST_F(PlaneGameTest, WithoutAPlaneOrAnyFlyerThereIsNoGameAndTheCallerStays) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> changes;   // empty name: the whole file is gone
    } cases[] = {
        {"no file", {{"", ""}}},
        {"no plane picture", {{"player_image", "no_such_plane.png"}}},
        {"no flyer picture",
         {{"enemy_1_image", "no_such_1.png"}, {"enemy_2_image", "no_such_2.png"}, {"enemy_3_image", "no_such_3.png"}}},
    };
    // Each case changes `config`, so it is put back from this copy first; otherwise a missing
    // plane picture would carry over into the next case.
    const bb::ValueMap shipped = config;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        config = shipped;
        for (const auto& [key, value] : c.changes) {
            if (key.empty()) config.clear();
            else config[key] = bb::Value(value);
        }
        // Stands for the screen that asked for the game. It has to be still running after the
        // refused start.
        bb::Scene* home = bb::Scene::create();
        runScene(home);
        logLines.clear();
        EXPECT_EQ(start(), nullptr);
        advanceFrames(2);
        EXPECT_EQ(runningScene(), home);
        EXPECT_EQ(logLinesContaining("nothing to play"), 1);
        // A set drops repeated lines, so equal sizes mean that no line was logged twice.
        std::set<std::string> distinct(logLines.begin(), logLines.end());
        EXPECT_EQ(distinct.size(), logLines.size()) << "no line twice";
    }
}

TEST_F(PlaneGameTest, AMissingFlyerPictureLeavesOnlyThatKindOut) {
    config["enemy_2_image"] = bb::Value("no_such_enemy.png");
    GameLayer* game = start();
    ASSERT_NE(game, nullptr);
    // Long enough for kind 3, which first comes at 5 s and takes 7 s to cross, to be on screen.
    // Kind 2 would have come by 3 s.
    advance(7.0f);
    int kinds[4] = {0, 0, 0, 0};
    // An enemy's tag holds its kind, so it can index the counters; slot 0 stays unused.
    for (EnemySprite* e : game->getEnemyLayer()->getEnemies()) ++kinds[e->getTag()];
    EXPECT_GT(kinds[1], 0);
    EXPECT_EQ(kinds[2], 0);
    EXPECT_GT(kinds[3], 0);
    EXPECT_EQ(logLinesContaining("no_such_enemy.png"), 1);
}

TEST_F(PlaneGameTest, FramesASheetLacksAreLeftOutOfTheirAnimationWithOneLineEach) {
    config["bullet_end"] = bb::Value(6);   // the sheet holds bullet_01 .. bullet_04
    GameLayer* game = start();
    ASSERT_NE(game, nullptr);
    // About fifteen shots are fired, so a missing frame looked up anew for each bullet would be
    // logged again and again.
    advance(3.0f);
    EXPECT_FALSE(game->getBulletLayer()->getBullets().empty());
    bb::Animation* bullets = bb::AnimationCache::getInstance()->getAnimation("bulletAnim");
    ASSERT_NE(bullets, nullptr);
    EXPECT_EQ(bullets->getFrames().size(), 4u);
    EXPECT_EQ(logLinesContaining("bullet_05.png"), 1);
    EXPECT_EQ(logLinesContaining("bullet_06.png"), 1);
}

TEST_F(PlaneGameTest, APictureWiderThanTheWindowIsPlacedInTheMiddle) {
    struct Case {
        float span, item;
        bool centred;
    };
    bb::seedRandom(3);
    // The middle is used when the whole-number range gives no room. With 1100 the half is 550,
    // beyond the upper limit of 474. With 1023.5 the range is 511.75 to 512.25, less than one
    // point. With 1022 it is 511 to 513, so a draw is made.
    for (const Case& c : {Case{1024, 1100, true}, Case{1024, 1024, true}, Case{1024, 1023.5f, true},
                          Case{768, 2000, true}, Case{1024, 100, false}, Case{1024, 1022, false}}) {
        SCOPED_TRACE(testing::Message() << c.span << " " << c.item);
        for (int draw = 0; draw < 20; ++draw) {
            float at = PG::randomPlaceAcross(c.span, c.item);
            if (c.centred) {
                EXPECT_EQ(at, c.span / 2);
            } else {
                EXPECT_EQ(at, static_cast<int>(at));
                // The lower limit is cut to a whole number as well, so for an odd width the place
                // may be up to half a point below half the item.
                EXPECT_GE(at, static_cast<int>(c.item / 2));
                EXPECT_LE(at, c.span - c.item / 2);
            }
        }
    }
    // In the game: an enemy scaled up stays where the unscaled picture puts it.
    config["enemy_1_image_scale"] = bb::Value(30.0f);
    GameLayer* game = startQuiet();
    game->getEnemyLayer()->addEnemy1(0);
    EXPECT_NE(game->getEnemyLayer()->getEnemies().at(0), nullptr);
}

// Scales and the bullet frame time under the number rule: NaN made the plane invisible, 1e30
// and negative scales gave a plane of no sensible size. Each keeps its default, logged once.
TEST_F(PlaneGameTest, ScalesAndTimesOutsideTheirRangeKeepTheDefaultLoggedOnce) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float bad : {nan, std::numeric_limits<float>::infinity(), 1e30f, -2.0f, 0.0f}) {
        SCOPED_TRACE(bad);
        logLines.clear();
        config["player_image_scale"] = bb::Value(bad);
        config["enemy_2_image_scale"] = bb::Value(bad);
        config["bullet_image_change"] = bb::Value(bad);
        GameLayer* game = start();
        ASSERT_NE(game, nullptr);
        // Time for many shots and for the first kind 2 enemy, due at 3 s, so each of the bad
        // values has been asked for in play and not only at loading.
        advance(3.0f);
        PlaneGameInfo* info = PlaneGameInfo::getInstance();
        EXPECT_FLOAT_EQ(info->getPlayerImageScale(), 1.0f);
        EXPECT_FLOAT_EQ(info->getEnemyImageScale(2), 1.0f);
        // The shipped file gives 0.08, so 0.1 shows that the built-in default is used.
        EXPECT_FLOAT_EQ(info->getBulletImageChange(), 0.1f);
        ASSERT_NE(plane(game), nullptr);
        EXPECT_FLOAT_EQ(plane(game)->getScale(), 1.0f);
        EXPECT_EQ(logLinesContaining("player_image_scale"), 1);
        EXPECT_EQ(logLinesContaining("enemy_2_image_scale"), 1) << "once, not once per enemy";
    }
}

}  // namespace
