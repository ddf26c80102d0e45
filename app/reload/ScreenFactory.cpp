/*
 * Finds out which known screen a running scene holds and makes a new scene of that kind. remake
 * walks the scene's direct children and tries each against a table of makers, each pairing a type
 * test with a factory; the first match decides. A new kind of screen needs a row in that table to
 * be reloadable.
 */
#include "app/reload/ScreenFactory.h"

#include <functional>
#include <vector>

#include "assemble/AssembleScene.h"
#include "engine/scene/Scene.h"
#include "framework/diffuse/KAVODiffuse.h"
#include "minigame1/BattleScene.h"
#include "minigame2/MiniGameTwo.h"
#include "minigame3/GameLayer.h"
#include "scenes/ChoosingScene.h"
#include "scenes/HomeScene.h"
#include "scenes/SelectGameScene.h"

namespace {

struct Maker {
    const char* name;
    std::function<bool(const bb::Node* screen)> is;
    std::function<bb::Scene*(const bb::Node* screen)> make;
};

template <typename Screen>
Maker screen(const char* name, bb::Scene* (*createScene)()) {
    // The cast also accepts classes derived from Screen, so a derived screen with its own row
    // would have to stand before its base.
    return {name, [](const bb::Node* node) { return dynamic_cast<const Screen*>(node) != nullptr; },
            [createScene](const bb::Node*) { return createScene(); }};
}

// Every screen the game shows as a scene of its own, with the factory the game makes it by.
const std::vector<Maker>& makers() {
    static const std::vector<Maker> table = {
        screen<HomeScene>("home", &HomeScene::createScene),
        screen<ChoosingScene>("model choice", &ChoosingScene::createScene),
        screen<SelectGameScene>("game choice", &SelectGameScene::createScene),
        screen<BattleScene>("battle", &BattleScene::createScene),
        screen<MiniGame2::MiniGameTwo>("gallery", &MiniGame2::MiniGameTwo::createScene),
        screen<PG::GameLayer>("plane game", &PG::GameLayer::createScene),
        {"assembly", [](const bb::Node* node) { return dynamic_cast<const AssembleScene*>(node) != nullptr; },
         [](const bb::Node* node) {
             // The static cast relies on this row's type test having passed for the same node. The
             // model file is taken from the old screen, so the new one shows the same model.
             return AssembleScene::createScene(static_cast<const AssembleScene*>(node)->getModelFile().c_str());
         }},
    };
    return table;
}

}  // namespace

bb::Scene* ScreenFactory::remake(const bb::Scene* running, std::string& name) {
    name.clear();
    if (!running) return nullptr;
    for (const bb::Node* child : running->getChildren()) {
        for (const Maker& maker : makers()) {
            if (!maker.is(child)) continue;
            // Set before the factory runs, so the caller can name the screen even when making it
            // gives null.
            name = maker.name;
            KAVODiffuse::getInstance()->setCountingVisits(false);
            bb::Scene* made = maker.make(child);
            // Counting is off only while the factory runs; a return added between the two calls
            // would leave it off.
            KAVODiffuse::getInstance()->setCountingVisits(true);
            return made;
        }
    }
    return nullptr;
}
