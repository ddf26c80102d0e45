// One building step: finding parts and marks, picking, the drop rule and the end of a step.
#include <gtest/gtest.h>

#include "assemble/AssembleDelegator.h"
#include "assemble/AssembleLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/game/GameFixture.h"

namespace {

struct CountingDelegator : AssembleDelegator {
    int calls = 0;
    void nextStep() override { ++calls; }
};

// Two parts and their marks, in model pictures (arm 146 x 124, head 218 x 184). The root is
// centred on the 1024 x 768 screen, so layout units are world units.
const char* const kDropStep = R"(<layout size="1024,768">
  <sheet file="sjl.plist"/>
  <node name="node_dest">
    <sprite name="part_arm_dest" image="sjl_arm.png" source="frame" position="700,400"/>
    <sprite name="part_head_dest" image="sjl_head.png" source="frame" position="700,620"/>
  </node>
  <sprite name="part_arm" image="sjl_arm.png" source="frame" position="200,200"/>
  <sprite name="part_head" image="sjl_head.png" source="frame" position="200,500"/>
  <timeline>
    <animation name="entering" from="0" to="6"/>
    <animation name="leaving" from="7" to="37"/>
    <track target="node_dest" property="rotation"><key frame="0" value="0"/></track>
  </timeline>
</layout>)";

// Search order and overlap: part_b sits in a scaled holder listed first and is drawn on top,
// part_a is a direct child of the root listed later; the other names are not parts.
const char* const kOverlapStep = R"(<layout size="1024,768">
  <sheet file="sjl.plist"/>
  <node name="holder" position="100,100" scale="0.5" z="5">
    <sprite name="part_b" image="sjl_head.png" source="frame" position="440,420"/>
    <sprite name="part_" image="sjl_head.png" source="frame" position="900,900"/>
  </node>
  <sprite name="part_a" image="sjl_arm.png" source="frame" position="320,310"/>
  <sprite name="part_a_x" image="sjl_arm.png" source="frame" position="800,100"/>
  <sprite name="xpart_c" image="sjl_arm.png" source="frame" position="800,300"/>
  <node name="node_dest">
    <sprite name="part_a_dest" image="sjl_arm.png" source="frame" position="700,600"/>
    <sprite name="part_b_dest" image="sjl_head.png" source="frame" position="700,300"/>
  </node>
  <timeline>
    <animation name="entering" from="0" to="6"/>
    <animation name="leaving" from="7" to="37"/>
  </timeline>
</layout>)";

class AssembleLayerTest : public GameFixture {
protected:
    AssembleLayer* show(const std::string& file) {
        AssembleLayer* layer = AssembleLayer::create(file.c_str(), &delegator);
        bb::Scene* scene = bb::Scene::create();
        scene->addChild(layer);
        runScene(scene);
        advance(0.2f);   // past "entering"
        return layer;
    }
    bb::Sprite* sprite(const std::string& name) { return find<bb::Sprite>(name); }
    CountingDelegator delegator;
};

TEST_F(AssembleLayerTest, FindsWholePartNamesInSearchOrderAndDimsTheirMarks) {
    writeLayout("overlap_step.csb", kOverlapStep);
    AssembleLayer* layer = show("overlap_step.csb");
    const auto& parts = layer->getMovableParts();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts.at(0)->getName(), "part_a");   // the root's own children come first
    EXPECT_EQ(parts.at(1)->getName(), "part_b");
    EXPECT_EQ(sprite("part_a_dest")->getOpacity(), AssembleLayer::kMarkFaintOpacity);
    EXPECT_EQ(sprite("part_b_dest")->getOpacity(), AssembleLayer::kMarkFaintOpacity);
}

TEST_F(AssembleLayerTest, OverlappingPartsArePickedInListOrderNotDrawingOrder) {
    writeLayout("overlap_step.csb", kOverlapStep);
    AssembleLayer* layer = show("overlap_step.csb");
    bb::Sprite* a = sprite("part_a");
    bb::Sprite* b = sprite("part_b");
    bb::Vec2 inBoth = worldCentre(a);
    ASSERT_TRUE(layer->getExpandBoundingBox(b).containsPoint(inBoth)) << "fixture: the boxes must overlap";
    touchDown(inBoth);
    EXPECT_EQ(layer->getSelectedSprite(), a);
    EXPECT_EQ(sprite("part_a_dest")->getOpacity(), 255) << "the mark lights up while its part is carried";
    touchUp(inBoth);
    EXPECT_EQ(layer->getSelectedSprite(), nullptr);
    EXPECT_EQ(sprite("part_a_dest")->getOpacity(), AssembleLayer::kMarkFaintOpacity);
}

TEST_F(AssembleLayerTest, AScaledParentShrinksTheBoxButNotTheMargins) {
    writeLayout("overlap_step.csb", kOverlapStep);
    AssembleLayer* layer = show("overlap_step.csb");
    bb::Rect box = layer->getExpandBoundingBox(sprite("part_b"));
    EXPECT_FLOAT_EQ(box.size.width, 218 * 0.5f + 10);
    EXPECT_FLOAT_EQ(box.size.height, 184 * 0.5f + 10);
    bb::Vec2 corner = sprite("part_b")->convertToWorldSpace(bb::Vec2(0, 0));
    EXPECT_FLOAT_EQ(box.origin.x, corner.x - 5);
    EXPECT_FLOAT_EQ(box.origin.y, corner.y - 5);
}

TEST_F(AssembleLayerTest, TouchesOutsideEveryPartAreNotClaimed) {
    writeLayout("drop_step.csb", kDropStep);
    AssembleLayer* layer = show("drop_step.csb");
    // The arm's grown box reaches 200 - 73 - 5 = 122 on the left: 121 misses, 122 grabs.
    touchDown(bb::Vec2(121, 200));
    EXPECT_EQ(layer->getSelectedSprite(), nullptr);
    EXPECT_EQ(soundCalls("playEffect", "sound/pressed.mp3"), 0);
    touchUp(bb::Vec2(121, 200));
    touchDown(bb::Vec2(122, 200));
    EXPECT_EQ(layer->getSelectedSprite(), sprite("part_arm"));
    touchUp(bb::Vec2(122, 200));
}

TEST_F(AssembleLayerTest, DropRuleCountsBoxesThatOnlyTouch) {
    // Part and mark are the same 146 x 124 picture, each box grown by 5 on every side: the
    // centres may be up to 146 + 10 apart across and 124 + 10 apart up and down.
    struct Case {
        float dx, dy;
        bool placed;
    };
    const Case cases[] = {
        {0, 0, true},       {156, 0, true},     {-156, 0, true},   {0, 134, true},
        {0, -134, true},    {156, 134, true},   {156.5f, 0, false}, {0, 134.5f, false},
        {-157, -10, false}, {100, 200, false},
    };
    writeLayout("drop_step.csb", kDropStep);
    for (const Case& c : cases) {
        AssembleLayer* layer = show("drop_step.csb");
        bb::Sprite* arm = sprite("part_arm");
        bb::Sprite* mark = sprite("part_arm_dest");
        bb::Vec2 target = worldCentre(mark) + bb::Vec2(c.dx, c.dy);
        drag(worldCentre(arm), target);
        bool inList = layer->getMovableParts().contains(arm);
        EXPECT_EQ(!inList, c.placed) << "offset " << c.dx << ", " << c.dy;
        EXPECT_EQ(mark->getOpacity(), c.placed ? 255 : AssembleLayer::kMarkFaintOpacity) << c.dx << ", " << c.dy;
        if (!c.placed) {
            // Left where it was dropped, no way back.
            EXPECT_NEAR(worldCentre(arm).x, target.x, 0.01f);
            EXPECT_NEAR(worldCentre(arm).y, target.y, 0.01f);
        }
    }
}

// A part let go partly off the screen (a mouse can even leave the window) slides back until
// it lies wholly on the screen, so it can always be picked up again; one dropped on the
// screen stays exactly where it was dropped.
TEST_F(AssembleLayerTest, APartLetGoOffTheScreenComesBackWhole) {
    // The arm is 146 x 124 at (200, 200); grabbed at its right edge or its middle.
    struct Case {
        const char* what;
        bb::Vec2 grabFromCentre;
        bb::Vec2 releaseAt;
        bb::Vec2 expectedCentre;   // world
    };
    const Case cases[] = {
        {"finger at the left edge, grabbed by the right rim", {70, 0}, {2, 300}, {73, 300}},
        {"mouse far left of the window", {0, 0}, {-300, 300}, {73, 300}},
        {"mouse above the window", {0, 0}, {500, 900}, {500, 706}},
        {"mouse past the bottom-right corner", {0, 30}, {1200, -80}, {951, 62}},
        {"on the screen: left as dropped", {0, 0}, {400, 150}, {400, 150}},
    };
    writeLayout("drop_step.csb", kDropStep);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AssembleLayer* layer = show("drop_step.csb");
        bb::Sprite* arm = sprite("part_arm");
        const bb::Vec2 grab = worldCentre(arm) + c.grabFromCentre;
        touchDown(grab);
        for (int i = 1; i <= 4; ++i) {
            touchMove(grab + (c.releaseAt - grab) * (static_cast<float>(i) / 4.0f));
            advanceFrames(1);
            // While it is carried the grab point never leaves the screen.
            const bb::Vec2 held = worldCentre(arm) + c.grabFromCentre;
            EXPECT_TRUE(held.x >= 0 && held.x <= 1024 && held.y >= 0 && held.y <= 768) << held.x << ", " << held.y;
        }
        touchUp(c.releaseAt);
        advance(0.3f);
        EXPECT_NEAR(worldCentre(arm).x, c.expectedCentre.x, 0.5f);
        EXPECT_NEAR(worldCentre(arm).y, c.expectedCentre.y, 0.5f);
        EXPECT_TRUE(layer->getMovableParts().contains(arm));
        // And it can be taken to its mark from there.
        drag(worldCentre(arm), worldCentre(sprite("part_arm_dest")));
        EXPECT_FALSE(layer->getMovableParts().contains(arm));
    }
}

TEST_F(AssembleLayerTest, APlacedPartGrowsThenVanishesIntoItsMark) {
    writeLayout("drop_step.csb", kDropStep);
    AssembleLayer* layer = show("drop_step.csb");
    bb::Sprite* arm = sprite("part_arm");
    arm->retain();
    drag(worldCentre(arm), worldCentre(sprite("part_arm_dest")) + bb::Vec2(30, 0));
    EXPECT_EQ(soundCalls("playEffect", "sound/pressed.mp3"), 1) << "picked up";
    EXPECT_EQ(soundCalls("playEffect", "sound/put_down.mp3"), 1) << "put down";
    advance(0.2f);
    EXPECT_NEAR(arm->getScale(), 2.0f, 0.05f);
    // Grabbing it again while it vanishes does nothing.
    touchDown(worldCentre(arm));
    EXPECT_EQ(layer->getSelectedSprite(), nullptr);
    touchUp(worldCentre(arm));
    advance(0.35f);
    EXPECT_EQ(arm->getParent(), nullptr);
    EXPECT_NEAR(worldCentre(sprite("part_arm_dest")).x, 700, 0.01f);
    arm->release();
    EXPECT_EQ(delegator.calls, 0) << "one part is still loose";
}

// While it grows and vanishes, a placed part is drawn at its mark's depth in the model: above
// its own mark, below the marks the model draws after it (the dinosaur's front leg stays in
// front of its body as the body is placed).
TEST_F(AssembleLayerTest, APlacedPartVanishesAtItsMarksDepth) {
    writeLayout("drop_step.csb", kDropStep);
    show("drop_step.csb");
    bb::Sprite* arm = sprite("part_arm");
    bb::Node* model = find("node_dest");
    const bb::Vec2 dropped = worldCentre(sprite("part_arm_dest")) + bb::Vec2(30, 0);
    drag(worldCentre(arm), dropped);
    ASSERT_EQ(arm->getParent(), model);
    const bb::RefVector<bb::Node>& drawn = model->getChildren();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn.at(0)->getName(), "part_arm_dest");
    EXPECT_EQ(drawn.at(1), arm);
    EXPECT_EQ(drawn.at(2)->getName(), "part_head_dest");
    EXPECT_LT(worldCentre(arm).distance(dropped), 8.0f) << "it did not jump when it moved in";
    arm->retain();   // the model lets it go when it has vanished
    advance(0.6f);
    EXPECT_EQ(arm->getParent(), nullptr);
    EXPECT_EQ(drawn.size(), 2u);
    arm->release();
}

TEST_F(AssembleLayerTest, TheLastTwoPartsCloseTogetherEndTheStepOnce) {
    writeLayout("drop_step.csb", kDropStep);
    show("drop_step.csb");
    drag(worldCentre(sprite("part_arm")), worldCentre(sprite("part_arm_dest")));
    advance(0.2f);
    drag(worldCentre(sprite("part_head")), worldCentre(sprite("part_head_dest")));
    // "leaving" (0.5 s) starts when the first part has vanished and starts again for the
    // second; the step is over once, when a run reaches its last frame.
    advance(0.9f);
    EXPECT_EQ(delegator.calls, 0);
    advance(0.3f);
    EXPECT_EQ(delegator.calls, 1);
    advance(2.0f);
    EXPECT_EQ(delegator.calls, 1);
}

TEST_F(AssembleLayerTest, AStepThatCannotBeLoadedEndsAtOnce) {
    AssembleLayer* layer = show("no_such_step.csb");
    EXPECT_EQ(layer->getRootNode(), nullptr);
    EXPECT_EQ(delegator.calls, 1);
    touchDown(bb::Vec2(512, 384));
    touchUp(bb::Vec2(512, 384));
    advance(1.0f);
    EXPECT_EQ(delegator.calls, 1);
}

TEST_F(AssembleLayerTest, APartWithoutAMarkNeverEndsTheStep) {
    writeLayout("no_mark_step.csb", R"(<layout size="1024,768">
  <sheet file="sjl.plist"/>
  <node name="node_dest"/>
  <sprite name="part_arm" image="sjl_arm.png" source="frame" position="200,200"/>
  <timeline><animation name="entering" from="0" to="6"/><animation name="leaving" from="7" to="9"/></timeline>
</layout>)");
    AssembleLayer* layer = show("no_mark_step.csb");
    drag(bb::Vec2(200, 200), bb::Vec2(600, 500));
    EXPECT_EQ(layer->getMovableParts().size(), 1u);
    EXPECT_NEAR(worldCentre(sprite("part_arm")).x, 600, 0.01f);
    advance(1.0f);
    EXPECT_EQ(delegator.calls, 0);
}

}  // namespace
