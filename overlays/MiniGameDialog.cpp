/*
 * Gives the mini-game dialogs their shared ways in and out. closeWith flies the dialog out and
 * then reports to the delegator through onActionEnded, whereas the home button bypasses the
 * delegator and replaces the scene.
 */
#include "overlays/MiniGameDialog.h"

#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "framework/KAVODelegator.h"
#include "framework/KAVOManager.h"
#include "framework/SoundFiles.h"
#include "scenes/HomeScene.h"

const char* const MiniGameDialog::kPanel = "panel_bg_2";

bool MiniGameDialog::initDialog(const char* layoutFile) {
    return initWithLayout(layoutFile, kPanel) && getLayout();
}

void MiniGameDialog::onActionEnded(int action) {
    // The tag is read at report time, so the owner has to set it before the dialog closes.
    if (m_delegator) m_delegator->callback(getTag(), action);
}

void MiniGameDialog::closeWith(int action) {
    KAVOManager::getInstance()->playEffect(sound::kPressed);
    flyOut([this, action] { onActionEnded(action); });
}

void MiniGameDialog::attachHomeButton() {
    bb::Button* home = findPanelButton("home_btn");
    if (!home) return;
    home->addClickEventListener([](bb::Ref*) {
        KAVOManager::getInstance()->playEffect(sound::kPressed);
        bb::Director::getInstance()->replaceSceneAfterLeaving(&HomeScene::createScene);
    });
}
