// The opening: shake, scatter, fall to the ground, slide away, then the first step.
#include <gtest/gtest.h>

#include "assemble/AssembleDelegator.h"
#include "assemble/AssemblePreviewLayer.h"
#include "engine/core/WallClock.h"
#include "engine/scene/Scene.h"
#include "tests/game/GameFixture.h"

namespace {

// Stands in for the scene that waits for the opening to end. It counts calls instead of setting a
// flag, so a second call would show.
struct CountingDelegator : AssembleDelegator {
    int calls = 0;
    void nextStep() override { ++calls; }
};

// Names ending in _dest are the pieces; part_arm_x has the prefix but not the ending. The head is
// listed last, yet it becomes piece 0, because the root's own children are searched before those
// of node_model.
const char* const kTwoPieces = R"(<layout size="1024,768">
  <sheet file="sjl.plist"/>
  <node name="node_model" position="0,0">
    <sprite name="part_arm_dest" image="sjl_arm.png" source="frame" position="512,384"/>
    <sprite name="part_arm_x" image="sjl_arm.png" source="frame" position="100,100"/>
  </node>
  <sprite name="part_head_dest" image="sjl_head.png" source="frame" position="300,500"/>
</layout>)";

class AssemblePreviewLayerTest : public GameFixture {
protected:
    // No time passes here, so a test counts its seconds from the moment the layer is shown.
    AssemblePreviewLayer* show(const std::string& file) {
        AssemblePreviewLayer* layer = AssemblePreviewLayer::create(file.c_str(), &delegator);
        bb::Scene* scene = bb::Scene::create();
        scene->addChild(layer);
        runScene(scene);
        return layer;
    }
    // Shared by every layer a test shows, so its count adds up over them.
    CountingDelegator delegator;
};

TEST_F(AssemblePreviewLayerTest, PiecesAreTheMarkNamesInSearchOrder) {
    writeLayout("two_pieces.csb", kTwoPieces);
    AssemblePreviewLayer* layer = show("two_pieces.csb");
    ASSERT_EQ(layer->getPieces().size(), 2u);
    EXPECT_EQ(layer->getPieces().at(0)->getName(), "part_head_dest");
    EXPECT_EQ(layer->getPieces().at(1)->getName(), "part_arm_dest");
}

TEST_F(AssemblePreviewLayerTest, TheFirstPieceLandsThenTheModelSlidesAwayAndTheStepsBegin) {
    writeLayout("two_pieces.csb", kTwoPieces);
    AssemblePreviewLayer* layer = show("two_pieces.csb");
    bb::Node* first = layer->getPieces().at(0);
    bb::Node* root = layer->getRootNode();
    const float rootX = root->getPositionX();

    // 1 s still, three shakes of 0.2 s, 0.05 s scatter, then 1 s still at the scattered spot.
    advance(2.0f);
    // The scatter ends at 1 + 3 x 0.2 + 0.05 = 1.65 s and the pause after it at 2.65 s, so at 2.0
    // s the piece is at rest where it was scattered.
    EXPECT_FLOAT_EQ(first->getRotation(), 0.0f) << "the shake's turns cancel out";
    // Measured at the anchor and in world units, so the height does not depend on the piece's
    // parent.
    float scatteredY = first->convertToWorldSpace(first->getAnchorPointInPoints()).y;
    float fall = scatteredY / AssemblePreviewLayer::kFallSpeed;
    float landed = 2.65f + fall;           // seconds after the layer was shown
    // The clock stands at 2.0 s; this moves it to 0.1 s after the landing, with 0.4 s of the wait
    // left.
    advance(landed - 2.0f + 0.1f);
    EXPECT_NEAR(first->convertToWorldSpace(first->getAnchorPointInPoints()).y, 20.0f, 0.5f);
    EXPECT_FLOAT_EQ(root->getPositionX(), rootX) << "still waiting 0.5 s after landing";

    // Now 0.6 s after the landing, 0.1 s into the slide.
    advance(0.5f);                         // the slide of one visible width takes 1 s
    EXPECT_LT(root->getPositionX(), rootX);
    EXPECT_EQ(delegator.calls, 0);
    // At 1.45 s after the landing the slide has 0.05 s to go, so the call must not have come yet;
    // the next 0.15 s carries it past the end at 1.5 s.
    advance(0.85f);
    EXPECT_EQ(delegator.calls, 0);
    advance(0.15f);
    EXPECT_EQ(delegator.calls, 1);
    EXPECT_NEAR(root->getPositionX(), rootX - 1024, 0.5f);
}

TEST_F(AssemblePreviewLayerTest, AFixedClockScattersThePiecesTheSameWayEveryTime) {
    writeLayout("two_pieces.csb", kTwoPieces);
    // Each run shows a new layer and stops 0.05 s after the scatter, at 1.7 s, well before the
    // fall at 2.65 s.
    auto scatterOnce = [this] {
        AssemblePreviewLayer* layer = show("two_pieces.csb");
        advance(1.7f);  // shaken and scattered, not yet falling
        return layer->getPieces().at(1)->getPosition();
    };
    // Two runs under one clock value must agree, and a value one second later must differ, so the
    // scatter has to follow the clock.
    bb::fixCurrentTime(1767225600);
    const bb::Vec2 first = scatterOnce();
    const bb::Vec2 second = scatterOnce();
    bb::fixCurrentTime(1767225601);
    const bb::Vec2 other = scatterOnce();
    // The fixed clock outlives this test unless it is released.
    bb::releaseCurrentTime();
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
}

TEST_F(AssemblePreviewLayerTest, APreviewWithoutPiecesOrFileNeverLeaves) {
    // The node is called part_arm, without the _dest ending, so the layout loads but has no
    // pieces. Unlike a step, which ends at once when its file is missing, a preview then never
    // calls nextStep.
    writeLayout("no_pieces.csb", R"(<layout size="1024,768"><node name="part_arm"/></layout>)");
    for (const char* file : {"no_pieces.csb", "missing_preview.csb"}) {
        show(file);
        advance(8.0f);
        EXPECT_EQ(delegator.calls, 0) << file;
    }
}

}  // namespace
