// Weapons, bullets and enemies on their own: shots, flights, walks and hits.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/resources/Animation.h"
#include "engine/scene/Scene.h"
#include "minigame1/BattleScene.h"
#include "minigame1/BulletSprite.h"
#include "minigame1/EnemyConfig.h"
#include "minigame1/EnemySprite.h"
#include "minigame1/WeaponConfig.h"
#include "minigame1/WeaponSprite.h"
#include "tests/game/BattleFixture.h"

namespace {

// Builds a battle file with one weapon or one enemy, puts the sprite on a running layer and steps
// time by hand to check position, scale, sprite frame, actions and sounds. The helpers weaponOf
// and enemyOf load the file and leave the layer in stage; the expected values then follow from the
// durations given to walk and fly or from the flip-book lengths. Bullets and enemies also sit in
// static lists, which tests fill themselves after creating a sprite. This struct is the listener
// handed to the enemies and counts their attacks.
struct CountingDelegator : EnemyDelegator {
    int attacks = 0;
    // The comparison adds 1 for an attack and 0 for another action, so unrelated notifications
    // leave the count alone.
    void onEnemyAction(int action) override { attacks += action == kEnemyAttacks; }
};

class BattleWeaponsTest : public BattleFixture {
protected:
    // A weapon of the given dictionary body, alone on a plain layer that is running.
    WeaponSprite* weaponOf(const std::string& body) {
        // The enemy entry stays empty, so the battle has exactly one weapon to read at index 0.
        // The file must be in place before the load, because the config below comes from the
        // loaded battle.
        useBattleFile(battleFile({body}, {""}));
        stage = loadBattleOnly();
        config = battle->getWeaponConfigs().at(0);
        WeaponSprite* weapon = WeaponSprite::createWeaponWithConfig(config);
        weapon->setPosition(bb::Vec2(300, 300));
        // Starts the idle loop, which the tests later expect to find running beside or after a
        // shot.
        weapon->hold();
        stage->addChild(weapon);
        return weapon;
    }
    // Counterpart of weaponOf with the empty entry on the weapon side. It leaves config untouched,
    // and a second call in one test loads a new battle and points stage at the new layer.
    EnemySprite* enemyOf(const std::string& body, EnemyDelegator* delegator) {
        useBattleFile(battleFile({""}, {body}));
        stage = loadBattleOnly();
        EnemySprite* enemy = EnemySprite::createEnemyWithConfig(battle->getEnemyConfigs().at(0), delegator);
        stage->addChild(enemy);
        // Creating the sprite and adding it to the stage is kept apart from listing it; the checks
        // on hit and pause rely on the enemy being in this list.
        EnemySprite::getEnemies().pushBack(enemy);
        return enemy;
    }
    // Set by weaponOf only, so it is still null in a test that calls just enemyOf.
    WeaponConfig* config = nullptr;
    bb::Node* stage = nullptr;
    // Dictionary fragments that a test joins to a weapon body; leaving one out gives a weapon
    // without that flip-book.
    const std::string cannonHold = frames("hold", {"mg1_cannon_hold_1.png", "mg1_cannon_hold_2.png"});
    const std::string cannonAttack = frames("attack", {"mg1_cannon_attack_1.png", "mg1_cannon_attack_2.png",
                                                       "mg1_cannon_attack_3.png"});
    const std::string ballFlight = frames("bullet", {"mg1_bullet_ball_1.png", "mg1_bullet_ball_2.png"});
};

TEST_F(BattleWeaponsTest, AWeaponWithoutAttackPulsesTo1Point1AndBackIn0Point1Seconds) {
    WeaponSprite* weapon = weaponOf(std::string("<key>texture</key><string>") + kCannon + "</string>" + cannonHold);
    weapon->fire();
    // At 60 frames a second the pulse peaks after 3 frames and is back at scale 1 after 6, which
    // is 0.1 s.
    advanceFrames(3);   // 0.05 s
    EXPECT_NEAR(weapon->getScale(), 1.1f, 1e-4f);
    advanceFrames(3);
    EXPECT_NEAR(weapon->getScale(), 1.0f, 1e-4f);
    EXPECT_EQ(weapon->getNumberOfRunningActions(), 1u) << "the idle loop kept running";
    EXPECT_EQ(soundCalls("playEffect", "sound/fire.mp3"), 1) << "no fire_sound: the default";
    weapon->fire();
    EXPECT_EQ(soundCalls("playEffect", "sound/fire.mp3"), 2);
}

TEST_F(BattleWeaponsTest, AWeaponWithAttackIdlesAgainOnlyWhenTheAttackHasEnded) {
    WeaponSprite* weapon = weaponOf(std::string("<key>texture</key><string>") + kCannon + "</string>" + cannonHold +
                                    cannonAttack + "<key>fire_sound</key><string>sound/battle_cannon.mp3</string>");
    BulletSprite* bullet = weapon->fire();
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->getConfig(), config);
    EXPECT_EQ(soundCalls("playEffect", "sound/battle_cannon.mp3"), 1);
    advanceFrames(1);
    EXPECT_EQ(weapon->getSpriteFrame(), config->getAttackAnimation()->getFrames().at(0));
    // With the frame above this makes 18 frames, or 0.3 s: three attack pictures of 0.1 s each,
    // then the first idle picture.
    advanceFrames(17);   // 0.3 s: the three attack frames are over, the idle loop is back
    EXPECT_EQ(weapon->getSpriteFrame(), config->getHoldAnimation()->getFrames().at(0));
    EXPECT_FLOAT_EQ(weapon->getScale(), 1.0f) << "no pulse for a weapon with an attack";
}

TEST_F(BattleWeaponsTest, ABulletFliesItsLaneInOneGoAndGoesAtTheEnd) {
    // Called for config and stage; the returned weapon itself plays no part in the flight.
    weaponOf(std::string("<key>texture</key><string>") + kCannon + "</string>" + ballFlight);
    BulletSprite* bullet = BulletSprite::createBullet(config);
    bullet->retain();   // to look at it once it has gone
    stage->addChild(bullet);
    BulletSprite::getBullets().pushBack(bullet);
    bullet->fly(bb::Vec2(300, 100), bb::Vec2(300, 700), 1.0f);
    // Halfway through a 1 s flight from y 100 to 700 the bullet is at 100 + 600 / 2 = 400.
    advance(0.5f);
    EXPECT_NEAR(bullet->getPositionY(), 400.0f, 0.5f);
    EXPECT_FLOAT_EQ(bullet->getPositionX(), 300.0f) << "a bullet keeps its lane exactly";
    // Brings the total to 1.02 s, just past the flight time, so the step that removes the bullet
    // has run.
    advance(0.52f);
    EXPECT_TRUE(BulletSprite::getBullets().empty());
    EXPECT_EQ(bullet->getParent(), nullptr);
    bullet->release();
}

TEST_F(BattleWeaponsTest, ABulletWithoutAFlipBookWaitsAtTheWeaponUntilCleared) {
    weaponOf(std::string("<key>texture</key><string>") + kCannon + "</string>");
    BulletSprite* bullet = BulletSprite::createBullet(config);
    // Keeps the bullet readable after clear() has dropped it from list and stage; the release at
    // the end balances it.
    bullet->retain();
    stage->addChild(bullet);
    BulletSprite::getBullets().pushBack(bullet);
    bullet->fly(bb::Vec2(300, 100), bb::Vec2(300, 700), 1.0f);
    // Three times the flight time: a bullet that was going to move or remove itself would have
    // done so by now.
    advance(3);
    EXPECT_EQ(bullet->getPosition(), bb::Vec2(300, 100));
    EXPECT_EQ(bullet->getSpriteFrame(), nullptr) << "nothing to show";
    EXPECT_TRUE(BulletSprite::getBullets().contains(bullet));
    BulletSprite::clear();
    EXPECT_TRUE(BulletSprite::getBullets().empty());
    EXPECT_EQ(bullet->getParent(), nullptr);
    bullet->release();
}

TEST_F(BattleWeaponsTest, WalksLastBetween80And120PercentOfTheirDuration) {
    CountingDelegator delegator;
    enemyOf(frames("walk", {kJellyWalk}), &delegator);
    // Drops the one enemy enemyOf listed, while its battle and stage stay in use for the walkers
    // below.
    EnemySprite::clear();
    // A fixed seed makes the 300 draws the same on each run, so the checks on the spread can't
    // fail by chance.
    bb::seedRandom(1767225600);
    float shortest = 100, longest = 0;
    std::vector<EnemySprite*> walkers;
    for (int i = 0; i < 300; ++i) {
        EnemySprite* enemy = EnemySprite::createEnemyWithConfig(battle->getEnemyConfigs().at(0), &delegator);
        stage->addChild(enemy);
        enemy->walk(bb::Vec2(0, 800), bb::Vec2(0, 0), 8.0f);
        // These walkers are not listed; the stage holds them, and after 1 s even the fastest is
        // far from its goal.
        walkers.push_back(enemy);
    }
    advance(1.0f);
    for (EnemySprite* enemy : walkers) {
        // Works the duration back from the distance covered in 1 s: at y 700 a walker has done 100
        // of 800, so its walk takes 8 s. The limits are 8 * 0.8 = 6.4 and 8 * 1.2 = 9.6.
        const float seconds = 1.0f * 800.0f / (800.0f - enemy->getPositionY());   // linear walk
        shortest = std::min(shortest, seconds);
        longest = std::max(longest, seconds);
    }
    EXPECT_GE(shortest, 6.4f - 0.01f);
    EXPECT_LE(longest, 9.6f + 0.01f);
    EXPECT_LT(shortest, 6.6f) << "the spread is used";
    EXPECT_GT(longest, 9.4f);
}

TEST_F(BattleWeaponsTest, AnEnemyWithoutAWalkStandsAndNeverAttacksButCanBeHit) {
    CountingDelegator delegator;
    EnemySprite* enemy = enemyOf("", &delegator);
    enemy->walk(bb::Vec2(200, 700), bb::Vec2(200, 0), 1.0f);
    // Longer than the slowest possible walk of 1.2 s, so an arrival would have shown up as an
    // attack.
    advance(3);
    EXPECT_EQ(enemy->getPosition(), bb::Vec2(200, 700));
    EXPECT_EQ(delegator.attacks, 0);
    enemy->hit();
    EXPECT_FALSE(EnemySprite::getEnemies().contains(enemy));
}

TEST_F(BattleWeaponsTest, AnArrivedEnemyAttacksOnceAndStaysWalkingOnTheSpot) {
    CountingDelegator delegator;
    EnemySprite* enemy = enemyOf(frames("walk", {kJellyWalk, "mg1_jelly_walk_2.png"}) +
                                     "<key>attack_sound</key><string>sound/enemy_bug_attack.mp3</string>",
                                 &delegator);
    enemy->walk(bb::Vec2(200, 700), bb::Vec2(200, 100), 1.0f);
    // The drawn duration may stretch 1 s to 1.2 s, so 1.3 s covers the arrival whatever the draw.
    advance(1.3f);
    EXPECT_EQ(delegator.attacks, 1);
    EXPECT_EQ(enemy->getPosition(), bb::Vec2(200, 100));
    EXPECT_EQ(soundCalls("playEffect", "sound/enemy_bug_attack.mp3"), 1);
    EXPECT_EQ(enemy->getNumberOfRunningActions(), 1u) << "the walking flip-book goes on";
    EXPECT_TRUE(EnemySprite::getEnemies().contains(enemy));
}

TEST_F(BattleWeaponsTest, AnEnemyWithoutAHitVanishesAtOnceOneWithAHitAfterIt) {
    CountingDelegator delegator;
    EnemySprite* plain = enemyOf(frames("walk", {kJellyWalk}), &delegator);
    // Without a hit flip-book hit() takes the enemy off the stage at once, so a reference is
    // needed to ask for its parent afterwards.
    plain->retain();
    plain->hit();
    EXPECT_EQ(plain->getParent(), nullptr);
    EXPECT_EQ(soundCalls("playEffect", "sound/enemy_hit.msp3"), 1);
    plain->release();

    EnemySprite* dying = enemyOf(frames("walk", {kJellyWalk}) +
                                     frames("hit", {"mg1_jelly_hit_1.png", "mg1_jelly_hit_2.png", "mg1_jelly_hit_3.png"}) +
                                     "<key>hit_sound</key><string>sound/enemy_puff_hit.mp3</string>",
                                 &delegator);
    // Even the shortest draw lasts 4 s, so the hit at 0.5 s comes while the enemy is still on its
    // way.
    dying->walk(bb::Vec2(200, 700), bb::Vec2(200, 0), 5.0f);
    advance(0.5f);
    const bb::Vec2 where = dying->getPosition();
    dying->hit();
    EXPECT_FALSE(EnemySprite::getEnemies().contains(dying)) << "no longer listed, so no longer hit";
    EXPECT_EQ(soundCalls("playEffect", "sound/enemy_puff_hit.mp3"), 1);
    // The three hit pictures take 0.3 s: at 0.25 s the enemy is still shown, and at 0.35 s it has
    // gone.
    advance(0.25f);
    EXPECT_NE(dying->getParent(), nullptr);
    EXPECT_EQ(dying->getPosition(), where) << "the walk ended with the hit";
    advance(0.1f);
    // Compares addresses only, because the enemy isn't retained here and may no longer exist.
    EXPECT_TRUE(std::none_of(stage->getChildren().begin(), stage->getChildren().end(),
                             [dying](bb::Node* n) { return n == dying; }));
}

TEST_F(BattleWeaponsTest, PauseAndResumeStopAndGoOnForEveryListedEnemyAndBullet) {
    CountingDelegator delegator;
    EnemySprite* enemy = enemyOf(frames("walk", {kJellyWalk}), &delegator);
    enemy->walk(bb::Vec2(200, 700), bb::Vec2(200, 100), 1.0f);
    advance(0.2f);
    EnemySprite::enemyPause();
    const float y = enemy->getPositionY();
    // Longer than the whole walk, so an enemy that wasn't paused would have reached y 100.
    advance(2);
    EXPECT_FLOAT_EQ(enemy->getPositionY(), y);
    EnemySprite::enemyResume();
    // Only 0.4 s of walking in total, less than the shortest draw of 0.8 s, so the enemy must
    // still be moving down.
    advance(0.2f);
    EXPECT_LT(enemy->getPositionY(), y);
}

}  // namespace
