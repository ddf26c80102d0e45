// Choosing a mini-game: the locks by stored progress, the zoom into a game, the prompt, the
// way back, and a layout that lacks a card.
#include <gtest/gtest.h>

#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "framework/KAVOManager.h"
#include "minigame1/BattleScene.h"
#include "minigame2/MiniGameTwo.h"
#include "minigame3/GameLayer.h"
#include "scenes/HomeScene.h"
#include "scenes/PromptLayer.h"
#include "scenes/SelectGameScene.h"
#include "tests/game/GameFixture.h"

namespace {

// Each test stores a progress, opens the selection scene and reads the outcome from the running
// scene's first child, whose type tells which screen or game has taken over.
class SelectGameSceneTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // A static outlives every scene and test, so it is put back to 0 both before and after
        // each one.
        SelectGameScene::s_selectGameIndex = 0;
    }
    void TearDown() override {
        SelectGameScene::s_selectGameIndex = 0;
        GameFixture::TearDown();
    }
    // The progress has to be stored before createScene, because the scene does not look at it
    // again later. Returns null if another layer is up.
    SelectGameScene* open(int progress) {
        KAVOManager::getInstance()->setIntegerForKey("assemble_completed_index", progress);
        bb::Scene* scene = SelectGameScene::createScene();
        runScene(scene);
        return shownLayer<SelectGameScene>();
    }
    template <typename T>
    T* shownLayer() const {
        bb::Scene* scene = runningScene();
        // The empty check guards at(0). A layer of another type gives null, so the result also
        // answers whether that screen is up.
        return scene && !scene->getChildren().empty() ? dynamic_cast<T*>(scene->getChildren().at(0)) : nullptr;
    }
    // Which of the three games is on screen (0: none).
    int shownGame() const {
        if (shownLayer<BattleScene>()) return 1;
        if (shownLayer<MiniGame2::MiniGameTwo>()) return 2;
        if (shownLayer<PG::GameLayer>()) return 3;
        return 0;
    }
    // The name must exist in the running scene, since the result of find is used unchecked.
    bool grey(const std::string& button) { return find(button)->getColor() == bb::Color3B(50, 50, 50); }
    int prompts(SelectGameScene* layer) {
        // Counts direct children of the layer only.
        int count = 0;
        for (bb::Node* child : layer->getChildren())
            if (dynamic_cast<PromptLayer*>(child)) ++count;
        return count;
    }
    static std::string button(int game) { return "button_" + std::to_string(game); }
};

TEST_F(SelectGameSceneTest, LockedGamesTurnGreyWhenTheEntranceEnds) {
    // Game n is open once the progress reaches n: at 2, games 1 and 2 keep their colour and game 3
    // turns grey. The 4 checks that a value past the last game locks nothing.
    for (int progress : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(testing::Message() << "progress " << progress);
        open(progress);
        for (int game = 1; game <= 3; ++game) {
            EXPECT_FALSE(grey(button(game))) << "every card shows its colour during the entrance";
            EXPECT_FALSE(find("lock_" + std::to_string(game))->isVisible());
        }
        advance(1.0f);
        for (int game = 1; game <= 3; ++game) {
            SCOPED_TRACE(button(game));
            EXPECT_EQ(grey(button(game)), progress < game);
            EXPECT_EQ(find("lock_" + std::to_string(game))->isVisible(), progress < game);
        }
    }
}

TEST_F(SelectGameSceneTest, ALockedGameShowsThePromptEveryTimeAndStartsNothing) {
    struct Case {
        int progress;
        int game;
    };
    for (const Case& c : {Case{0, 1}, Case{0, 3}, Case{2, 3}}) {
        SCOPED_TRACE(testing::Message() << "progress " << c.progress << ", game " << c.game);
        SelectGameScene* layer = open(c.progress);
        advance(1.0f);
        // The count runs on through the cases of this loop, so the tap is judged by the difference
        // and not by the total.
        const int pressed = soundCalls("playEffect", "sound/pressed.mp3");
        tapNode(find(button(c.game)));
        advance(0.6f);
        EXPECT_EQ(prompts(layer), 1);
        EXPECT_EQ(soundCalls("playEffect", "sound/pressed.mp3"), pressed + 1);
        EXPECT_EQ(shownLayer<SelectGameScene>(), layer);
        EXPECT_EQ(SelectGameScene::s_selectGameIndex, 0);
    }
}

// The index changes only when the zoom has ended, in the frame the game takes over.
TEST_F(SelectGameSceneTest, AnOpenGameZoomsToTheCentreThenStarts) {
    struct Case {
        int progress;
        int game;
    };
    for (const Case& c : {Case{1, 1}, Case{2, 1}, Case{2, 2}, Case{3, 1}, Case{3, 2}, Case{3, 3}}) {
        SCOPED_TRACE(testing::Message() << "progress " << c.progress << ", game " << c.game);
        // No game has index 7, so a value written before the zoom ends shows up at once in the
        // loop below.
        SelectGameScene::s_selectGameIndex = 7;   // whatever the last game was
        open(c.progress);
        advance(1.0f);
        bb::Node* card = find(button(c.game));
        const int selectSounds = soundCalls("playEffect", "sound/select_game.mp3");
        tapNode(card);
        EXPECT_EQ(soundCalls("playEffect", "sound/select_game.mp3"), selectSounds + 1);
        EXPECT_EQ(card->getLocalZOrder(), 10);
        EXPECT_EQ(card->getAnchorPoint(), bb::Vec2(0.5f, 0.5f));
        int frames = 0;
        // The limit of 60 frames ends the loop if no game ever takes over. The card is read only
        // while the selection layer is still up, as it may be gone with its scene afterwards.
        while (shownLayer<SelectGameScene>() && frames < 60) {
            EXPECT_EQ(SelectGameScene::s_selectGameIndex, 7) << "frame " << frames;
            // Two frames short of the 30 the zoom takes: the card is close to its final size and
            // place but not there yet, hence the wide tolerances.
            if (frames == 28) {
                EXPECT_NEAR(card->getScale(), 3.0f, 0.25f);
                EXPECT_NEAR(worldCentre(card).x, 512, 25);
            }
            advanceFrames(1);
            ++frames;
        }
        EXPECT_EQ(frames, 30);   // 0.5 s
        EXPECT_EQ(shownGame(), c.game);
        EXPECT_EQ(SelectGameScene::s_selectGameIndex, c.game);
    }
}

TEST_F(SelectGameSceneTest, TouchingAGameDuringTheEntranceStillStartsIt) {
    open(3);
    advanceFrames(20);   // the third card is still fading in
    tapNode(find(button(2)));
    advance(0.6f);
    EXPECT_EQ(shownGame(), 2);
    EXPECT_EQ(SelectGameScene::s_selectGameIndex, 2);
}

// The zoom's callback runs in the frame in which the zoom ends; a back tap just before that
// frame (between frames, as a real touch comes) must still win, and so must one mid-zoom.
TEST_F(SelectGameSceneTest, BackUpToTheZoomsLastFrameGoesHomeAndStartsNoGame) {
    // The zoom takes 30 frames, so 29 puts the back tap just before the last one, 12 puts it
    // mid-zoom and 0 directly after the tap on the card.
    for (int backAfter : {29, 12, 0}) {
        SCOPED_TRACE(testing::Message() << "back tapped " << backAfter << " frames into the zoom");
        SelectGameScene::s_selectGameIndex = 0;
        open(1);
        advance(1.0f);
        tapNode(find(button(1)));
        advanceFrames(backAfter);
        ASSERT_NE(shownLayer<SelectGameScene>(), nullptr);
        tapNode(find("back_btn"));
        advanceFrames(1);   // the frame in which the zoom would end, for the first case
        EXPECT_NE(shownLayer<HomeScene>(), nullptr);
        // Longer than the 0.5 s zoom, so even in the case of 0 frames a callback left pending
        // would have started the game by now.
        advance(0.6f);
        EXPECT_NE(shownLayer<HomeScene>(), nullptr);
        EXPECT_EQ(SelectGameScene::s_selectGameIndex, 0);
    }
}

TEST_F(SelectGameSceneTest, TheCountIsReadOnceWhenTheSceneIsBuilt) {
    open(0);
    // Enough to open all three games, yet the scene already on screen must go on treating game 1
    // as locked by the 0 it was built with.
    KAVOManager::getInstance()->setIntegerForKey("assemble_completed_index", 3);
    advance(1.0f);
    EXPECT_TRUE(grey(button(1)));
    tapNode(find(button(1)));
    advance(0.6f);
    EXPECT_NE(shownLayer<SelectGameScene>(), nullptr);
    EXPECT_EQ(SelectGameScene::s_selectGameIndex, 0);
}

TEST_F(SelectGameSceneTest, TheCornersHoldTheBackAndFiveIntoOneButtons) {
    open(1);
    advance(1.0f);
    const bb::Size visible = bb::Director::getInstance()->getVisibleSize();
    ASSERT_NE(find("back_btn"), nullptr);
    // The button's centre lies 80 units in from the left edge and 80 down from the top; y grows
    // upward, so the height is the top edge.
    EXPECT_NEAR(worldCentre(find("back_btn")).x, 80, 1);
    EXPECT_NEAR(worldCentre(find("back_btn")).y, visible.height - 80, 1);
    tapNode(find("back_btn"));
    advanceFrames(2);
    EXPECT_NE(shownLayer<HomeScene>(), nullptr);
    EXPECT_EQ(soundCalls("playEffect", "sound/pressed.mp3"), 1);
}

TEST_F(SelectGameSceneTest, ALayoutWithoutACardSkipsItAndTheOthersWork) {
    // The middle card keeps its name but is a sprite, not a button. The layout must be written
    // before open, which builds the scene from it. Cards 1 and 3 must still lock and start as
    // usual.
    writeLayout("scene_choose_game.csb", R"(<layout size="1024,768" fps="60">
  <sheet file="cards_ui.plist"/>
  <button name="button_1" position="202,372" source="frame" normal="game_card_battle.png"/>
  <sprite name="button_2" position="512,372" source="frame" image="game_card_gallery.png"/>
  <button name="button_3" position="822,372" source="frame" normal="game_card_plane.png"/>
  <timeline><animation name="entering" from="0" to="10"/></timeline>
</layout>)");
    SelectGameScene* layer = open(1);
    ASSERT_NE(layer, nullptr);
    advance(1.0f);
    EXPECT_TRUE(grey(button(3)));
    tapNode(find(button(3)));
    advance(0.2f);
    EXPECT_EQ(prompts(layer), 1);
    // Takes the prompt to be the layer's last child, as it was the last one added; it is removed
    // before the next card is tapped.
    layer->removeChild(layer->getChildren().back());
    tapNode(find(button(1)));
    advance(0.6f);
    EXPECT_EQ(shownGame(), 1);
}

TEST_F(SelectGameSceneTest, HomesMiniGameEntryOpensTheSelection) {
    // Stored before the home scene is built, so the flag is already there whenever the scene reads
    // it.
    KAVOManager::getInstance()->setBoolForKey("is_assemble_completed", true);
    runScene(HomeScene::createScene());
    advance(2.0f);
    tapNode(find("menu_battle"));
    advanceFrames(2);
    EXPECT_NE(shownLayer<SelectGameScene>(), nullptr);
    EXPECT_EQ(soundCalls("playEffect", "sound/pressed.mp3"), 1);
}

}  // namespace
