#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/CallerMistakes.h"

using namespace bb;

namespace {
class NodeTest : public ::testing::Test {
protected:
    void TearDown() override { Director::getInstance()->reset(); }

    static Node* named(const std::string& name, Node* parent, int z = 0) {
        Node* n = Node::create();
        n->setName(name);
        parent->addChild(n, z);
        return n;
    }
};

std::vector<std::string> search(Node* root, const std::string& pattern) {
    std::vector<std::string> found;
    root->enumerateChildren(pattern, [&](Node* n) {
        found.push_back(n->getName());
        return false;
    });
    return found;
}
}  // namespace

TEST_F(NodeTest, ChildrenSortByZThenArrivalAndReorderMovesToTheBack) {
    Node* root = Node::create();
    Node* a = named("a", root, 1);
    named("b", root, 0);
    named("c", root, 1);
    named("d", root, -1);
    std::vector<std::string> order;
    for (Node* n : root->getChildren()) order.push_back(n->getName());
    EXPECT_EQ(order, (std::vector<std::string>{"d", "b", "a", "c"}));
    a->setLocalZOrder(1);   // same z again: now the last of its z
    EXPECT_EQ(root->getChildren().back(), a);
    EXPECT_EQ(root->getChildByName("c")->getParent(), root);
}

// The part-placing search: direct children that match first, then each child's subtree.
TEST_F(NodeTest, RecursiveSearchOrderAndWholeNamePatterns) {
    Node* root = Node::create();
    Node* group = named("group", root);
    named("part_g1", group);
    Node* deeper = named("part_g2", group);
    named("part_deep", deeper);
    named("part_a", root);
    Node* dest = named("node_dest", root);
    named("part_a_dest", dest);   // a mark: second underscore
    named("part_", root);         // the prefix alone
    named("part_b", root);
    named("xpart_c", root);

    EXPECT_EQ(search(root, "//part_[[:alnum:]]+"),
              (std::vector<std::string>{"part_a", "part_b", "part_g1", "part_g2", "part_deep"}));
    EXPECT_EQ(search(root, "part_[[:alnum:]]+"), (std::vector<std::string>{"part_a", "part_b"}));
    EXPECT_EQ(search(root, "//node_dest"), (std::vector<std::string>{"node_dest"}));
    EXPECT_TRUE(search(root, "//part_[[:alnum:]+").empty());   // does not compile: no match, no crash
    int calls = 0;
    EXPECT_TRUE(root->enumerateChildren("//part_[[:alnum:]]+", [&](Node*) { return ++calls == 2; }));
    EXPECT_EQ(calls, 2);
}

TEST_F(NodeTest, TransformsBoundingBoxAndSpaceConversion) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(0.5f);
    Node* child = Node::create();
    child->setContentSize(Size(40, 20));
    child->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    child->setPosition(200, 100);
    parent->addChild(child);
    EXPECT_EQ(child->getBoundingBox(), Rect(180, 90, 40, 20));
    EXPECT_TRUE(child->convertToWorldSpace({0, 0}).fuzzyEquals({190, 95}, 1e-4f));
    EXPECT_TRUE(child->convertToNodeSpace({200, 100}).fuzzyEquals({20, 10}, 1e-4f));
    EXPECT_TRUE(child->convertToNodeSpaceAR({200, 100}).fuzzyEquals({0, 0}, 1e-4f));
    child->setRotation(90);   // clockwise about the anchor: width now spans y
    Rect rotated = child->getBoundingBox();
    EXPECT_NEAR(rotated.size.width, 20, 1e-3);
    EXPECT_NEAR(rotated.size.height, 40, 1e-3);
    EXPECT_TRUE(child->convertToWorldSpaceAR({10, 0}).fuzzyEquals({200, 95}, 1e-3f));   // +x -> -y
}

TEST_F(NodeTest, LayerPutsItsCornerAtItsPositionAndFillsTheVisibleArea) {
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Director::getInstance()->getVisibleSize());
    layer->setPosition(10, 20);
    EXPECT_TRUE(layer->convertToWorldSpace({0, 0}).fuzzyEquals({10, 20}, 1e-4f));
}

TEST_F(NodeTest, OpacityAndColourMultiplyDownTheTree) {
    Node* root = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    root->setOpacity(128);
    mid->setOpacity(128);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);   // 255 * 128/255 * 128/255
    mid->setColor(Color3B(50, 50, 50));
    leaf->setColor(Color3B(255, 0, 102));
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B(50, 0, 20));
    mid->setCascadeOpacityEnabled(false);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255);
    Node* late = Node::create();
    root->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128);   // a new child takes the cascade at once
}

TEST_F(NodeTest, BadInputIsIgnored) {
    Node* root = Node::create();
    root->addChild(nullptr);
    root->removeChild(nullptr);
    Node* child = named("c", root);
    child->retain();
    child->removeFromParent();
    child->removeFromParent();   // twice
    root->removeChild(child);
    {
        ExpectCallerMistakes expect(1);
        root->addChild(root);
    }
    EXPECT_EQ(root->getChildrenCount(), 0u);
    EXPECT_EQ(child->getParent(), nullptr);
    child->release();
}

// The cached world transform follows moves of any ancestor, also for a node that was hidden
// while its parent moved.
TEST_F(NodeTest, CachedWorldTransformsCatchUpAfterMovesAndHiding) {
    Node* root = Node::create();
    Node* mid = named("mid", root);
    Node* leaf = named("leaf", mid);
    mid->setPosition(10, 0);
    leaf->setPosition(1, 1);
    root->updateWorldTransforms(AffineTransform::IDENTITY, false);
    EXPECT_EQ(leaf->getCachedWorldTransform().apply({0, 0}), Vec2(11, 1));

    root->setPosition(100, 0);
    root->updateWorldTransforms(AffineTransform::IDENTITY, false);
    EXPECT_EQ(leaf->getCachedWorldTransform().apply({0, 0}), Vec2(111, 1));

    mid->setVisible(false);
    root->setPosition(200, 0);
    root->updateWorldTransforms(AffineTransform::IDENTITY, false);
    mid->setVisible(true);
    root->updateWorldTransforms(AffineTransform::IDENTITY, false);   // nothing moved this time
    EXPECT_EQ(leaf->getCachedWorldTransform().apply({0, 0}), Vec2(211, 1));
    EXPECT_EQ(leaf->getNodeToWorldTransform().apply({0, 0}), Vec2(211, 1));
}

// The node-to-parent transform is cached in parts (a move keeps the rotation and scale part).
// Whatever one setter changes between two reads, the cached transform must equal the one of a
// fresh node built with the final values.
TEST_F(NodeTest, CachedTransformAfterAnyChangeMatchesAFreshNode) {
    struct State {
        Vec2 position{30, 40};
        float rotation = 30, scaleX = 2, scaleY = 0.5f;
        Vec2 anchor{0.25f, 0.75f};
        Size content{40, 20};
    };
    auto build = [](const State& s) {
        Node* n = Node::create();
        n->setContentSize(s.content);
        n->setAnchorPoint(s.anchor);
        n->setScale(s.scaleX, s.scaleY);
        n->setRotation(s.rotation);
        n->setPosition(s.position);
        return n;
    };
    struct Change {
        const char* label;
        void (*change)(Node*, State&);   // calls only the setters of what changes
    } changes[] = {
        {"move", [](Node* n, State& s) { n->setPosition(s.position = {-7, 12}); }},
        {"turn", [](Node* n, State& s) { n->setRotation(s.rotation = 123); }},
        {"same angle", [](Node* n, State& s) { n->setRotation(s.rotation); }},
        {"scale", [](Node* n, State& s) { n->setScaleX(s.scaleX = 3); }},
        {"anchor", [](Node* n, State& s) { n->setAnchorPoint(s.anchor = {1, 0}); }},
        {"content size", [](Node* n, State& s) { n->setContentSize(s.content = {8, 6}); }},
        {"ignore anchor", [](Node* n, State&) { n->setIgnoreAnchorPointForPosition(true); }},
        {"move and turn", [](Node* n, State& s) {
             n->setPosition(s.position = {5, 5});
             n->setRotation(s.rotation = -45);
         }},
    };
    for (const Change& c : changes) {
        State state;
        Node* cached = build(state);
        cached->getNodeToParentTransform();   // fills the cache before the change
        c.change(cached, state);
        Node* fresh = build(state);
        fresh->setIgnoreAnchorPointForPosition(cached->isIgnoreAnchorPointForPosition());
        EXPECT_EQ(cached->getNodeToParentTransform(), fresh->getNodeToParentTransform()) << c.label;
    }
}

// A game stops its own clocks by overriding pause()/resume(); leaving or joining the stage goes
// through the same calls, so the override must run then too.
TEST_F(NodeTest, PauseAndResumeOverridesRunWhenTheNodeLeavesAndJoinsTheStage) {
    struct Counting : Node {
        int paused = 0, resumed = 0;
        void pause() override { ++paused; Node::pause(); }
        void resume() override { ++resumed; Node::resume(); }
    };
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    auto* node = new Counting();
    node->autorelease();
    node->retain();
    scene->addChild(node);
    EXPECT_EQ(node->resumed, 1) << "joined the running scene";
    node->removeFromParentAndCleanup(false);
    EXPECT_EQ(node->paused, 1) << "left the stage";
    scene->addChild(node);
    EXPECT_EQ(node->resumed, 2);
    node->release();
}

// The mini-games freeze the whole tree under their layer and thaw it after the count-down.
TEST_F(NodeTest, RecursivePauseFreezesTheRunningTreeAndSkipsWhatIsOffStage) {
    struct Counting : Node {
        int paused = 0, resumed = 0;
        void pause() override { ++paused; Node::pause(); }
        void resume() override { ++resumed; Node::resume(); }
    };
    auto make = [](Node* parent) {
        auto* n = new Counting();
        n->autorelease();
        if (parent) parent->addChild(n);
        return n;
    };
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Counting* root = make(scene);
    Counting* child = make(root);
    Counting* grandchild = make(child);
    Counting* offStage = make(nullptr);
    Counting* underOffStage = make(offStage);
    offStage->retain();   // never added: not running, so neither it nor its child is touched
    int ticks = 0;
    grandchild->schedule([&](float) { ++ticks; }, 0.0f, "tick");

    root->pauseRecursively();
    for (Counting* n : {root, child, grandchild}) EXPECT_EQ(n->paused, 1);
    Director::getInstance()->stepFrame(1.0f / 60);
    EXPECT_EQ(ticks, 0) << "the deepest schedule is frozen too";
    root->resumeRecursively();
    for (Counting* n : {root, child, grandchild}) EXPECT_EQ(n->resumed, 2) << "once on entering, once now";
    Director::getInstance()->stepFrame(1.0f / 60);
    EXPECT_EQ(ticks, 1);

    offStage->pauseRecursively();
    EXPECT_EQ(offStage->paused + underOffStage->paused, 0);
    offStage->release();
}

// A cycle would make every visit recurse forever; the engine refuses it, and a test that makes
// the mistake fails unless it says it means to.
TEST_F(NodeTest, AddChildRefusesANodeUnderItsOwnDescendant) {
    Node* root = Node::create();
    Node* child = named("child", root);
    Node* grandchild = named("grandchild", child);
    Node* other = Node::create();
    {
        ExpectCallerMistakes expect(2);
        child->addChild(root);        // root has no parent, but child is below it
        grandchild->addChild(root);
    }
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_EQ(child->getChildrenCount(), 1u);
    EXPECT_EQ(grandchild->getChildrenCount(), 0u);
    EXPECT_TRUE(grandchild->isDescendantOf(root));
    EXPECT_FALSE(root->isDescendantOf(grandchild));
    grandchild->addChild(other);      // an unrelated node is fine
    EXPECT_EQ(other->getParent(), grandchild);

    EXPECT_NONFATAL_FAILURE(child->addChild(root), "caller mistake: Node::addChild");
}
