/*
 * Runs each known screen, has it remade while it is still running, and checks that the new scene
 * holds the same kind of screen under the expected name. Screens are compared through the first
 * child of each scene, because the scene object itself does not say which screen it carries. A
 * scene with a plain node in it gives null and an emptied name.
 */
#include "app/reload/ScreenFactory.h"

#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

#include "assemble/AssembleScene.h"
#include "engine/scene/Scene.h"
#include "minigame1/BattleScene.h"
#include "minigame2/MiniGameTwo.h"
#include "minigame3/GameLayer.h"
#include "scenes/ChoosingScene.h"
#include "scenes/HomeScene.h"
#include "scenes/SelectGameScene.h"
#include "tests/game/GameFixture.h"

namespace {

using ScreenFactoryTest = GameFixture;

// A null or childless scene gives null, so at(0) is not reached on an empty list.
const bb::Node* screenOf(const bb::Scene* scene) {
    return scene && !scene->getChildren().empty() ? scene->getChildren().at(0) : nullptr;
}

// Each screen of the game, made again while it runs, is the same screen (of the same model).
TEST_F(ScreenFactoryTest, EveryScreenIsMadeAgainAsItWas) {
    const struct {
        const char* name;
        std::function<bb::Scene*()> make;
    } screens[] = {
        {"home", [] { return HomeScene::createScene(); }},
        {"model choice", [] { return ChoosingScene::createScene(); }},
        {"game choice", [] { return SelectGameScene::createScene(); }},
        {"battle", [] { return BattleScene::createScene(); }},
        {"gallery", [] { return MiniGame2::MiniGameTwo::createScene(); }},
        {"plane game", [] { return PG::GameLayer::createScene(); }},
        {"assembly", [] { return AssembleScene::createScene("equipments/sjlr.xml"); }},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);
        bb::Scene* running = driver().runScene(screen.make());
        ASSERT_NE(running, nullptr);
        driver().stepFrames(2);
        std::string name;
        bb::Scene* made = ScreenFactory::remake(running, name);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(name, screen.name);
        const bb::Node* before = screenOf(running);
        const bb::Node* after = screenOf(made);
        ASSERT_NE(after, nullptr);
        // typeid of the dereferenced pointers compares the dynamic types; both pointers are plain
        // bb::Node by declaration.
        EXPECT_EQ(typeid(*after), typeid(*before));
        // Matching types would not show that the model file was carried over, so the assembly
        // screen is asked for it.
        if (const auto* assembly = dynamic_cast<const AssembleScene*>(after)) {
            EXPECT_EQ(assembly->getModelFile(), "equipments/sjlr.xml");
        }
        driver().runScene(made);   // it runs as the first one did
        driver().stepFrames(2);
    }
}

TEST_F(ScreenFactoryTest, AScreenItDoesNotKnowIsLeftAlone) {
    bb::Scene* running = driver().runNode(bb::Node::create());
    // Starts non-empty, so the last check proves that remake clears it even when it returns null.
    std::string name = "something";
    EXPECT_EQ(ScreenFactory::remake(running, name), nullptr);
    EXPECT_EQ(name, "");
}

}  // namespace
