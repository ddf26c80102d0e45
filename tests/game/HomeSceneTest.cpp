/*
 * Runs the home scene on the test driver and checks what a player would notice: which buttons
 * show, what is heard, and when the start button leads on to the choosing scene. Tests build a
 * scene, step enough time for its entrance, then look up nodes or count recorded host and sound
 * calls. Those counts add up over a test, so a second visit to the scene is judged by how far a
 * total has moved. The start button tests depend on the lengths of the animations, so their waits
 * must change together with those.
 */
#include "scenes/HomeScene.h"

#include "tests/game/GameFixture.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "framework/KAVOManager.h"
#include "scenes/ChoosingScene.h"

namespace {

class HomeSceneTest : public GameFixture {
protected:
    // Recognises the choosing scene by the type of its first child. The empty check has to come
    // before at(0), and a null running scene simply counts as no.
    bool showsBuildChoosing() {
        bb::Scene* scene = bb::Director::getInstance()->getRunningScene();
        return scene && !scene->getChildren().empty() &&
               dynamic_cast<ChoosingScene*>(scene->getChildren().at(0)) != nullptr;
    }
    static constexpr const char* kMusic = "sound/game_music.mp3";
};

TEST_F(HomeSceneTest, FreshInstallHidesTheMiniGameButtonUntilAModelIsCompleted) {
    driver().runScene(HomeScene::createScene());
    driver().stepSeconds(2.0f);
    EXPECT_NE(findShown("menu_start"), nullptr);
    EXPECT_NE(findShown("button_rate"), nullptr);
    EXPECT_NE(findShown("button_more_game"), nullptr);
    EXPECT_EQ(findShown("menu_battle"), nullptr);

    // The flag is stored before the second scene is built; the scene already running is not
    // expected to react to it.
    KAVOManager::getInstance()->setBoolForKey("is_assemble_completed", true);
    driver().runScene(HomeScene::createScene());
    driver().stepSeconds(2.0f);
    EXPECT_NE(findShown("menu_battle"), nullptr);
}

TEST_F(HomeSceneTest, EveryBuildHidesTheLoadingImage) {
    driver().runScene(HomeScene::createScene());
    driver().stepFrames(2);
    driver().runScene(HomeScene::createScene());
    driver().stepFrames(2);
    EXPECT_EQ(hostCalls("setLoadingHide"), 2);
    // The hiding call must also be the last host call made. The signature is in JNI form: no
    // arguments, no return value.
    EXPECT_EQ(bb::HostBridge::getCalls().back().signature, "()V");
}

TEST_F(HomeSceneTest, MusicStartsOnceAndComingBackDoesNotRestartIt) {
    driver().runScene(HomeScene::createScene());
    driver().stepFrames(2);
    EXPECT_EQ(soundCalls("playMusic", kMusic), 1);
    driver().runScene(HomeScene::createScene());
    driver().stepFrames(2);
    // The total stays at 1 after the second visit, which shows that the running track was left
    // alone.
    EXPECT_EQ(soundCalls("playMusic", kMusic), 1);
    EXPECT_EQ(audio().currentMusic(), kMusic);
}

TEST_F(HomeSceneTest, MusicSwitchedOffKeepsTheSceneSilent) {
    // Music is switched off before the scene exists, so the scene never gets a chance to start it.
    KAVOManager::getInstance()->setMusicEnable(false);
    driver().runScene(HomeScene::createScene());
    driver().stepSeconds(1.0f);
    EXPECT_EQ(soundCalls("playMusic", kMusic), 0);
}

TEST_F(HomeSceneTest, ButtonsPlayThePressSound) {
    driver().runScene(HomeScene::createScene());
    driver().stepSeconds(2.0f);
    ASSERT_TRUE(driver().tapNode("button_rate"));
    ASSERT_TRUE(driver().tapNode("button_more_game"));
    // One sound for each of the two taps.
    EXPECT_EQ(soundCalls("playEffect", "sound/pressed.mp3"), 2);
}

TEST_F(HomeSceneTest, MenuSitsAtTwoThirdsOfTheWidthAndHalfTheHeight) {
    driver().runScene(HomeScene::createScene());
    driver().stepFrames(1);
    bb::Node* menu = bb::TestDriver::findNodeIn(driver().getScene(), "menu");
    ASSERT_NE(menu, nullptr);
    const bb::Size visible = bb::Director::getInstance()->getVisibleSize();
    // On a 1024 by 768 view this is 341.33 + 341.33 = 682.67 across and 384 up.
    EXPECT_FLOAT_EQ(menu->getPositionX(), visible.width / 3 + visible.width / 3);
    EXPECT_FLOAT_EQ(menu->getPositionY(), visible.height / 2);
}

TEST_F(HomeSceneTest, StartPressedAgainDuringLeavingRestartsItAndTheSceneChangesAtItsEnd) {
    driver().runScene(HomeScene::createScene());
    driver().stepSeconds(3.5f);  // "entering" is over, "looping" runs
    bb::Node* start = findShown("menu_start");
    ASSERT_NE(start, nullptr);
    // The point is taken before the first tap, so the second tap lands on the same spot whatever
    // the animation has done to the button.
    const bb::Vec2 at = bb::TestDriver::worldCenter(start);

    driver().tap(at);
    driver().stepSeconds(0.3f);  // inside "leaving" (0.5 s)
    driver().tap(at);
    // 0.65 s after the first tap, past the 0.5 s of a single play, but only 0.35 s into the
    // restarted one.
    driver().stepSeconds(0.35f);  // the first play would have ended by now
    EXPECT_FALSE(showsBuildChoosing());
    // Now 0.65 s after the second tap, so the restarted play is over as well.
    driver().stepSeconds(0.3f);   // the restarted play has ended
    EXPECT_TRUE(showsBuildChoosing());
    EXPECT_EQ(soundCalls("playEffect", "sound/pressed.mp3"), 2);
}

TEST_F(HomeSceneTest, StartPressedDuringEnteringGoesStraightToLeaving) {
    driver().runScene(HomeScene::createScene());
    driver().stepSeconds(0.5f);  // "entering" lasts about a second
    bb::Node* start = findShown("menu_start");
    ASSERT_NE(start, nullptr);
    driver().tap(bb::TestDriver::worldCenter(start));
    // Waiting for the entrance to finish would take about 0.5 s more plus 0.5 s of leaving. A
    // change within 0.7 s therefore proves that the rest of the entrance was skipped.
    driver().stepSeconds(0.7f);
    EXPECT_TRUE(showsBuildChoosing());
}

TEST_F(HomeSceneTest, FiveIntoOneButtonSitsInItsPlaceholder) {
    driver().runScene(HomeScene::createScene());
    driver().stepFrames(1);
    bb::Node* placeholder = bb::TestDriver::findNodeIn(driver().getScene(), "node_five2one");
    ASSERT_NE(placeholder, nullptr);
    // Exactly one child, so the button is neither missing nor added twice; its position is
    // relative to the placeholder.
    ASSERT_EQ(placeholder->getChildrenCount(), 1u);
    EXPECT_EQ(placeholder->getChildren().at(0)->getPosition(), bb::Vec2(0, 0));
}

}  // namespace
