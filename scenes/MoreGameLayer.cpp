/*
 * Connects the dialog's two buttons and keeps a counter in the manager's stored values; nothing in
 * init reads or changes that counter.
 */
#include "scenes/MoreGameLayer.h"

#include "engine/core/Create.h"
#include "framework/KAVOManager.h"
#include "framework/diffuse/KAVODiffuse.h"

MoreGameLayer* MoreGameLayer::create() { return bb::initAndAutorelease(new MoreGameLayer()); }

MoreGameLayer::~MoreGameLayer() = default;

bool MoreGameLayer::init() {
    if (!initWithLayout("dialog_moregame.csb")) return false;
    // The pass received from the gate is moved on to more(), so this callback cannot use it again
    // afterwards.
    closeOnTapBehindGate("moregame_btn", [](GatePass pass) { KAVODiffuse::getInstance()->more(std::move(pass)); });
    closeOnTap("back_btn");
    return true;
}

int MoreGameLayer::getMoreGameCount() { return KAVOManager::getInstance()->getIntegerForKey("MOREGAME_COUNT"); }

void MoreGameLayer::saveMoreGameCount(int n) { KAVOManager::getInstance()->setIntegerForKey("MOREGAME_COUNT", n); }
