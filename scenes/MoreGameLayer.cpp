#include "scenes/MoreGameLayer.h"

#include "engine/core/Create.h"
#include "engine/ui/Button.h"
#include "framework/KAVOManager.h"
#include "framework/SoundFiles.h"
#include "framework/diffuse/KAVODiffuse.h"

MoreGameLayer* MoreGameLayer::create() { return bb::initAndAutorelease(new MoreGameLayer()); }

MoreGameLayer::~MoreGameLayer() = default;

bool MoreGameLayer::init() {
    if (!initWithLayout("dialog_moregame.csb")) return false;
    if (bb::Button* more = findPanelButton("moregame_btn"))
        more->addClickEventListener([this](bb::Ref*) { onMoreGame(); });
    if (bb::Button* back = findPanelButton("back_btn")) back->addClickEventListener([this](bb::Ref*) { onBack(); });
    return true;
}

void MoreGameLayer::onMoreGame() {
    KAVOManager::getInstance()->playEffect(sound::kPressed);
    KAVODiffuse::getInstance()->more();
    closeDialog();
}

void MoreGameLayer::onBack() {
    KAVOManager::getInstance()->playEffect(sound::kPressed);
    closeDialog();
}

int MoreGameLayer::getMoreGameCount() { return KAVOManager::getInstance()->getIntegerForKey("MOREGAME_COUNT"); }

void MoreGameLayer::saveMoreGameCount(int n) { KAVOManager::getInstance()->setIntegerForKey("MOREGAME_COUNT", n); }
