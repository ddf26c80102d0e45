// The battle file: its defaults, the shipped content, and files that are missing or wrong.
#include <gtest/gtest.h>

#include "engine/resources/SpriteFrameCache.h"
#include "engine/runtime/Director.h"
#include "engine/resources/Animation.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ImageView.h"
#include "framework/KAVOManager.h"
#include "minigame1/BattleScene.h"
#include "minigame1/EnemyConfig.h"
#include "minigame1/EnemySprite.h"
#include "minigame1/WeaponConfig.h"
#include "minigame1/WeaponSprite.h"
#include "scenes/SelectGameScene.h"
#include "tests/game/BattleFixture.h"

namespace {

class BattleConfigTest : public BattleFixture {};

TEST_F(BattleConfigTest, AFileWithOnlyWeaponsAndEnemiesGetsEveryDefault) {
    useBattleFile(battleFile({""}, {""}));
    ASSERT_TRUE(openBattle());
    EXPECT_EQ(battle->getOrientation(), 0);
    EXPECT_TRUE(battle->isVertical());
    EXPECT_EQ(battle->getEnemyKilledCap(), 100);
    EXPECT_FLOAT_EQ(battle->getMaxWalkDuration(), 8.0f);
    EXPECT_FLOAT_EQ(battle->getMinWalkDuration(), 1.0f);
    EXPECT_FALSE(battle->isBackgroundMoving());
    EXPECT_FALSE(battle->getBackgroundB()->isVisible()) << "a still background shows one copy";

    ASSERT_EQ(battle->getWeaponConfigs().size(), 1u);
    WeaponConfig* weapon = battle->getWeaponConfigs().at(0);
    EXPECT_EQ(weapon->getTexture(), "'");
    EXPECT_EQ(weapon->getHoldAnimation(), nullptr);
    EXPECT_EQ(weapon->getAttackAnimation(), nullptr);
    EXPECT_EQ(weapon->getBulletAnimation(), nullptr);
    EXPECT_EQ(weapon->getFireSound(), "sound/fire.mp3");
    EXPECT_EQ(weapon->getExplodeSound(), "");
    EXPECT_TRUE(weapon->isAutofire());
    EXPECT_TRUE(weapon->isMovable());
    EXPECT_EQ(weapon->getAffectType(), 1);

    ASSERT_EQ(battle->getEnemyConfigs().size(), 1u);
    EnemyConfig* enemy = battle->getEnemyConfigs().at(0);
    EXPECT_EQ(enemy->getWalkAnimation(), nullptr);
    EXPECT_EQ(enemy->getDieAnimation(), nullptr);
    EXPECT_EQ(enemy->getAttackSound(), "sound/enemy_attack.mp3");
    EXPECT_EQ(enemy->getHitSound(), "sound/enemy_hit.msp3") << "the content's own spelling";
    EXPECT_GE(soundCalls("preloadEffect", "sound/fire.mp3"), 1);
    EXPECT_GE(soundCalls("preloadEffect", "sound/enemy_hit.msp3"), 1);
}

TEST_F(BattleConfigTest, TheShippedBattleIsTheDinosaursThreeWeaponsAgainstThreeMonsters) {
    useShippedBattleFile();
    ASSERT_TRUE(openBattle());
    EXPECT_TRUE(battle->isVertical());
    EXPECT_TRUE(battle->isBackgroundMoving());
    ASSERT_EQ(battle->getWeaponConfigs().size(), 3u);
    ASSERT_EQ(battle->getEnemyConfigs().size(), 3u);
    for (WeaponConfig* weapon : battle->getWeaponConfigs()) {
        for (bb::Animation* animation : {weapon->getHoldAnimation(), weapon->getAttackAnimation(), weapon->getBulletAnimation()}) {
            ASSERT_NE(animation, nullptr) << weapon->getTexture();
            EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.1f);
            EXPECT_FALSE(animation->getRestoreOriginalFrame());
        }
        EXPECT_NE(weapon->getFireSound(), "sound/fire.mp3") << "each weapon has its own sound";
        EXPECT_GE(soundCalls("preloadEffect", weapon->getFireSound()), 1);
    }
    int ownHitSounds = 0;
    int ownAttackSounds = 0;
    for (EnemyConfig* enemy : battle->getEnemyConfigs()) {
        ASSERT_NE(enemy->getWalkAnimation(), nullptr);
        ASSERT_NE(enemy->getDieAnimation(), nullptr);
        ASSERT_NE(enemy->getAttackAnimation(), nullptr);
        ownHitSounds += enemy->getHitSound() != "sound/enemy_hit.msp3";
        ownAttackSounds += enemy->getAttackSound() != "sound/enemy_attack.mp3";
    }
    EXPECT_EQ(ownHitSounds, 2) << "one kind keeps the default hit, so the default file is played";
    EXPECT_EQ(ownAttackSounds, 1);
    for (const auto& call : audio().calls()) {
        if (call.op != "preloadEffect") continue;
        EXPECT_TRUE(call.found) << call.file << " is not in the asset tree";
    }
    // Every weapon is big enough for a small finger.
    for (WeaponSprite* weapon : battle->getWeapons()) {
        EXPECT_GE(weapon->getBoundingBox().size.width, 88.0f);
        EXPECT_GE(weapon->getBoundingBox().size.height, 88.0f);
    }
}

TEST_F(BattleConfigTest, AFileWithoutWeaponsOrEnemiesGivesNoSceneAndTheCallerStays) {
    const std::optional<std::string> files[] = {
        std::nullopt,
        "<plist version=\"1.0\"><dict><key>character</key><array/></dict></plist>",
        "<plist version=\"1.0\"><dict><key>enemy</key><array/></dict></plist>",
        "this is not a plist",
        // Empty lists: with no weapon the game could never start, with no enemy kind never end.
        battleFile({}, {""}),
        battleFile({std::string("<key>texture</key><string>") + kCannon + "</string>"}, {}),
        "<plist version=\"1.0\"><dict><key>character</key><string>cannon</string><key>enemy</key><array/></dict></plist>",
    };
    for (const auto& file : files) {
        useBattleFile(file);
        logLines.clear();
        bb::Scene* home = bb::Scene::create();
        runScene(home);
        EXPECT_EQ(BattleScene::createScene(), nullptr) << file.value_or("(no file)");
        advanceFrames(2);
        EXPECT_EQ(runningScene(), home);
        int battleLines = 0;
        for (const auto& line : logLines) battleLines += line.rfind("battle:", 0) == 0;
        EXPECT_EQ(battleLines, 1) << file.value_or("(no file)");
        EXPECT_TRUE(bb::SpriteFrameCache::getInstance()->hasSpriteFrame(kCannon)) << "the sheets are loaded anyway";
    }
}

// The selection screen's card zooms to the centre, finds no battle to open, and goes back to
// where it was: the screen stays usable, and a second tap does the same.
TEST_F(BattleConfigTest, TheCardOfABattleThatCannotBeBuiltShrinksBack) {
    useBattleFile(battleFile({}, {""}));
    KAVOManager::getInstance()->setIntegerForKey("assemble_completed_index", 1);
    bb::Scene* select = SelectGameScene::createScene();
    runScene(select);
    advance(1.0f);   // the cards' entrance
    bb::Node* card = find("button_1");
    ASSERT_NE(card, nullptr);
    const bb::Vec2 centre = worldCentre(card);
    const float scale = card->getScale();
    const int zOrder = card->getLocalZOrder();
    for (int tap = 1; tap <= 2; ++tap) {
        SCOPED_TRACE(testing::Message() << "tap " << tap);
        logLines.clear();
        tapNode(card);
        advance(0.5f);   // the zoom: no battle
        EXPECT_EQ(runningScene(), select);
        EXPECT_GT(card->getScale(), scale * 2);
        advance(0.6f);   // and back
        EXPECT_FLOAT_EQ(card->getScale(), scale);
        EXPECT_NEAR(worldCentre(card).x, centre.x, 0.5f);
        EXPECT_NEAR(worldCentre(card).y, centre.y, 0.5f);
        EXPECT_EQ(card->getLocalZOrder(), zOrder);
        int cardLines = 0;
        for (const auto& line : logLines) cardLines += line.find("its card goes back") != std::string::npos;
        EXPECT_EQ(cardLines, 1);
    }
    EXPECT_EQ(SelectGameScene::s_selectGameIndex, 0) << "no game was started";
}

TEST_F(BattleConfigTest, NumbersFromTheFileReplaceTheDefaults) {
    useBattleFile(battleFile({""}, {""},
                             "<key>orientation</key><integer>1</integer><key>enemy_killed_cap</key><integer>40</integer>"
                             "<key>max_enemy_walk_duration</key><real>12.5</real>"
                             "<key>min_enemy_walk_duration</key><string>2</string>"
                             "<key>background_moving</key><true/>"));
    ASSERT_TRUE(openBattle());
    EXPECT_EQ(battle->getOrientation(), 1);
    EXPECT_EQ(battle->getEnemyKilledCap(), 40);
    EXPECT_FLOAT_EQ(battle->getMaxWalkDuration(), 12.5f);
    EXPECT_FLOAT_EQ(battle->getMinWalkDuration(), 2.0f);
    EXPECT_TRUE(battle->isBackgroundMoving());
}

// What the battle makes of entries it cannot use: no crash and no division by zero.
TEST_F(BattleConfigTest, OddEntriesAndUnknownFramesStillGiveABattle) {
    // An entry that is not a dictionary reads as an empty one: a weapon without a picture
    // still takes its lane and flies in, so the game starts.
    useBattleFile("<plist version=\"1.0\"><dict><key>character</key><array><string>cannon</string></array>"
                  "<key>enemy</key><array><integer>3</integer></array></dict></plist>");
    ASSERT_TRUE(openAndStart());
    EXPECT_TRUE(battle->isPlaying());
    EXPECT_EQ(battle->getWeapons().at(0)->getBoundingBox().size.width, 0.0f);
    EXPECT_EQ(battle->getEnemyConfigs().at(0)->getWalkAnimation(), nullptr);

    // Unknown frame names are left out of their flip-book; a flip-book with none is no flip-book.
    logLines.clear();
    useBattleFile(battleFile({"<key>texture</key><string>nope.png</string>" +
                              frames("hold", {"nope.png", kCannon, "nope2.png"}) + frames("bullet", {"nope.png"})},
                             {frames("walk", {"nope.png"})}, "<key>orientation</key><integer>7</integer>"));
    ASSERT_TRUE(openAndStart());
    EXPECT_TRUE(battle->isVertical()) << "an orientation other than 0 or 1 is the vertical battle";
    EXPECT_EQ(battle->getWeaponConfigs().at(0)->getHoldAnimation()->getFrames().size(), 1u);
    EXPECT_EQ(battle->getWeaponConfigs().at(0)->getBulletAnimation(), nullptr);
    EXPECT_EQ(battle->getEnemyConfigs().at(0)->getWalkAnimation(), nullptr);
    EXPECT_FALSE(logLines.empty());

    // Without its sheets and its meadow the battle still runs, with nothing to show.
    useBattleFile(battleFile({frames("hold", {kCannon})}, {frames("walk", {kJellyWalk})},
                             "<key>background_moving</key><true/>"),
                  {"minigame1_bg.jpg", "minigame1.plist", "minigame1_role.plist"});
    bb::SpriteFrameCache::destroyInstance();
    ASSERT_TRUE(openAndStart());
    advance(2);
    EXPECT_TRUE(battle->isPlaying());

    // A cap of zero would divide the difficulty curve by zero.
    useBattleFile(battleFile({""}, {""}, "<key>enemy_killed_cap</key><integer>0</integer>"));
    ASSERT_TRUE(openBattle());
    EXPECT_EQ(battle->getEnemyKilledCap(), 100);
}

// Walk durations and the cap under the number rule: a value that is not finite, is out of its
// range or is no number keeps the default, with one line each. NaN and 0 used to make every
// monster arrive at once.
TEST_F(BattleConfigTest, NumbersOutsideTheirRangeKeepTheDefaultWithOneLineEach) {
    for (const char* bad : {"<real>inf</real>", "<real>1e300</real>", "<real>nan</real>", "<real>0</real>",
                            "<real>-4</real>", "<string>soon</string>"}) {
        SCOPED_TRACE(bad);
        logLines.clear();
        useBattleFile(battleFile({""}, {""},
                                 std::string("<key>max_enemy_walk_duration</key>") + bad +
                                         "<key>min_enemy_walk_duration</key>" + bad + "<key>enemy_killed_cap</key>" +
                                         bad + "<key>orientation</key>" + bad));
        ASSERT_TRUE(openBattle());
        EXPECT_FLOAT_EQ(battle->getMaxWalkDuration(), 8.0f);
        EXPECT_FLOAT_EQ(battle->getMinWalkDuration(), 1.0f);
        EXPECT_EQ(battle->getEnemyKilledCap(), 100);
        EXPECT_EQ(battle->getOrientation(), 0);
        int numberLines = 0;
        for (const auto& line : logLines) numberLines += line.find("is used") != std::string::npos;
        EXPECT_EQ(numberLines, std::string(bad) == "<real>0</real>" ? 3 : 4) << "orientation 0 is a good one";
        EXPECT_GE(battle->walkDuration(), 1.0f);
    }
}

// A file listing thousands of weapons or monster kinds is cut to the first 16 weapons and 64
// kinds, with one line each: every entry costs flip-books and sounds, and a million of them
// never reached play.
TEST_F(BattleConfigTest, LongListsOfWeaponsAndMonsterKindsAreCut) {
    logLines.clear();
    useBattleFile(battleFile(std::vector<std::string>(500, ""), std::vector<std::string>(500, "")));
    ASSERT_TRUE(openBattle());
    EXPECT_EQ(battle->getWeaponConfigs().size(), 16u);
    EXPECT_EQ(battle->getEnemyConfigs().size(), 64u);
    int cutLines = 0;
    for (const auto& line : logLines) cutLines += line.find("are used") != std::string::npos;
    EXPECT_EQ(cutLines, 2);
}

}  // namespace
