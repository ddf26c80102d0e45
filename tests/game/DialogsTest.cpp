// The completion and prompt dialogs: their entrance and where their buttons lead.
#include <gtest/gtest.h>

#include "assemble/AssembleScene.h"
#include "engine/scene/Scene.h"
#include "framework/KAVOManager.h"
#include "scenes/ChoosingScene.h"
#include "scenes/ConfirmLayer.h"
#include "scenes/HomeScene.h"
#include "scenes/PromptLayer.h"
#include "tests/game/GameTestFixture.h"

namespace {

class DialogsTest : public GameTestFixture {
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
        bb::Scene* scene = runningScene();
        return scene && !scene->getChildren().empty() ? dynamic_cast<T*>(scene->getChildren().at(0)) : nullptr;
    }
};

TEST_F(DialogsTest, BothDialogsVeilTheScreenAndFlyInFromTheBottomCentre) {
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which == 0 ? "confirm" : "prompt");
        DialogLayer* dialog = which == 0 ? static_cast<DialogLayer*>(show<ConfirmLayer>())
                                         : static_cast<DialogLayer*>(show<PromptLayer>());
        EXPECT_EQ(dialog->getOpacity(), 180);
        EXPECT_EQ(dialog->getColor(), bb::Color3B(0, 0, 0));
        EXPECT_FLOAT_EQ(dialog->getContentSize().width, 1024);
        EXPECT_FLOAT_EQ(dialog->getContentSize().height, 768);
        bb::Node* layout = dialog->getLayout();
        ASSERT_NE(layout, nullptr);
        // One frame in: still nearly flat at the bottom (sine-in barely moves at first).
        EXPECT_NEAR(layout->getScaleX(), 0.05f, 0.05f);
        EXPECT_NEAR(layout->getPositionY(), 0.0f, 30.0f);
        EXPECT_FLOAT_EQ(layout->getPositionX(), 512);
        advance(0.35f);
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
        advance(0.4f);
        tapNode(find("newform_btn"));
        advanceFrames(2);
        if (c.next == 0) {
            EXPECT_NE(shownLayer<HomeScene>(), nullptr);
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
