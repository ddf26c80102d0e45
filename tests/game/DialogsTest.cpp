// The completion and prompt dialogs: their entrance and where their buttons lead.
#include <gtest/gtest.h>

#include "assemble/AssembleScene.h"
#include "engine/scene/Scene.h"
#include "framework/KAVOManager.h"
#include "scenes/ChoosingScene.h"
#include "scenes/ConfirmLayer.h"
#include "scenes/HomeScene.h"
#include "scenes/PromptLayer.h"
#include "tests/game/GameFixture.h"

namespace {

// Shows each dialog in a bare scene and checks two things: the curve of its entrance, and which
// layer and model index a tap on its button leaves behind. show() wraps a new dialog in a scene
// and runs it; a test then taps a button by name, steps two frames and reads the outcome through
// shownLayer() and ChoosingScene::s_AssembleIndex. That index, isFive2OneStart and the stored
// assemble_completed_index steer the outcome, so each case sets the ones it depends on before
// calling show().
class DialogsTest : public GameFixture {
protected:
    template <typename Dialog>
    Dialog* show() {
        Dialog* dialog = Dialog::create();
        bb::Scene* scene = bb::Scene::create();
        scene->addChild(dialog);
        runScene(scene);
        return dialog;
    }
    template <typename T>
    T* shownLayer() const {
        // Looks only at the first child of the running scene. No scene, no children and a first
        // child of another type all give null, so a non-null result also proves the type.
        bb::Scene* scene = runningScene();
        return scene && !scene->getChildren().empty() ? dynamic_cast<T*>(scene->getChildren().at(0)) : nullptr;
    }
};

// The entrance, frame by frame at 60 frames a second: progress p = sine-in(back-out(t)) with
// t = frame / 18 (0.3 s). The panel overshoots from frame 7 to 17 (widest near t = 0.57) and
// rests at full size in the centre from frame 18 on. Values worked out apart from the game.
struct EntranceFrame {
    int frame;
    float progress;
};
// Worked example, frame 9: t = 0.5, back-out gives 1.0877, and sine-in of that, 1 - cos(1.0877 *
// pi / 2), gives 1.1373. The rows for frames 19 and 30 check that the panel stays put after
// landing.
constexpr EntranceFrame kEntrance[] = {
    {1, 0.07133f},  {2, 0.23660f},  {3, 0.43563f},  {4, 0.62930f},  {5, 0.79695f},  {6, 0.93061f},
    {7, 1.02969f},  {8, 1.09715f},  {9, 1.13732f},  {10, 1.15479f}, {11, 1.15403f}, {12, 1.13936f},
    {13, 1.11503f}, {14, 1.08532f}, {15, 1.05457f}, {16, 1.02717f}, {17, 1.00752f}, {18, 1.0f},
    {19, 1.0f},     {30, 1.0f},
};

TEST_F(DialogsTest, BothDialogsVeilTheScreenAndFlyInWithAnOvershoot) {
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which == 0 ? "confirm" : "prompt");
        // The casts give both branches one pointer type, so the same checks run on either dialog.
        DialogLayer* dialog = which == 0 ? static_cast<DialogLayer*>(ConfirmLayer::create())
                                         : static_cast<DialogLayer*>(PromptLayer::create());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getOpacity(), 180);
        EXPECT_EQ(dialog->getColor(), bb::Color3B(0, 0, 0));
        EXPECT_FLOAT_EQ(dialog->getContentSize().width, 1024);
        EXPECT_FLOAT_EQ(dialog->getContentSize().height, 768);
        bb::Node* layout = dialog->getLayout();
        ASSERT_NE(layout, nullptr);
        // The flat start, before any frame: 5 % wide, 40 % high, at the bottom centre.
        EXPECT_FLOAT_EQ(layout->getScaleX(), 0.05f);
        EXPECT_FLOAT_EQ(layout->getScaleY(), 0.4f);
        EXPECT_EQ(layout->getPosition(), bb::Vec2(512, 0));

        bb::Scene* scene = bb::Scene::create();
        scene->addChild(dialog);
        // Goes straight to the driver because the fixture's runScene() may step a frame of its
        // own, which would shift the count that starts at 0 below.
        driver().runScene(scene);
        int frame = 0;
        for (const EntranceFrame& e : kEntrance) {
            // Steps only the difference to the previous row, so the table must stay in ascending
            // order; from 19 to 30 it steps 11 frames.
            advanceFrames(e.frame - frame);
            frame = e.frame;
            SCOPED_TRACE(testing::Message() << "frame " << frame);
            // At frame 10, p = 1.15479 gives a width scale of 1.1471, a height scale of 1.0929 and
            // y = 443.4, all beyond their resting values.
            EXPECT_NEAR(layout->getScaleX(), 0.05f + 0.95f * e.progress, 2e-4f);
            EXPECT_NEAR(layout->getScaleY(), 0.4f + 0.6f * e.progress, 2e-4f);
            EXPECT_FLOAT_EQ(layout->getPositionX(), 512);
            EXPECT_NEAR(layout->getPositionY(), 384 * e.progress, 0.05f);
        }
        EXPECT_EQ(layout->getNumberOfRunningActions(), 0u);
        EXPECT_FLOAT_EQ(layout->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(layout->getScaleY(), 1.0f);
        EXPECT_FLOAT_EQ(layout->getPositionY(), 384);
    }
}

TEST_F(DialogsTest, NextModelFollowsTheModelJustBuilt) {
    struct Case {
        int built;
        int next;   // 0: home
    };
    for (const Case& c : {Case{1, 2}, Case{2, 3}, Case{3, 0}}) {
        SCOPED_TRACE(testing::Message() << "built " << c.built);
        // Already built before does not matter: the next one opens anyway.
        KAVOManager::getInstance()->setIntegerForKey("assemble_completed_index", 3);
        ChoosingScene::s_AssembleIndex = c.built;
        show<ConfirmLayer>();
        // 24 frames, longer than the 18 of the entrance, so the button is at rest when tapped.
        advance(0.4f);
        tapNode(find("newform_btn"));
        advanceFrames(2);
        if (c.next == 0) {
            EXPECT_NE(shownLayer<HomeScene>(), nullptr);
            // After the last model the index is left at 3; it neither wraps to 1 nor resets to 0.
            EXPECT_EQ(ChoosingScene::s_AssembleIndex, 3);
        } else {
            EXPECT_NE(shownLayer<AssembleScene>(), nullptr);
            EXPECT_EQ(ChoosingScene::s_AssembleIndex, c.next);
        }
    }
}

TEST_F(DialogsTest, GoBuildsTheNextModelInLine) {
    for (int progress : {0, 1, 2}) {
        SCOPED_TRACE(testing::Message() << "progress " << progress);
        KAVOManager::getInstance()->setIntegerForKey("assemble_completed_index", progress);
        // Starts as true so that the check for false below proves the button clears it. The index
        // starts at 0, so the expected value has to come from the stored progress: 0 leads to
        // model 1, 2 to model 3.
        isFive2OneStart = true;
        ChoosingScene::s_AssembleIndex = 0;
        show<PromptLayer>();
        tapNode(find("go_btn"));   // still flying in: it answers anyway
        advanceFrames(2);
        EXPECT_NE(shownLayer<AssembleScene>(), nullptr);
        EXPECT_EQ(ChoosingScene::s_AssembleIndex, progress + 1);
        EXPECT_FALSE(isFive2OneStart);
    }
}

}  // namespace
