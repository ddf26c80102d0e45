/*
 * Borrows the button from a layout file, pins it to a corner of the given screen and ties its tap
 * to the caller's handler.
 */
#include "framework/BackButton.h"

#include "engine/core/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/runtime/Director.h"
#include "engine/ui/Button.h"
#include "framework/KAVOManager.h"
#include "framework/SoundFiles.h"

namespace {
const char* const kLayoutFile = "node_back_button.csb";
}

bb::Button* BackButton::addTo(bb::Node* screen, std::function<void()> onBack) {
    bb::Node* layout = bb::LayoutLoader::createNode(kLayoutFile);
    auto* back = layout ? layout->getChildByName<bb::Button*>("back_btn") : nullptr;
    if (!back) {
        bb::log("back button: %s has no back_btn", kLayoutFile);
        return nullptr;
    }
    back->retain();   // the layout is dropped once the button is out of it
    back->removeFromParentAndCleanup(false);
    screen->addChild(back);
    // The screen now holds the button, so the reference taken above can go.
    back->release();
    // y grows upwards, so the negative offset moves the button 80 units down from the top edge.
    back->pinToVisibleArea(bb::Vec2(0, 1), bb::Vec2(kInset, -kInset));   // the top-left corner
    back->addClickEventListener([onBack = std::move(onBack)](bb::Ref*) {
        KAVOManager::getInstance()->playEffect(sound::kPressed);
        if (onBack) onBack();
    });
    return back;
}
