// The five-into-one button: it abandons a running assembly for the combined model.
#include <gtest/gtest.h>

#include "assemble/AssembleScene.h"
#include "engine/scene/Scene.h"
#include "framework/KAVOManager.h"
#include "scenes/ChoosingScene.h"
#include "scenes/Five2OneButton.h"
#include "tests/game/GameFixture.h"

namespace {

// Taps the button during a regular assembly and checks the scene, flag and index it leaves, then
// runs the button alone to see that its badge still moves after one loop. Both tests reach the
// tappable or moving part by the node name button_five2one.
class Five2OneButtonTest : public GameFixture {};

TEST_F(Five2OneButtonTest, PressedDuringARegularAssemblyStartsTheCombinedModel) {
    ChoosingScene::s_AssembleIndex = 2;
    bb::Scene* regular = AssembleScene::createScene("equipments/sjlr.xml");
    runScene(regular);
    advance(0.5f);
    tapNode(find("button_five2one"));
    advanceFrames(2);
    bb::Scene* now = runningScene();
    // A different scene must be running before its first child is examined, or the old assembly
    // would pass the type check too.
    ASSERT_NE(now, regular);
    auto* combined = dynamic_cast<AssembleScene*>(now->getChildren().at(0));
    ASSERT_NE(combined, nullptr);
    EXPECT_TRUE(isFive2OneStart);
    EXPECT_EQ(ChoosingScene::s_AssembleIndex, 2) << "the model index is left alone";
    EXPECT_EQ(find("button_five2one"), nullptr) << "not offered while the combined model is built";
    // The fixture starts with a fresh store, so 0 means that the abandoned assembly was not
    // recorded as completed.
    EXPECT_EQ(KAVOManager::getInstance()->getIntegerForKey("assemble_completed_index"), 0);
}

TEST_F(Five2OneButtonTest, ItsBadgeKeepsBobbing) {
    Five2OneButton* button = Five2OneButton::create();
    ASSERT_NE(button, nullptr);
    bb::Scene* scene = bb::Scene::create();
    scene->addChild(button);
    runScene(scene);
    bb::Node* badge = find("button_five2one");
    ASSERT_NE(badge, nullptr);
    float before = badge->getRotation();
    advance(3.5f);   // past the end of one loop of "looping"
    // Compares a single later sample with the starting angle, so only a change is required, not a
    // particular angle.
    EXPECT_NE(badge->getRotation(), before);
}

}  // namespace
