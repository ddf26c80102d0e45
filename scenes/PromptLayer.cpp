/*
 * Leads the player from a locked item to the next unbuilt model, worked out from the stored
 * progress when the button is tapped.
 */
#include "scenes/PromptLayer.h"

#include "assemble/AssembleScene.h"
#include "engine/core/Create.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "framework/KAVOManager.h"
#include "framework/SoundFiles.h"
#include "scenes/ChoosingScene.h"

namespace {

// In building order: model n is at position n - 1.
const char* const kModelFiles[] = {"equipments/sjl.xml", "equipments/sjlr.xml", "equipments/sjlp.xml"};

void onGo() {
    KAVOManager* manager = KAVOManager::getInstance();
    manager->playEffect(sound::kSelectAssemble);
    int progress = manager->getIntegerForKey("assemble_completed_index");
    // This also keeps the array access below in range, as progress 0 to 2 gives positions 0 to 2.
    if (progress < 0 || progress > 2) return;   // nothing is locked any more
    // With one model built, progress is 1, next is 2 and the file is the second,
    // "equipments/sjlr.xml".
    int next = progress + 1;
    ChoosingScene::s_AssembleIndex = next;
    isFive2OneStart = false;
    if (auto make = AssembleScene::makerOf(kModelFiles[next - 1])) bb::Director::getInstance()->replaceSceneAfterLeaving(make);
}

}  // namespace

PromptLayer* PromptLayer::create() { return bb::initAndAutorelease(new PromptLayer()); }

PromptLayer::~PromptLayer() = default;

bool PromptLayer::init() {
    if (!initWithLayout("dialog_prompt.csb")) return false;
    if (bb::Button* go = findPanelButton("go_btn")) go->addClickEventListener([](bb::Ref*) { onGo(); });
    return true;
}
