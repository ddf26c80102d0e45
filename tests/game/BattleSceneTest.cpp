// The battle scene: entrance, lanes, the hit test, spawning, firing and its states.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/core/Random.h"
#include "engine/core/WallClock.h"
#include "engine/resources/TextureCache.h"
#include "engine/settings/SettingsStore.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "framework/diffuse/KAVODiffuse.h"
#include "minigame1/BattleScene.h"
#include "minigame1/BulletSprite.h"
#include "minigame1/EnemySprite.h"
#include "minigame1/WeaponSprite.h"
#include "scenes/ChoosingScene.h"
#include "scenes/ConfirmLayer.h"
#include "scenes/SelectGameScene.h"
#include "tests/game/BattleFixture.h"

namespace {

// The usual battle here has identical cannons, so two weapons can differ only by their place in
// the list, which is also their lane. The helpers drive the battle directly, without waiting for a
// bullet to fly or an enemy to walk.
class BattleSceneTest : public BattleFixture {
protected:
    // `count` cannon weapons (all with a flight), jelly enemies that walk.
    void useCannons(int count, const std::string& extra = "") {
        std::vector<std::string> weapons(static_cast<size_t>(count),
                                         std::string("<key>texture</key><string>") + kCannon + "</string>" +
                                             frames("bullet", {"mg1_bullet_ball_1.png"}));
        useBattleFile(battleFile(weapons, {frames("walk", {kJellyWalk})}, extra));
    }
    // One frame of the battle's own update only (no action moves, so nothing walks).
    void updateOnce() { battle->update(1.0f / 60); }
    // Adds to the present score and does not set it: each hit gets a fresh enemy that is in no
    // list, so the enemies alive stay as they are. With zero hits it only reads the score.
    int scoreAfterHits(int hits) {
        for (int i = 0; i < hits; ++i) battle->enemyHit(EnemySprite::create());
        return battle->getScore();
    }
    bb::Vec2 weaponCentre(int i) const { return worldCentre(battle->getWeapons().at(static_cast<size_t>(i))); }
};

TEST_F(BattleSceneTest, WeaponsFlyInOneAfterAnotherAndTheLastStartsTheGame) {
    useCannons(3);
    ASSERT_TRUE(openBattle());
    const float W = bb::Director::getInstance()->getVisibleSize().width;
    ASSERT_EQ(battle->getWeapons().size(), 3u);
    EXPECT_FLOAT_EQ(battle->getWeapons().at(2)->getPositionY(), -100.0f) << "starts below the screen";
    // Arrivals are 0.2 s apart, so the third weapon is due at 0.9 s: the first look, at 0.75 s,
    // finds two in place, and the second, at 0.95 s, finds the game started.
    advance(0.75f);
    EXPECT_FALSE(battle->isPlaying());
    EXPECT_EQ(soundCalls("playEffect", "sound/pressed.mp3"), 2) << "a click for each weapon in place (0.5 s, 0.7 s)";
    advance(0.2f);
    EXPECT_TRUE(battle->isPlaying());
    EXPECT_EQ(soundCalls("playEffect", "sound/pressed.mp3"), 3);
    for (size_t i = 0; i < 3; ++i) {
        WeaponSprite* weapon = battle->getWeapons().at(i);
        // The width is cut into equal lanes with a weapon in the middle of each; a width of 900
        // would put the three at 150, 450 and 750.
        EXPECT_FLOAT_EQ(weapon->getPositionX(), W / 6 + W / 3 * static_cast<float>(i)) << i;
        EXPECT_FLOAT_EQ(weapon->getPositionY(), weapon->getBoundingBox().size.height / 2 + 5) << i;
    }
    EXPECT_EQ(battle->getScoreLabel()->getString(), "0");
}

TEST_F(BattleSceneTest, AHorizontalBattleStacksTheWeaponsUpTheRightEdgeFirstLowest) {
    useCannons(3, "<key>orientation</key><integer>1</integer>");
    ASSERT_TRUE(openAndStart());
    const bb::Size visible = bb::Director::getInstance()->getVisibleSize();
    for (size_t i = 0; i < 3; ++i) {
        WeaponSprite* weapon = battle->getWeapons().at(i);
        EXPECT_FLOAT_EQ(weapon->getPositionX(), visible.width - weapon->getBoundingBox().size.width / 2 - 5);
        // The same division as in the vertical battle, now along the height: index 0 has the
        // smallest y and so stands lowest.
        EXPECT_FLOAT_EQ(weapon->getPositionY(), visible.height / 6 + visible.height / 3 * static_cast<float>(i));
    }
    // Its enemies come in from the left edge of their weapon's lane; its bullets go left.
    advanceFrames(1);
    ASSERT_EQ(EnemySprite::getEnemies().size(), 1u);
    EXPECT_LT(EnemySprite::getEnemies().at(0)->getPositionX(), 10.0f);
    BulletSprite* bullet = battle->weaponFire(2);
    // Half a second has to bring the bullet from the right edge to about the middle of the screen,
    // with ten units of slack, while its y stays that of its lane.
    advance(0.5f);
    EXPECT_FLOAT_EQ(bullet->getPositionY(), battle->getWeapons().at(2)->getPositionY());
    EXPECT_LT(bullet->getPositionX(), visible.width / 2 + 10);
}

TEST_F(BattleSceneTest, ATouchWhileTheWeaponsFlyInDoesNotStopThemAndTheGameStarts) {
    useBattleFile(battleFile({std::string("<key>texture</key><string>") + kCannon + "</string>" +
                              frames("attack", {"mg1_cannon_attack_1.png", "mg1_cannon_attack_2.png"})},
                             {frames("walk", {kJellyWalk})}));
    ASSERT_TRUE(openBattle());
    // A single weapon lands at 0.5 s, so the touch at 0.3 s falls inside the flight and the look
    // at 0.7 s comes after it.
    advance(0.3f);
    touchDown(weaponCentre(0));
    touchUp(weaponCentre(0));
    EXPECT_TRUE(BulletSprite::getBullets().empty()) << "no shot before the game";
    advance(0.4f);
    EXPECT_TRUE(battle->isPlaying()) << "the weapon arrived";
    EXPECT_GT(battle->getWeapons().at(0)->getPositionY(), 0.0f);
}

TEST_F(BattleSceneTest, TheSpawnChanceHalvesPerEnemyAndGrowsWithTheScore) {
    useCannons(2);
    ASSERT_TRUE(openAndStart());
    EnemySprite::clear();
    EXPECT_FLOAT_EQ(battle->spawnChance(), 1.0f) << "none alive: one comes at once";
    // The enemies stand far outside the screen and the lanes, so they count as alive without
    // taking part in anything else.
    placeEnemy(bb::Vec2(-500, -500));
    EXPECT_EQ(battle->spawnChance(), 0.01f);
    placeEnemy(bb::Vec2(-500, -500));
    EXPECT_EQ(battle->spawnChance(), 0.005f);
    // Dropping the second enemy from the list brings the chance back to 0.01, although its sprite
    // is still a child of the battle: the chance counts the list. The 100 hits that follow then
    // raise 0.01 fourfold to 0.04.
    EnemySprite::getEnemies().popBack();
    ASSERT_EQ(scoreAfterHits(100), 100);
    EXPECT_EQ(battle->spawnChance(), 0.04f);
}

// The per-frame draw itself, not only the chance it is drawn against: over many frames on a
// fixed seed a new enemy comes about as often as the chance says, and the lane and the kind
// are drawn over their whole range.
TEST_F(BattleSceneTest, TheSpawnDrawFollowsTheChanceAndEveryLaneAndKindComes) {
    const std::string cannon = std::string("<key>texture</key><string>") + kCannon + "</string>";
    useBattleFile(battleFile({cannon, cannon, cannon}, {frames("walk", {kJellyWalk}), frames("walk", {kJellyWalk}),
                                                        frames("walk", {kJellyWalk})}));
    ASSERT_TRUE(openAndStart());
    EnemySprite::clear();
    placeEnemy(bb::Vec2(-500, -500));
    ASSERT_FLOAT_EQ(battle->spawnChance(), 0.02f);   // 3 weapons, score 0, one alive: 2^1 x 0.01
    // The seed is set after the start because starting a battle seeds the generator from the clock
    // and would undo it.
    bb::seedRandom(20260101);
    int spawns = 0;
    const int draws = 10000;
    // The call only draws and adds no enemy, so one stays alive and the chance is the same 0.02
    // for all 10000 draws. The spread of such a count is about 14, which puts the limits of 140
    // and 260 more than four spreads away from 200.
    for (int i = 0; i < draws; ++i) spawns += battle->isCreateEnemy();
    EXPECT_GT(spawns, 140);   // 200 expected; an inverted draw gives about 9800
    EXPECT_LT(spawns, 260);

    EnemySprite::clear();
    int lanes[3] = {0, 0, 0};
    int kinds[3] = {0, 0, 0};
    // Enemies are created directly here, past the draw, because with hundreds alive the chance
    // would be next to nothing.
    for (int i = 0; i < 300; ++i) battle->createEnemy();
    ASSERT_EQ(EnemySprite::getEnemies().size(), 300u);
    for (EnemySprite* enemy : EnemySprite::getEnemies()) {
        // An enemy takes its x from the weapon of its lane unchanged, so an exact comparison of
        // floats finds the lane.
        for (int lane = 0; lane < 3; ++lane)
            lanes[lane] += enemy->getPositionX() == battle->getWeapons().at(static_cast<size_t>(lane))->getPositionX();
        for (int kind = 0; kind < 3; ++kind)
            kinds[kind] += enemy->getConfig() == battle->getEnemyConfigs().at(static_cast<size_t>(kind));
    }
    // The spread of each count is about 8, so a fair draw stays well above 60, while a lane or
    // kind that is left out gives 0.
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(lanes[i], 60) << "lane " << i;   // 100 each expected
        EXPECT_GT(kinds[i], 60) << "kind " << i;
    }
}

TEST_F(BattleSceneTest, TheBaseWalkTimeShrinksWithTheScoreToItsMinimum) {
    useCannons(1);
    ASSERT_TRUE(openAndStart());
    // With the default limits of 8 s and 1 s and a cap of 100, the time is (8 - 1) x (1 - score /
    // 100), but not less than 1. A score of 85 gives 1.05; 86 would give 0.98 and is held at 1, as
    // is every score past the cap.
    const struct {
        int score;
        float seconds;
    } cases[] = {{0, 7.0f}, {50, 3.5f}, {85, 1.05f}, {86, 1.0f}, {300, 1.0f}};
    int score = 0;
    for (const auto& c : cases) {
        // Only the difference is hit, since the score carries over between the cases: 0, 50, 35, 1
        // and then 214 hits.
        score = scoreAfterHits(c.score - score);
        EXPECT_NEAR(battle->walkDuration(), c.seconds, 1e-5f) << c.score;
    }
}

TEST_F(BattleSceneTest, ABulletHitsAnEnemyItHasReachedOrPassedInItsLaneOnly) {
    useCannons(2);
    ASSERT_TRUE(openAndStart());
    EnemySprite::clear();
    BulletSprite::clear();
    const float lane = battle->getWeapons().at(0)->getPositionX();
    const struct {
        float bulletX, bulletY;
        bool hits;
        const char* what;
    } cases[] = {
        {lane, 399.0f, false, "below the enemy"},
        {lane, 400.0f, true, "level with it"},
        {lane, 650.0f, true, "passed it between two frames"},
        {lane + 0.001f, 450.0f, false, "another lane, however close"},
    };
    // The battle's update runs without any action moving, so the positions compared are exactly
    // those in the table. Bullets fly up and enemies come down, hence a bullet at or above the
    // enemy's y has met it.
    for (const auto& c : cases) {
        EnemySprite* enemy = placeEnemy(bb::Vec2(lane, 400));
        placeBullet(bb::Vec2(c.bulletX, c.bulletY));
        const int before = battle->getScore();
        updateOnce();
        EXPECT_EQ(battle->getScore() - before, c.hits ? 1 : 0) << c.what;
        // The question is about this one enemy and not the size of the list, because the same
        // update may bring in a new enemy.
        EXPECT_EQ(EnemySprite::getEnemies().contains(enemy), !c.hits) << c.what;
        EXPECT_EQ(BulletSprite::getBullets().size(), c.hits ? 0u : 1u) << c.what;
        EXPECT_EQ(battle->getScoreLabel()->getString(), std::to_string(battle->getScore()));
        // A miss leaves both sprites listed, and the next case's bullet could then hit the old
        // enemy.
        EnemySprite::clear();
        BulletSprite::clear();
    }
}

TEST_F(BattleSceneTest, OfTwoEnemiesInALaneTheFirstListedThatTheBulletReachedIsHit) {
    useCannons(1);
    ASSERT_TRUE(openAndStart());
    EnemySprite::clear();
    const float lane = battle->getWeapons().at(0)->getPositionX();
    EnemySprite* high = placeEnemy(bb::Vec2(lane, 600));
    EnemySprite* low = placeEnemy(bb::Vec2(lane, 300));
    placeBullet(bb::Vec2(lane, 350));
    updateOnce();
    EXPECT_TRUE(EnemySprite::getEnemies().contains(high)) << "not reached";
    EXPECT_FALSE(EnemySprite::getEnemies().contains(low));
    EXPECT_EQ(battle->getScore(), 1);

    // The high enemy has to go: at 600 it lies below the next bullets' 700 and is listed first, so
    // it would take one of them.
    EnemySprite::clear();
    EnemySprite* first = placeEnemy(bb::Vec2(lane, 300));
    EnemySprite* second = placeEnemy(bb::Vec2(lane, 200));
    placeBullet(bb::Vec2(lane, 700));
    placeBullet(bb::Vec2(lane, 700));
    // Both bullets have passed both enemies. The first takes the first listed, which leaves the
    // list at once, so the second bullet finds the other; two points on top of the one before make
    // 3.
    updateOnce();
    EXPECT_FALSE(EnemySprite::getEnemies().contains(first));
    EXPECT_FALSE(EnemySprite::getEnemies().contains(second)) << "each bullet hits one enemy";
    EXPECT_EQ(battle->getScore(), 3);
}

TEST_F(BattleSceneTest, WithNoEnemyAliveOneComesInTheNextFrameInARandomLane) {
    useCannons(3);
    ASSERT_TRUE(openAndStart());
    EnemySprite::clear();
    advanceFrames(1);
    ASSERT_EQ(EnemySprite::getEnemies().size(), 1u);
    EnemySprite* enemy = EnemySprite::getEnemies().at(0);
    bool inALane = false;
    for (WeaponSprite* weapon : battle->getWeapons()) inALane |= weapon->getPositionX() == enemy->getPositionX();
    EXPECT_TRUE(inALane);
    // The enemy may already have walked for a moment in the frame it came in, hence the two units
    // of slack.
    EXPECT_NEAR(enemy->getPositionY(), bb::Director::getInstance()->getVisibleSize().height, 2.0f);
    // The fraction is cut off, so an x of 170 gives order 3, 512 gives 2 and 853 gives 1: enemies
    // further left are drawn in front.
    EXPECT_EQ(enemy->getLocalZOrder(), 3 - static_cast<int>((enemy->getPositionX() * 3) / 1024));
}

TEST_F(BattleSceneTest, HoldingFiresAtOnceThenEvery0Point2To0Point25SecondsUntilLifted) {
    useCannons(2);
    ASSERT_TRUE(openAndStart());
    std::vector<double> shots;
    size_t seen = 0;
    // Turns the growing total of fire sounds into times: every call not seen before is stamped
    // with the present time. It has to run after each single frame, or shots from different frames
    // would share one time.
    auto countShots = [&] {
        const size_t calls = static_cast<size_t>(soundCalls("playEffect", "sound/fire.mp3"));
        for (; seen < calls; ++seen) shots.push_back(driver().getTime());
    };
    touchDown(weaponCentre(0));
    countShots();
    ASSERT_EQ(shots.size(), 1u) << "at once";
    driver().touchBegan(weaponCentre(1), 1);   // a second finger while the cooldown runs: ignored
    // Ninety frames are 1.5 s, and with at most 0.25 s between shots that makes six more after the
    // first. Asking for six in all leaves room for one at the edge.
    for (int frame = 0; frame < 90; ++frame) {
        advanceFrames(1);
        countShots();
    }
    touchUp(weaponCentre(0));
    ASSERT_GE(shots.size(), 6u);
    for (size_t i = 1; i < shots.size(); ++i) {
        EXPECT_GE(shots[i] - shots[i - 1], 0.2 - 1e-6) << i;
        EXPECT_LE(shots[i] - shots[i - 1], 0.25 + 1e-6) << i;
    }
    const size_t held = shots.size();
    // A full second is at least four cooldowns, so a hold that had outlived the lifted finger
    // would show.
    advance(1);
    countShots();
    EXPECT_EQ(shots.size(), held) << "lifted: no more shots";
    EXPECT_FALSE(battle->isHolding());
    EXPECT_EQ(battle->getHeldWeapon(), -1);
}

TEST_F(BattleSceneTest, ACancelledTouchEndsTheHold) {
    useCannons(1);
    ASSERT_TRUE(openAndStart());
    touchDown(weaponCentre(0));
    EXPECT_TRUE(battle->isHolding());
    // A cancelled touch brings no lift after it, so it has to end the hold by itself; otherwise
    // the weapon would go on firing with no finger on it.
    driver().touchCancelled(weaponCentre(0));
    EXPECT_FALSE(battle->isHolding());
}

TEST_F(BattleSceneTest, WhilePausedATouchFiresAtMostOneShot) {
    useCannons(1);
    ASSERT_TRUE(openAndStart());
    advance(0.5f);
    tapNode(find("button_pause"));
    EXPECT_FALSE(battle->isPlaying());
    EXPECT_NE(battle->getChildByTag(101), nullptr);
    const int before = soundCalls("playEffect", "sound/fire.mp3");
    // Each hold lasts twice the longest cooldown, so a running game would fire in every round.
    // Here the first touch finds the weapon ready and fires, and the cooldown that shot begins
    // does not run down while paused, so the later touches get nothing.
    for (int i = 0; i < 3; ++i) {
        touchDown(weaponCentre(0));
        advance(0.5f);
        touchUp(weaponCentre(0));
    }
    EXPECT_EQ(soundCalls("playEffect", "sound/fire.mp3") - before, 1) << "the cooldown stands still";
}

TEST_F(BattleSceneTest, TheOverlaysCallbacksPauseCountResumeAndRestart) {
    useCannons(1);
    ASSERT_TRUE(openAndStart());
    advance(1);
    // The first argument names the sender and the second its action. Sender 100 asks for the
    // pause, and the overlays answer under their own child tags: 101 for the pause dialog, 102 for
    // the count-down and 103 for the game over.
    battle->callback(100, 0);
    ASSERT_NE(battle->getChildByTag(101), nullptr);
    EnemySprite* walker = EnemySprite::getEnemies().at(0);
    const float y = walker->getPositionY();
    advance(1);
    EXPECT_FLOAT_EQ(walker->getPositionY(), y) << "the enemies stand still";

    battle->callback(101, 99);   // an action the pause dialog never sends
    battle->callback(7, 100);    // a tag no overlay has
    EXPECT_NE(battle->getChildByTag(101), nullptr);
    EXPECT_FALSE(battle->isPlaying());

    // Resuming takes two steps: the dialog gives way to the count-down, and only the count-down's
    // own -1 sets the game playing again.
    battle->callback(101, 100);  // resume: the count-down
    advanceFrames(1);
    EXPECT_EQ(battle->getChildByTag(101), nullptr);
    EXPECT_NE(battle->getChildByTag(102), nullptr);
    EXPECT_FALSE(battle->isPlaying());
    battle->callback(102, -1);
    advanceFrames(1);
    EXPECT_EQ(battle->getChildByTag(102), nullptr);
    EXPECT_TRUE(battle->isPlaying());
    EXPECT_LT(walker->getPositionY(), y) << "walking on from where it stood";

    battle->callback(100, 0);
    battle->callback(101, 103);  // close: still paused, no dialog
    EXPECT_EQ(battle->getChildByTag(101), nullptr);
    EXPECT_FALSE(battle->isPlaying());
    battle->callback(100, 0);
    battle->callback(101, 101);  // restart: a new game in the same scene, no count-down
    EXPECT_TRUE(battle->isPlaying());
    EXPECT_EQ(battle->getChildByTag(102), nullptr);
    // A restart keeps the scene, so a second set of weapons beside the first would show up here as
    // two.
    EXPECT_EQ(battle->getWeapons().size(), 1u);
}

TEST_F(BattleSceneTest, TheEnginesNodePauseAlsoPausesTheGameAndOpensTheDialog) {
    useCannons(1);
    ASSERT_TRUE(openAndStart());
    battle->pause();
    EXPECT_FALSE(battle->isPlaying());
    EXPECT_NE(battle->getChildByTag(101), nullptr);
    battle->resume();
    EXPECT_FALSE(battle->isPlaying()) << "only the dialog's resume and the count-down go on";
    // Leaving the stage pauses too; a game already under a dialog stays as it is: still one
    // dialog, still not playing.
    battle->retain();
    runScene(bb::Scene::create());
    advanceFrames(1);
    EXPECT_FALSE(battle->isPlaying());
    // The dialogs are counted because a lookup by tag would look the same with one dialog as with
    // two.
    int dialogs = 0;
    for (bb::Node* child : battle->getChildren()) dialogs += child->getTag() == 101;
    EXPECT_EQ(dialogs, 1);
    battle->release();
}

TEST_F(BattleSceneTest, LeavingTheStageMidGamePausesItUnderTheDialog) {
    useCannons(1);
    ASSERT_TRUE(openAndStart());
    ASSERT_TRUE(battle->isPlaying());
    // Replacing the scene drops its reference to the battle, so the test holds one of its own to
    // be able to look at it afterwards. Unlike the case above, the game is still playing when it
    // leaves, so the dialog can only come from the leaving.
    battle->retain();
    runScene(bb::Scene::create());
    advanceFrames(1);
    EXPECT_FALSE(battle->isPlaying());
    EXPECT_NE(battle->getChildByTag(101), nullptr) << "the pause dialog waits for the player's return";
    battle->release();
}

TEST_F(BattleSceneTest, AnEnemyReachingItsWeaponEndsTheGameOnceAndARestartBeginsAfresh) {
    useCannons(1, "<key>max_enemy_walk_duration</key><real>2.0</real><key>min_enemy_walk_duration</key><real>1.0</real>");
    ASSERT_TRUE(openAndStart());
    // A score above zero is needed first, or the label reading "0" after the restart would prove
    // nothing.
    scoreAfterHits(4);
    // Two enemies arriving in the same frame end one game.
    battle->onEnemyAction(0);
    battle->onEnemyAction(0);
    EXPECT_FALSE(battle->isPlaying());
    int dialogs = 0;
    for (bb::Node* child : battle->getChildren()) dialogs += child->getTag() == 103;
    EXPECT_EQ(dialogs, 1);
    battle->onEnemyAction(5);   // an action no enemy sends
    EXPECT_FALSE(battle->isPlaying());

    // In the game over dialog action 100 is the restart, while the same number from the pause
    // dialog means resume.
    battle->callback(103, 100);
    EXPECT_EQ(battle->getChildByTag(103), nullptr);
    EXPECT_EQ(battle->getScoreLabel()->getString(), "0") << "at once";
    EXPECT_TRUE(EnemySprite::getEnemies().empty());
    advanceFrames(1);
    EXPECT_EQ(EnemySprite::getEnemies().size(), 1u) << "the first enemy in the next frame";

    advance(3);   // nobody fires: the walk of at most 1.2 x 1 s ends the game
    EXPECT_FALSE(battle->isPlaying());
    EXPECT_NE(battle->getChildByTag(103), nullptr);
}

// A restart keeps the scene, so the next game over's promotion must be asked for ahead at every
// round, not only when the battle is entered: here the next call brings up the like prompt,
// whose sheet would otherwise be decoded on the main thread as the game over opens.
TEST_F(BattleSceneTest, EveryRoundAsksAheadForWhatItsGameOverWillShow) {
    useCannons(1);
    ASSERT_TRUE(openAndStart());
    battle->onEnemyAction(0);   // the first game over: the run's first promotion call
    ASSERT_FALSE(battle->isPlaying());
    // These settings make the like prompt the next promotion. They have to be in place before the
    // restart, because the new round asks ahead as it begins.
    bb::SettingsStore::getInstance()->setIntegerForKey(KAVODiffuse::kCallTimesKey, 0);
    bb::SettingsStore::getInstance()->setBoolForKey(KAVODiffuse::kHasRateKey, false);
    bb::TextureCache* textures = bb::TextureCache::getInstance();
    const char* likeSheet = "diffusex/diffuse_ui.png";
    // The sheet must not be loaded yet, or finding it later would say nothing about the restart.
    ASSERT_EQ(textures->getTextureForKey(likeSheet), nullptr);

    battle->callback(103, 100);   // restart in place
    // The sleep gives a decode on another thread real time, which stepping frames alone does not,
    // and the frame lets the main loop take up the result. After 300 rounds, 1.5 s of sleeping,
    // the wait gives up.
    for (int i = 0; i < 300 && !textures->getTextureForKey(likeSheet); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        advanceFrames(1);
    }
    EXPECT_NE(textures->getTextureForKey(likeSheet), nullptr);
}

TEST_F(BattleSceneTest, EveryBattleStartIsSeededFromTheClockSoAFixedClockRepeatsIt) {
    useCannons(3);
    auto firstLanes = [this] {
        std::vector<int> lanes;
        openAndStart();
        // Emptying the list makes the chance 1, so every frame brings exactly one enemy and its
        // lane can be noted.
        for (int i = 0; i < 12; ++i) {
            EnemySprite::clear();
            advanceFrames(1);
            const float x = EnemySprite::getEnemies().at(0)->getPositionX();
            for (int lane = 0; lane < 3; ++lane)
                if (x == battle->getWeapons().at(static_cast<size_t>(lane))->getPositionX()) lanes.push_back(lane);
        }
        return lanes;
    };
    // Both battles start at the same fixed second and so get the same seed. The clock is released
    // before the checks, so that a failure cannot leave it fixed for other tests.
    bb::fixCurrentTime(1767225600);
    const std::vector<int> first = firstLanes();
    const std::vector<int> again = firstLanes();
    bb::releaseCurrentTime();
    // Twelve entries show that every enemy matched a lane and that two empty lists are not being
    // compared. Equal sequences by luck would be one case in 3^12, or 531441.
    EXPECT_EQ(first.size(), 12u);
    EXPECT_EQ(first, again);
}

TEST_F(BattleSceneTest, TheTwoBackgroundCopiesLeapfrogOverlappingByTwoUnits) {
    useCannons(1, "<key>background_moving</key><true/>");
    ASSERT_TRUE(openBattle());
    bb::ImageView* a = battle->getBackgroundA();
    bb::ImageView* b = battle->getBackgroundB();
    const float H = bb::Director::getInstance()->getVisibleSize().height;
    const float bh = a->getBoundingBox().size.height;
    ASSERT_GE(bh, H) << "one copy covers the screen";
    EXPECT_FLOAT_EQ(b->getPositionY(), bh);
    advance(10);
    // For a height of 800 the speed is 16 units a second, so after 10 s copy A stands at -160,
    // with B still one picture height above it.
    EXPECT_NEAR(a->getPositionY(), -H / 50 * 10, 0.5f) << "a screen height every 50 s";
    EXPECT_NEAR(b->getPositionY() - a->getPositionY(), bh, 0.5f);
    // A full length takes 50 x bh / H seconds, 10 of which are over. With a picture of 1000 on a
    // height of 800 that is 62.5 s, so 52.5 remain, and the extra 0.05 s carries A past its jump.
    advance(50 * bh / H - 10 + 0.05f);   // A has run its first length and starts again on top
    EXPECT_NEAR(a->getPositionY() - b->getPositionY(), bh - 2, 0.5f);
}

TEST_F(BattleSceneTest, TheDinosaursCompletionDialogOpensTheBattleAsMiniGameOne) {
    useShippedBattleFile();
    ChoosingScene::s_AssembleIndex = 1;
    // Set to 0 beforehand, so that the 1 found at the end must come from the button.
    SelectGameScene::s_selectGameIndex = 0;
    bb::Scene* dialogScene = bb::Scene::create();
    dialogScene->addChild(ConfirmLayer::create());
    runScene(dialogScene);
    tapNode(find("battle_btn"));
    advanceFrames(2);
    ASSERT_NE(runningScene(), dialogScene);
    EXPECT_NE(dynamic_cast<BattleScene*>(runningScene()->getChildren().at(0)), nullptr);
    EXPECT_EQ(SelectGameScene::s_selectGameIndex, 1);
    EXPECT_EQ(soundCalls("playEffect", "sound/select_game.mp3"), 1);
}

TEST_F(BattleSceneTest, WithABadBattleFileTheCompletionDialogStays) {
    // Without a battle file no battle scene can be made, so the tap has nothing to change to, and
    // the dialog must keep its button for another try.
    useBattleFile(std::nullopt);
    ChoosingScene::s_AssembleIndex = 1;
    bb::Scene* dialogScene = bb::Scene::create();
    dialogScene->addChild(ConfirmLayer::create());
    runScene(dialogScene);
    tapNode(find("battle_btn"));
    advanceFrames(2);
    EXPECT_EQ(runningScene(), dialogScene);
    EXPECT_NE(find("battle_btn"), nullptr);
}

}  // namespace
