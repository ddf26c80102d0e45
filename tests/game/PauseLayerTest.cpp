// The pause dialog's entrance, its sound switch and the sounds it makes, read back from the
// recorded sound calls and the real settings file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "framework/KAVOManager.h"
#include "overlays/PauseLayer.h"
#include "tests/game/GameFixture.h"
#include "tests/game/TestMiniGame.h"

namespace {

// Checks the pause dialog over a running test mini-game: button placement, entrance, sound switch
// and flight out. Most tests go through openPause, which starts a fresh scene, lets the dialog
// settle and leaves the game in m_game for its reports to be read. Sounds are judged from the
// recorded audio calls: a test notes how many there are, taps a button, then compares only what
// was added. The switches live in KAVOManager, so a test that needs a certain state sets it before
// the dialog opens.
class PauseLayerTest : public GameFixture {
protected:
    PauseLayer* openPause() {
        TestMiniGame* game = nullptr;
        runScene(TestMiniGame::createScene(&game));
        game->openPause();
        advance(0.5f);
        m_game = game;
        // Null when tag 101 holds no PauseLayer, so callers assert on the result before they look
        // for buttons.
        return dynamic_cast<PauseLayer*>(game->getChildByTag(101));
    }
    // A missing node counts as not shown, so a false result alone does not prove that the button
    // exists.
    bool shown(const char* name) {
        bb::Node* node = find(name);
        return node && node->isVisible();
    }
    // The sound calls after the `from`-th, as "op file".
    std::vector<std::string> soundsSince(size_t from) {
        std::vector<std::string> out;
        const auto& calls = audio().calls();
        // A call without a file keeps the separating space, which is why stopping the music reads
        // "stopMusic " in the expectations.
        for (size_t i = from; i < calls.size(); ++i) out.push_back(calls[i].op + " " + calls[i].file);
        return out;
    }
    // Borrowed from the scene openPause last started; null in a test that never calls it.
    TestMiniGame* m_game = nullptr;
};

// The plate's cream face runs from x 30 to 38 units before its right edge, and from y 30 up;
// every button of the row stands on it, none hangs over the rim.
TEST_F(PauseLayerTest, EveryButtonStandsOnThePanelsFace) {
    ASSERT_NE(openPause(), nullptr);
    bb::Node* panel = find("panel_bg_2");
    ASSERT_NE(panel, nullptr);
    const bb::Size plate = panel->getContentSize();
    for (const char* name : {"home_btn", "restart_btn", "resume_btn", "sound_on_btn", "sound_off_btn"}) {
        SCOPED_TRACE(name);
        bb::Node* button = find(name);
        ASSERT_NE(button, nullptr);
        // getBoundingBox is in the parent's coordinates, so the limits below hold only for direct
        // children of the panel.
        ASSERT_EQ(button->getParent(), panel);
        const bb::Rect box = button->getBoundingBox();
        EXPECT_GE(box.getMinX(), 30.0f);
        EXPECT_LE(box.getMaxX(), plate.width - 38.0f);
        EXPECT_GE(box.getMinY(), 30.0f);
        EXPECT_LE(box.getMaxY(), plate.height - 30.0f);
    }
}

TEST_F(PauseLayerTest, FliesInFromTheBottomOverADarkVeil) {
    TestMiniGame* game = nullptr;
    // Built by hand because openPause would advance 0.5 s, past the starting pose checked here.
    runScene(TestMiniGame::createScene(&game));
    game->openPause();
    auto* pause = dynamic_cast<PauseLayer*>(game->getChildByTag(101));
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->getOpacity(), 180);
    EXPECT_EQ(pause->getColor(), bb::Color3B(0, 0, 0));
    bb::Node* dialog = pause->getLayout();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FLOAT_EQ(dialog->getScaleX(), 0.05f);
    EXPECT_FLOAT_EQ(dialog->getScaleY(), 0.4f);
    EXPECT_FLOAT_EQ(dialog->getPositionX(), 512);
    EXPECT_FLOAT_EQ(dialog->getPositionY(), 0);
    advance(0.35f);
    EXPECT_FLOAT_EQ(dialog->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(dialog->getPositionY(), 384);
}

TEST_F(PauseLayerTest, TheMusicSwitchDecidesWhichSoundButtonShows) {
    struct Case {
        bool music, sound;
        bool onShown;
    };
    // The mixed rows tell the switches apart: music on with sound off still shows the on button,
    // and music off with sound on shows the off button.
    for (const Case& c : {Case{true, true, true}, Case{true, false, true}, Case{false, true, false}, Case{false, false, false}}) {
        SCOPED_TRACE(testing::Message() << "music " << c.music << " sound " << c.sound);
        KAVOManager::getInstance()->setMusicEnable(c.music);
        KAVOManager::getInstance()->setSoundEnable(c.sound);
        ASSERT_NE(openPause(), nullptr);
        EXPECT_EQ(shown("sound_on_btn"), c.onShown);
        EXPECT_EQ(shown("sound_off_btn"), !c.onShown);
    }
}

// Off: both switches go off, the music stops, and no click is heard.
TEST_F(PauseLayerTest, SoundOnButtonSilencesEverythingWithoutAClick) {
    KAVOManager::getInstance()->playBackgroundMusic("sound/game_music.mp3");
    ASSERT_NE(openPause(), nullptr);
    // Taken after the music started and the dialog opened, so only the tap's own calls are
    // compared.
    const size_t mark = audio().calls().size();
    tapNode(find("sound_on_btn"));
    EXPECT_EQ(soundsSince(mark), std::vector<std::string>{"stopMusic "});
    // The default is the opposite of the expected value, so an unsaved switch would fail here.
    EXPECT_FALSE(KAVOManager::getInstance()->getBoolForKey("IS_MUSIC_ENABLE", true));
    EXPECT_FALSE(KAVOManager::getInstance()->getBoolForKey("IS_SOUND_ENABLE", true));
    EXPECT_FALSE(shown("sound_on_btn"));
    EXPECT_TRUE(shown("sound_off_btn"));
    EXPECT_TRUE(m_game->reports().empty());
}

// On: both switches first, then the game music, then the click, so both are heard.
TEST_F(PauseLayerTest, SoundOffButtonStartsTheMusicThenClicks) {
    KAVOManager::getInstance()->setMusicEnable(false);
    KAVOManager::getInstance()->setSoundEnable(false);
    ASSERT_NE(openPause(), nullptr);
    const size_t mark = audio().calls().size();
    tapNode(find("sound_off_btn"));
    EXPECT_EQ(soundsSince(mark), (std::vector<std::string>{"playMusic sound/game_music.mp3", "playEffect sound/pressed.mp3"}));
    EXPECT_TRUE(audio().calls().back().found) << "the click is a real file";
    EXPECT_TRUE(KAVOManager::getInstance()->getBoolForKey("IS_MUSIC_ENABLE", false));
    EXPECT_TRUE(KAVOManager::getInstance()->getBoolForKey("IS_SOUND_ENABLE", false));
    EXPECT_TRUE(shown("sound_on_btn"));
    EXPECT_FALSE(shown("sound_off_btn"));

    // And back off: the switch works both ways on the same dialog.
    const size_t again = audio().calls().size();
    tapNode(find("sound_on_btn"));
    EXPECT_EQ(soundsSince(again), std::vector<std::string>{"stopMusic "});
}

TEST_F(PauseLayerTest, ResumeAndRestartClickAndFlyOutToTheSliver) {
    for (const char* button : {"resume_btn", "restart_btn"}) {
        SCOPED_TRACE(button);
        PauseLayer* pause = openPause();
        ASSERT_NE(pause, nullptr);
        // The report at the end of the flight takes the dialog off the game; this reference keeps
        // it alive for the scale and position reads after that.
        pause->retain();
        // Counted afresh in each round, since the second button's round adds to the first one's
        // calls.
        const int clicks = soundCalls("playEffect", "sound/pressed.mp3");
        tapNode(find(button));
        EXPECT_EQ(soundCalls("playEffect", "sound/pressed.mp3"), clicks + 1);
        // The three looks fall at 0.15, 0.25 and 0.35 s after the tap: drawn back, shrinking, and
        // landed with the report delivered.
        advance(0.15f);
        EXPECT_GT(pause->getLayout()->getScaleX(), 1.0f) << "back-in: it first draws back a little";
        advance(0.1f);
        EXPECT_LT(pause->getLayout()->getScaleX(), 0.9f);
        EXPECT_GT(pause->getLayout()->getScaleX(), 0.05f);
        ASSERT_TRUE(m_game->reports().empty());
        advance(0.1f);
        EXPECT_NEAR(pause->getLayout()->getScaleX(), 0.05f, 1e-4);
        EXPECT_NEAR(pause->getLayout()->getPositionY(), 0.0f, 1e-3);
        // Resume also starts the count-down, but its report comes about 3 s later, so one report
        // is right for both buttons.
        ASSERT_EQ(m_game->reports().size(), 1u);
        EXPECT_EQ(m_game->reports()[0].action, std::string(button) == "resume_btn" ? kPauseResume : kPauseRestart);
        pause->release();
    }
}

}  // namespace
