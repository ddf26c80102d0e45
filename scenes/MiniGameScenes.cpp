/*
 * Turns a game number into a running scene, publishing the number first and restoring the old one
 * if the scene cannot be made.
 */
#include "scenes/MiniGameScenes.h"

#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "minigame1/BattleScene.h"
#include "minigame2/MiniGameTwo.h"
#include "minigame3/GameLayer.h"
#include "scenes/SelectGameScene.h"

namespace {

bb::Scene* createGame(int index) {
    switch (index) {
    case 1: return BattleScene::createScene();
    case 2: return MiniGame2::MiniGameTwo::createScene();
    case 3: return PG::GameLayer::createScene();
    default: return nullptr;
    }
}

}  // namespace

bool MiniGameScenes::start(int index) {
    // Zero is refused too, which is what s_AssembleIndex holds before a first model is chosen.
    if (index < 1 || index > kCount) return false;
    // Set before the game is built: a game may read it while it builds its overlays.
    const int before = SelectGameScene::s_selectGameIndex;
    SelectGameScene::s_selectGameIndex = index;
    bb::Scene* game = createGame(index);
    if (!game) {
        // The running scene has not been touched yet, so putting the number back undoes
        // everything.
        SelectGameScene::s_selectGameIndex = before;
        return false;
    }
    bb::Director::getInstance()->replaceScene(game);
    return true;
}
