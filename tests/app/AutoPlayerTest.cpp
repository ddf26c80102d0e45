#include "app/AutoPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/scene/EventDispatcher.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestDriver.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

bb::Node* addNode(bb::Node* parent, const char* name, const bb::Vec2& at) {
    bb::Node* node = bb::Node::create();
    node->setName(name);
    node->setContentSize(bb::Size(100, 100));
    node->setPosition(at);
    parent->addChild(node);
    return node;
}

// Every touch the player makes, in order.
struct TouchLog {
    TouchLog() {
        bb::Director::getInstance()->getEventDispatcher()->setTouchObserver(
            [this](bb::TouchPhase phase, int, const bb::Vec2& at) { touches.emplace_back(phase, at); });
    }
    ~TouchLog() { bb::Director::getInstance()->getEventDispatcher()->setTouchObserver(nullptr); }
    bool allFinite() const {
        for (const auto& touch : touches)
            if (!std::isfinite(touch.second.x) || !std::isfinite(touch.second.y)) return false;
        return true;
    }
    std::vector<std::pair<bb::TouchPhase, bb::Vec2>> touches;
};

}  // namespace

// Enemies at no real place (a broken file or a game fault can put a node at NaN or infinity)
// are left out: the battle player still holds the weapon level with the one real enemy, the
// plane player still steers by finite points; no touch lands at a non-finite point.
TEST(AutoPlayer, EnemiesAtNonFinitePlacesAreLeftOut) {
    const bb::Vec2 nowhere[] = {{kNaN, 300}, {200, kNaN}, {kInf, 300}, {-kInf, -kInf}};
    {
        SCOPED_TRACE("battle");
        bb::TestDriver driver;
        bb::Scene* scene = driver.runScene(bb::Scene::create());
        addNode(scene, "weapon_1", {100, 100});
        addNode(scene, "weapon_2", {100, 300});
        addNode(scene, "weapon_3", {100, 500});
        for (const bb::Vec2& at : nowhere) addNode(scene, "battle_enemy", at);
        addNode(scene, "battle_enemy", {700, 500});   // level with weapon_3
        driver.stepFrames(1);
        TouchLog log;
        AutoPlayer player(driver);
        for (int frame = 0; frame < 30; ++frame) player.playFrame();
        ASSERT_FALSE(log.touches.empty());
        EXPECT_TRUE(log.allFinite());
        EXPECT_EQ(log.touches.back().first, bb::TouchPhase::Began);
        EXPECT_FLOAT_EQ(log.touches.back().second.y, 550.0f) << "the centre of weapon_3";
    }
    {
        SCOPED_TRACE("plane");
        bb::TestDriver driver;
        bb::Scene* scene = driver.runScene(bb::Scene::create());
        addNode(scene, "plane_score", {0, 0});
        addNode(scene, "plane", {400, 100});
        for (const bb::Vec2& at : nowhere) addNode(scene, "plane_enemy", at);
        driver.stepFrames(1);
        TouchLog log;
        AutoPlayer player(driver);
        for (int frame = 0; frame < 30; ++frame) player.playFrame();
        ASSERT_GT(log.touches.size(), 1u);
        EXPECT_TRUE(log.allFinite());
    }
}

// A restart counts once the game-over dialog is gone and the new game has run a few frames,
// however long the dialog takes to close after its restart was tapped: until then the old
// round and what it asked for ahead are still in memory, which is not what a long run compares.
TEST(AutoPlayer, ARestartCountsOnlyOnceTheGameOverDialogIsGone) {
    for (int closingFrames : {0, 1, 18, 60}) {
        SCOPED_TRACE(closingFrames);
        bb::TestDriver driver;
        bb::Scene* scene = driver.runScene(bb::Scene::create());
        bb::Node* dialog = addNode(scene, "restart_btn", {512, 200});
        driver.stepFrames(1);
        TouchLog log;
        AutoPlayer player(driver);
        while (log.touches.empty() && player.gamesOver() < 2) player.playFrame();
        ASSERT_FALSE(log.touches.empty()) << "the restart was tapped";
        for (int frame = 0; frame < closingFrames; ++frame) player.playFrame();
        EXPECT_EQ(player.restarts(), 0) << "the dialog is still up";
        dialog->removeFromParent();
        player.playFrame();
        player.playFrame();
        EXPECT_EQ(player.restarts(), 0) << "two frames into the new game";
        player.playFrame();
        EXPECT_EQ(player.restarts(), 1);
        EXPECT_EQ(player.gamesOver(), 1);
    }
}
