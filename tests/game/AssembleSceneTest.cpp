// A whole assembly: preview, steps, stored progress, the completion dialog and analytics.
#include <gtest/gtest.h>

#include <cmath>

#include "assemble/AssembleLayer.h"
#include "assemble/AssemblePreviewLayer.h"
#include "assemble/AssembleScene.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "framework/KAVOManager.h"
#include "scenes/ChoosingScene.h"
#include "scenes/ConfirmLayer.h"
#include "scenes/Five2OneButton.h"
#include "engine/scene/Layer.h"
#include "framework/diffuse/KAVODiffuse.h"
#include "framework/diffuse/KAVODiffuseInterstitial.h"
#include "framework/diffuse/KAVODiffuseLikeConfirm.h"
#include "tests/game/GameFixture.h"

namespace {

// A single piece, so it is also the one whose fall decides when the preview ends.
const char* const kPreview = R"(<layout size="1024,768">
  <sheet file="sjl.plist"/>
  <sprite name="part_arm_dest" image="sjl_arm.png" source="frame" position="512,300"/>
</layout>)";

// One part, 500 units across and 200 up from its mark, so a single drag completes the step.
// "leaving" runs 12 frames, 0.2 s at 60 frames a second.
const char* const kStep = R"(<layout size="1024,768">
  <sheet file="sjl.plist"/>
  <node name="node_dest">
    <sprite name="part_arm_dest" image="sjl_arm.png" source="frame" position="700,400"/>
  </node>
  <sprite name="part_arm" image="sjl_arm.png" source="frame" position="200,200"/>
  <timeline>
    <animation name="entering" from="0" to="6"/>
    <animation name="leaving" from="7" to="19"/>
  </timeline>
</layout>)";

// Builds a model that names the same step file the given number of times; each entry is still a
// step of its own.
std::string model(int steps) {
    std::string list;
    for (int i = 0; i < steps; ++i) list += "<dict><key>name</key><string>tiny_step.csb</string></dict>";
    return "<plist version=\"1.0\"><dict><key>preview_layer</key><string>tiny_preview.csb</string>"
           "<key>assemble_layer</key><array>" + list + "</array></dict></plist>";
}

class AssembleSceneTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        writeLayout("tiny_preview.csb", kPreview);
        writeLayout("tiny_step.csb", kStep);
        writeFile("one_step.xml", model(1));
        writeFile("two_steps.xml", model(2));
    }
    // Returns null when no scene could be made, so tests can check for it. The AssembleScene is
    // not the bb::Scene itself but its first child, hence the cast.
    AssembleScene* open(const std::string& file) {
        bb::Scene* scene = AssembleScene::createScene(file.c_str());
        if (!scene) return nullptr;
        runScene(scene);
        return dynamic_cast<AssembleScene*>(scene->getChildren().at(0));
    }
    // Waits out the preview (at most about 5.3 s) and the entrance of the first step. A fresh
    // store's first preview ends with the like prompt over the step; it is put away here, as
    // a finger would, so that the parts can be dragged.
    void skipPreview() {
        // The 1.2 s beyond the longest preview leave room for the first step's entrance.
        advance(6.5f);
        if (bb::Node* promotion = runningScene()->getChildren().at(0)->getChildByName("preview_promotion"))
            promotion->removeFromParent();
    }
    // Puts every loose part of the step on screen onto its mark and waits for the next one.
    void finishStep(AssembleScene* scene) {
        // A failed ASSERT leaves only this helper, not the test that called it.
        auto* step = dynamic_cast<AssembleLayer*>(scene->getCurrentLayer());
        ASSERT_NE(step, nullptr);
        // A part leaves the list as soon as it is dropped on its mark, so index 0 is the next
        // loose one each time. The loop ends only if every drop is accepted: a part that stayed in
        // the list would be dragged for ever.
        while (!step->getMovableParts().empty()) {
            bb::Sprite* part = step->getMovableParts().at(0);
            drag(worldCentre(part), worldCentre(step->getTargetPart(part->getName())));
        }
        advance(2.0f);   // vanishing 0.5 s, "leaving" and the next entrance
    }
    // Looks at the scene's direct children only, which is where the completion dialog is added.
    bool hasConfirm(AssembleScene* scene) {
        for (bb::Node* child : scene->getChildren())
            if (dynamic_cast<ConfirmLayer*>(child)) return true;
        return false;
    }
};

TEST_F(AssembleSceneTest, UnusableModelFilesMakeNoScene) {
    writeFile("empty.xml", "");
    writeFile("no_steps.xml", "<plist><dict><key>preview_layer</key><string>p.csb</string></dict></plist>");
    // Three ways to fail: no file, a file without content, and a model with a preview but no
    // steps. Each must give null, not a scene that shows nothing.
    for (const char* file : {"missing.xml", "empty.xml", "no_steps.xml"})
        EXPECT_EQ(AssembleScene::createScene(file), nullptr) << file;
}

TEST_F(AssembleSceneTest, PreviewThenEachStepWithItsAnalytics) {
    using A = Analytics;
    for (int steps : {1, 2}) {
        SCOPED_TRACE(testing::Message() << steps << " step(s)");
        // The record of calls carries over from one pass to the next. It is cleared before the
        // scene opens, because the begin event is sent while it opens.
        bb::HostBridge::clearCalls();
        AssembleScene* scene = open(steps == 1 ? "one_step.xml" : "two_steps.xml");
        ASSERT_NE(scene, nullptr);
        EXPECT_NE(dynamic_cast<AssemblePreviewLayer*>(scene->getCurrentLayer()), nullptr);
        // The begin event is there before any time has passed, and it is the only one.
        EXPECT_EQ(analyticsCalls(), (std::vector<A>{{"ASSEMBLEBEGIN", "tiny_preview.csb", 0}}));
        skipPreview();
        for (int k = 0; k < steps; ++k) finishStep(scene);
        // Steps are numbered from 1, while begin and end carry 0. Two steps give begin 0, step 1,
        // step 2, end 0.
        std::vector<A> expected{{"ASSEMBLEBEGIN", "tiny_preview.csb", 0}};
        for (int k = 1; k <= steps; ++k) expected.push_back({"ASSEMBLESTEP", "tiny_step.csb", k});
        expected.push_back({"ASSEMBLEEND", "END", 0});
        EXPECT_EQ(analyticsCalls(), expected);
        EXPECT_NE(dynamic_cast<AssembleLayer*>(scene->getCurrentLayer()), nullptr) << "the last step stays on screen";
    }
}

TEST_F(AssembleSceneTest, AStepThatCannotBeLoadedIsSkipped) {
    // The first step's file does not exist; the second is a good one.
    writeFile("broken_step.xml",
              "<plist version=\"1.0\"><dict><key>preview_layer</key><string>tiny_preview.csb</string>"
              "<key>assemble_layer</key><array><dict><key>name</key><string>missing_step.csb</string></dict>"
              "<dict><key>name</key><string>tiny_step.csb</string></dict></array></dict></plist>");
    AssembleScene* scene = open("broken_step.xml");
    ASSERT_NE(scene, nullptr);
    skipPreview();
    // Begin and both steps are reported before anything is dragged: the missing step ends at once
    // and the scene goes on to the next. It still uses up number 1, so the good step is number 2.
    ASSERT_EQ(analyticsCalls().size(), 3u);
    EXPECT_EQ(analyticsCalls()[1], (Analytics{"ASSEMBLESTEP", "missing_step.csb", 1}));
    EXPECT_EQ(analyticsCalls()[2], (Analytics{"ASSEMBLESTEP", "tiny_step.csb", 2}));
    finishStep(scene);
    EXPECT_EQ(analyticsCalls().back(), (Analytics{"ASSEMBLEEND", "END", 0}));
}

TEST_F(AssembleSceneTest, CompletionStoresProgressThatNeverDecreases) {
    struct Case {
        int storedBefore;
        int building;
        bool five2one;
        int storedAfter;
        bool completed;
        bool dialog;
    };
    // For a regular model the stored value becomes the larger of the old one and the one built: 3
    // and 2 stay 3, while 1 and 3 become 3 without 2 ever being built.
    const Case cases[] = {
        {0, 1, false, 1, true, true},
        {1, 2, false, 2, true, true},
        {3, 2, false, 3, true, true},    // rebuilding an earlier model changes nothing
        {1, 3, false, 3, true, true},
        {0, 1, true, 0, false, false},   // the five-into-one model records nothing
        {2, 3, true, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.storedBefore << ", building " << c.building
                                        << (c.five2one ? ", five-into-one" : ""));
        KAVOManager* manager = KAVOManager::getInstance();
        // The store, the static index and the global flag all outlive a scene, so each case sets
        // every one of them before opening its own. The completed flag is put back to false so
        // that a true afterwards can come from this pass only.
        manager->setIntegerForKey("assemble_completed_index", c.storedBefore);
        manager->setBoolForKey("is_assemble_completed", false);
        ChoosingScene::s_AssembleIndex = c.building;
        isFive2OneStart = c.five2one;
        bb::HostBridge::clearCalls();

        AssembleScene* scene = open("one_step.xml");
        ASSERT_NE(scene, nullptr);
        skipPreview();
        finishStep(scene);
        EXPECT_EQ(manager->getIntegerForKey("assemble_completed_index"), c.storedAfter);
        EXPECT_EQ(manager->getBoolForKey("is_assemble_completed"), c.completed);
        EXPECT_EQ(hasConfirm(scene), c.dialog);
        // Calling back() on an empty list is undefined, so an empty record stops the test here.
        ASSERT_FALSE(analyticsCalls().empty());
        // The end event is sent for the five-into-one model as well, although that one stores
        // nothing and shows no dialog.
        EXPECT_EQ(analyticsCalls().back(), (Analytics{"ASSEMBLEEND", "END", 0}));
    }
}

TEST_F(AssembleSceneTest, ThePreviewLeavingAndTheModelsEndAreBothPromotionMoments) {
    KAVODiffuse* diffuse = KAVODiffuse::getInstance();
    // The run's first call does not add to the stored count, so it is used up here on a layer that
    // is never shown. Otherwise the preview's call would be the first and the counts below would
    // be one short.
    diffuse->diffuse(nullptr, bb::Layer::create(), 5);   // the run's first call (the home scene's)
    KAVOManager* manager = KAVOManager::getInstance();
    // Set after that first call. A call acts on the count it finds and then adds one: the
    // preview's finds 4 and leaves 5, the model's end finds 5 and leaves 6.
    manager->setIntegerForKey("DIFFUSE_CALL_TIMES", 4);
    ChoosingScene::s_AssembleIndex = 1;
    AssembleScene* scene = open("one_step.xml");
    ASSERT_NE(scene, nullptr);
    skipPreview();
    EXPECT_EQ(manager->getIntegerForKey("DIFFUSE_CALL_TIMES"), 5);   // c = 4: nothing shown
    finishStep(scene);
    EXPECT_EQ(manager->getIntegerForKey("DIFFUSE_CALL_TIMES"), 6);
    // c = 5: an interstitial, added after the completion dialog and so above it.
    ASSERT_FALSE(scene->getChildren().empty());
    // The last child is the one drawn on top, so this checks the order as well as the presence.
    EXPECT_NE(dynamic_cast<KAVODiffuseInterstitial*>(scene->getChildren().back()), nullptr);
    EXPECT_TRUE(hasConfirm(scene));
}

// The preview's own layer is removed as the first step starts; its promotion dialog must not
// go with it. On a fresh install that call is the first like prompt.
TEST_F(AssembleSceneTest, ThePreviewsPromotionDialogStaysAboveTheFirstStep) {
    // Uses up the run's uncounted first call, so the preview's own call is the one that finds a
    // count of 0.
    KAVODiffuse::getInstance()->diffuse(nullptr, bb::Layer::create(), 5);   // the home scene's call
    ChoosingScene::s_AssembleIndex = 1;
    AssembleScene* scene = open("one_step.xml");
    ASSERT_NE(scene, nullptr);
    // Time is advanced directly because skipPreview() would take away the very dialog this test
    // looks for.
    advance(6.5f);   // the preview and the first step's entrance
    ASSERT_NE(dynamic_cast<AssembleLayer*>(scene->getCurrentLayer()), nullptr) << "the first step is on";
    // Two calls were made but one counted, so the preview's call found 0, the count that brings
    // the like prompt.
    EXPECT_EQ(KAVOManager::getInstance()->getIntegerForKey("DIFFUSE_CALL_TIMES"), 1);
    // The holder is a child of the assembly scene, not of the preview layer, and so it outlives
    // that layer.
    bb::Node* holder = scene->getChildByName("preview_promotion");
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->getChildren().size(), 1u);
    auto* like = dynamic_cast<KAVODiffuseLikeConfirm*>(holder->getChildren().at(0));
    ASSERT_NE(like, nullptr);
    EXPECT_TRUE(like->isRunning());
    EXPECT_TRUE(like->isVisible() && holder->isVisible());
    // A higher z-order is drawn later, so the prompt covers the step whichever of the two was
    // added first.
    EXPECT_GT(holder->getLocalZOrder(), scene->getCurrentLayer()->getLocalZOrder()) << "drawn above the step";
}

TEST_F(AssembleSceneTest, WithoutAPromotionDialogThePreviewLeavesNothingBehind) {
    KAVODiffuse::getInstance()->diffuse(nullptr, bb::Layer::create(), 5);
    // The preview's call then finds 1, a count at which nothing is shown, unlike the 0 in the test
    // above.
    KAVOManager::getInstance()->setIntegerForKey("DIFFUSE_CALL_TIMES", 1);   // not a turn of five
    AssembleScene* scene = open("one_step.xml");
    ASSERT_NE(scene, nullptr);
    skipPreview();
    EXPECT_EQ(scene->getChildByName("preview_promotion"), nullptr);
}

TEST_F(AssembleSceneTest, TheFiveIntoOneButtonIsOfferedOnlyWhileBuildingARegularModel) {
    for (bool five2one : {false, true}) {
        // Set before the scene opens, because the button is either added or left out while the
        // scene is being built.
        isFive2OneStart = five2one;
        AssembleScene* scene = open("one_step.xml");
        ASSERT_NE(scene, nullptr);
        bool offered = false;
        // Gathers the answer over all children, since the button's place among them is not fixed
        // here.
        for (bb::Node* child : scene->getChildren()) offered |= dynamic_cast<Five2OneButton*>(child) != nullptr;
        EXPECT_EQ(offered, !five2one);
        ASSERT_NE(find("back_btn"), nullptr);
        // The button sits 80 units in from the left and from the top: y is 768 - 80 = 688 on the
        // 1024 x 768 screen.
        EXPECT_FLOAT_EQ(find("back_btn")->getPositionX(), 80);
        EXPECT_FLOAT_EQ(find("back_btn")->getPositionY(), 768 - 80);
    }
}

TEST_F(AssembleSceneTest, TheGameModelsCanBeBuiltStepByStep) {
    for (const char* file : {"equipments/sjl.xml", "equipments/sjlr.xml", "equipments/sjlp.xml", "equipments/five2one.xml"}) {
        SCOPED_TRACE(file);
        ChoosingScene::s_AssembleIndex = 1;
        bb::HostBridge::clearCalls();
        AssembleScene* scene = open(file);
        ASSERT_NE(scene, nullptr);
        skipPreview();
        int steps = 0;
        // The latest event tells where the scene stands: a step event means a step is waiting to
        // be built, and the end event stops the loop.
        while (!analyticsCalls().empty() && analyticsCalls().back().action == "ASSEMBLESTEP") {
            auto* step = dynamic_cast<AssembleLayer*>(scene->getCurrentLayer());
            ASSERT_NE(step, nullptr);
            // Every loose part has a mark, and none starts on it.
            const auto& parts = step->getMovableParts();
            for (bb::Sprite* part : parts) {
                bb::Sprite* mark = step->getTargetPart(part->getName());
                // A part without a mark could never be placed, so finishStep() would not return.
                // The test stops here first.
                ASSERT_NE(mark, nullptr) << part->getName();
                // These are the boxes that picking and dropping use, grown by 5 on every side. A
                // part that began on its mark would be placed by merely being picked up and let
                // go.
                const bb::Rect partBox = step->getExpandBoundingBox(part);
                const bb::Rect markBox = step->getExpandBoundingBox(mark);
                EXPECT_FALSE(partBox.intersectsRect(markBox)) << part->getName() << " starts on its mark";
                // Shown at the size of its mark, wholly on the screen.
                EXPECT_NEAR(partBox.size.width, markBox.size.width, 0.5f) << part->getName();
                EXPECT_NEAR(partBox.size.height, markBox.size.height, 0.5f) << part->getName();
                // The margin is part of the box, so the picture itself stays at least 5 units
                // inside each edge.
                EXPECT_TRUE(partBox.getMinX() >= 0 && partBox.getMaxX() <= 1024 && partBox.getMinY() >= 0 &&
                            partBox.getMaxY() <= 768)
                    << part->getName() << " is not wholly on the screen";
                // On its mark's side: a mirror-image part never waits beside its twin's mark.
                const float markFromMiddle = markBox.getMidX() - 512;
                // A mark less than 24 units from the middle at x = 512 belongs to neither side and
                // is not checked.
                if (std::abs(markFromMiddle) >= 24) {
                    // The product is positive only when both lie on the same side. With a mark at
                    // 700 (+188), a part at 800 (+288) passes and one at 300 (-212) fails.
                    EXPECT_GT((partBox.getMidX() - 512) * markFromMiddle, 0) << part->getName() << " waits on the far side";
                }
            }
            // No two loose parts share a point: a touch always picks the part it is on.
            for (size_t i = 0; i < parts.size(); ++i)
                for (size_t j = i + 1; j < parts.size(); ++j)
                    EXPECT_FALSE(step->getExpandBoundingBox(parts.at(i)).intersectsRect(step->getExpandBoundingBox(parts.at(j))))
                        << parts.at(i)->getName() << " overlaps " << parts.at(j)->getName();
            finishStep(scene);
            ++steps;
            // Ends the loop if the end event never comes.
            ASSERT_LE(steps, 8);
        }
        // The loop would also pass with no steps at all, so the number built is checked
        // afterwards.
        EXPECT_GE(steps, 3);
        EXPECT_EQ(analyticsCalls().back(), (Analytics{"ASSEMBLEEND", "END", 0}));
    }
}

}  // namespace
