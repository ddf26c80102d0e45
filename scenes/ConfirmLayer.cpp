#include "scenes/ConfirmLayer.h"

#include "assemble/AssembleScene.h"
#include "engine/core/Create.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "framework/KAVOManager.h"
#include "framework/SoundFiles.h"
#include "scenes/ChoosingScene.h"
#include "scenes/HomeScene.h"
#include "scenes/MiniGameScenes.h"

namespace {

void openModel(int index, const char* file) {
    if (bb::Scene* scene = AssembleScene::createScene(file)) {
        ChoosingScene::s_AssembleIndex = index;
        bb::Director::getInstance()->replaceScene(scene);
    }
}

void onNextModel() {
    KAVOManager::getInstance()->playEffect(sound::kSelectAssemble);
    switch (ChoosingScene::s_AssembleIndex) {
    case 1: openModel(2, "equipments/sjlr.xml"); break;
    case 2: openModel(3, "equipments/sjlp.xml"); break;
    case 3: bb::Director::getInstance()->replaceSceneAfterLeaving(&HomeScene::createScene); break;   // no fourth model
    default: break;
    }
}

// The mini-game of the model just built; one that cannot be made (a bad battle file) leaves
// the player on the dialog.
void onPlayGame() {
    KAVOManager::getInstance()->playEffect(sound::kSelectGame);
    // The dialog only follows the three regular models; the game's index is its model's.
    MiniGameScenes::start(ChoosingScene::s_AssembleIndex);
}

}  // namespace

ConfirmLayer* ConfirmLayer::create() { return bb::initAndAutorelease(new ConfirmLayer()); }

ConfirmLayer::~ConfirmLayer() = default;

bool ConfirmLayer::init() {
    if (!initWithLayout("dialog_confirm.csb")) return false;
    if (bb::Button* next = findPanelButton("newform_btn")) next->addClickEventListener([](bb::Ref*) { onNextModel(); });
    if (bb::Button* play = findPanelButton("battle_btn")) play->addClickEventListener([](bb::Ref*) { onPlayGame(); });
    return true;
}
