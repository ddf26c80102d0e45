// Choosing a model: the lock rules by stored progress, the zoom into an assembly, the prompt.
#include <gtest/gtest.h>

#include "assemble/AssembleScene.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "framework/KAVOManager.h"
#include "scenes/ChoosingScene.h"
#include "scenes/HomeScene.h"
#include "scenes/PromptLayer.h"
#include "tests/game/GameFixture.h"

namespace {

// Opens the choosing scene with a given stored progress, taps cards and the back button, and
// checks which layer is shown afterwards. A tap on an open model starts a 0.5 s zoom, and only its
// end sets the static s_AssembleIndex, clears the global isFive2OneStart and brings up the
// assembly. Both values outlive a scene, so the tests set them before a run and read them later to
// tell whether an assembly really started.
class ChoosingSceneTest : public GameFixture {
protected:
    ChoosingScene* open(int progress) {
        // Stored before the scene is created, so that the scene finds this progress when it
        // decides on the locks.
        KAVOManager::getInstance()->setIntegerForKey("assemble_completed_index", progress);
        bb::Scene* scene = ChoosingScene::createScene();
        runScene(scene);
        return dynamic_cast<ChoosingScene*>(scene->getChildren().at(0));
    }
    // Gives null when no scene runs, when it is empty or when its first child is of another type,
    // so it also serves to ask which screen is up.
    template <typename T>
    T* shownLayer() const {
        bb::Scene* scene = runningScene();
        return scene && !scene->getChildren().empty() ? dynamic_cast<T*>(scene->getChildren().at(0)) : nullptr;
    }
    bool grey(const char* button) { return find(button)->getColor() == bb::Color3B(50, 50, 50); }
    // Looks at direct children only, which is where the layer puts the prompt.
    bool hasPrompt(ChoosingScene* layer) {
        for (bb::Node* child : layer->getChildren())
            if (dynamic_cast<PromptLayer*>(child)) return true;
        return false;
    }
};

TEST_F(ChoosingSceneTest, LockedModelsTurnGreyWhenTheEntranceEnds) {
    struct Case {
        int progress;
        bool robotLocked, fighterLocked;
    };
    // The robot opens at progress 1 and the fighter at 2, while the dino is never locked. Progress
    // 3 shows that going past the last threshold locks nothing again.
    for (const Case& c : {Case{0, true, true}, Case{1, false, true}, Case{2, false, false}, Case{3, false, false}}) {
        SCOPED_TRACE(testing::Message() << "progress " << c.progress);
        open(c.progress);
        EXPECT_FALSE(grey("button_robot")) << "every card shows its colour during the entrance";
        EXPECT_FALSE(grey("button_fighter"));
        EXPECT_FALSE(find("lock_fighter")->isVisible());
        advance(1.0f);
        EXPECT_FALSE(grey("button_dino"));
        EXPECT_EQ(grey("button_robot"), c.robotLocked);
        EXPECT_EQ(grey("button_fighter"), c.fighterLocked);
        EXPECT_EQ(find("lock_robot")->isVisible(), c.robotLocked);
        EXPECT_EQ(find("lock_fighter")->isVisible(), c.fighterLocked);
    }
}

TEST_F(ChoosingSceneTest, ALockedModelOffersThePromptAndStays) {
    ChoosingScene* layer = open(1);
    advance(1.0f);
    tapNode(find("button_fighter"));
    // Longer than the 0.5 s zoom, so an assembly started by mistake would have replaced the layer.
    advance(0.6f);
    EXPECT_TRUE(hasPrompt(layer));
    EXPECT_EQ(shownLayer<ChoosingScene>(), layer);
    EXPECT_EQ(ChoosingScene::s_AssembleIndex, 0);
}

TEST_F(ChoosingSceneTest, AnOpenModelZoomsToTheCentreThenItsAssemblyStarts) {
    struct Case {
        int progress;
        const char* button;
        int index;
    };
    for (const Case& c : {Case{0, "button_dino", 1}, Case{1, "button_robot", 2}, Case{2, "button_fighter", 3},
                          Case{3, "button_dino", 1}}) {
        SCOPED_TRACE(c.button);
        isFive2OneStart = true;   // a five-into-one build before: a regular start clears it
        open(c.progress);
        advance(1.0f);
        bb::Node* button = find(c.button);
        tapNode(button);
        // Half of the zoom; the next 0.3 s carry it to 0.55 s, past its end.
        advance(0.25f);
        EXPECT_EQ(ChoosingScene::s_AssembleIndex == c.index, false) << "set only when the zoom ends";
        // The zooming card is lifted over siblings with a lower order, so they don't cover it as
        // it grows.
        EXPECT_EQ(button->getLocalZOrder(), 10);
        advance(0.3f);
        EXPECT_NE(shownLayer<AssembleScene>(), nullptr);
        EXPECT_EQ(ChoosingScene::s_AssembleIndex, c.index);
        EXPECT_FALSE(isFive2OneStart);
        // Leaves no chosen model behind for the next round.
        ChoosingScene::s_AssembleIndex = 0;
    }
}

TEST_F(ChoosingSceneTest, TouchingAModelDuringTheEntranceStillStartsIt) {
    open(0);
    // Only 0.05 s in, well before the cards have finished coming in.
    advanceFrames(3);
    tapNode(find("button_dino"));
    advance(0.6f);
    EXPECT_NE(shownLayer<AssembleScene>(), nullptr);
    EXPECT_EQ(ChoosingScene::s_AssembleIndex, 1);
}

// The zoom's callback runs in the frame in which the zoom ends; a back tap just before that
// frame (between frames, as a real touch comes) must still win, and so must one mid-zoom.
TEST_F(ChoosingSceneTest, BackUpToTheZoomsLastFrameGoesHomeAndStartsNoAssembly) {
    // How many frames after the tap the assembly takes over when nothing interrupts it.
    open(0);
    advance(1.0f);
    tapNode(find("button_dino"));
    int zoomFrames = 0;
    // The cap of 60 frames ends the loop if the assembly never comes; the assertion below then
    // fails instead of the test hanging.
    while (!shownLayer<AssembleScene>() && zoomFrames < 60) {
        advanceFrames(1);
        ++zoomFrames;
    }
    ASSERT_EQ(zoomFrames, 30);   // 0.5 s

    // With 30 zoom frames this gives 29, 12 and 0: back just before the last frame, in mid-zoom,
    // and in the same gap between frames as the tap on the model.
    for (int backAfter : {zoomFrames - 1, 12, 0}) {
        SCOPED_TRACE(testing::Message() << "back tapped " << backAfter << " frames into the zoom");
        // The measuring run above went through to an assembly and left its index here.
        ChoosingScene::s_AssembleIndex = 0;
        // A regular start clears this flag, so finding it still true at the end proves that none
        // took place.
        isFive2OneStart = true;
        open(0);
        advance(1.0f);
        // Earlier runs have recorded calls too; only those after this mark belong to the current
        // case.
        const size_t analyticsBefore = analyticsCalls().size();
        tapNode(find("button_dino"));
        advanceFrames(backAfter);
        // The back button is looked up next, so the choosing scene must still be the one on
        // screen.
        ASSERT_NE(shownLayer<ChoosingScene>(), nullptr);
        tapNode(find("back_btn"));
        advanceFrames(1);   // the frame in which the zoom would end, for the first case
        EXPECT_NE(shownLayer<HomeScene>(), nullptr);
        // Runs past the full zoom time, so a callback that outlived its scene would show up here.
        advance(0.6f);
        EXPECT_NE(shownLayer<HomeScene>(), nullptr);
        EXPECT_EQ(ChoosingScene::s_AssembleIndex, 0);
        EXPECT_TRUE(isFive2OneStart);
        const auto calls = analyticsCalls();
        for (size_t i = analyticsBefore; i < calls.size(); ++i) EXPECT_NE(calls[i].action, "ASSEMBLEBEGIN");
    }
}

TEST_F(ChoosingSceneTest, BackDuringTheZoomGoesHomeAndStartsNothing) {
    open(0);
    advance(1.0f);
    tapNode(find("button_dino"));
    advance(0.2f);
    tapNode(find("back_btn"));
    // Brings the total to 0.8 s after the tap, beyond the point where the zoom would have ended.
    advance(0.6f);
    EXPECT_NE(shownLayer<HomeScene>(), nullptr);
    EXPECT_EQ(ChoosingScene::s_AssembleIndex, 0);
}

}  // namespace
