/*
 * Carries a promotion dialog from its layout to its removal. init() loads the layout and wires the
 * buttons; a tap goes through onButtonTouched(), the gate when one is needed, and leave(), whose
 * animation ends in the subclass's onConfirmEnded() or onCancelEnded(). m_askingGate and m_leaving
 * shut out further taps during those two waits. The gate's pass is stored across the leaving
 * animation, until takeGatePass() moves it out.
 */
#include "framework/diffuse/KAVODiffuseLayer.h"

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/runtime/Director.h"
#include "engine/host/Language.h"
#include "engine/ui/Button.h"
#include "framework/ParentalGate.h"
#include "framework/diffuse/KAVODiffuseDelegator.h"

KAVODiffuseLayer::KAVODiffuseLayer(const char* layoutFile, const char* chineseLayoutFile)
    : m_layoutFile(bb::isChineseLanguage() ? chineseLayoutFile : layoutFile) {}

bool KAVODiffuseLayer::init() {
    if (!bb::LayerColor::init()) return false;
    setColor(bb::Color3B(0, 0, 0));
    setOpacity(kBackdropOpacity);

    m_layout = bb::LayoutLoader::createNode(m_layoutFile);
    // Without a layout init fails, and initOrReport() then releases the dialog and reports its
    // failure code.
    if (!m_layout) return false;
    m_root = m_layout->getChildByName("root");
    if (m_root) {
        if (auto* confirm = m_root->getChildByName<bb::Button*>("confirm"))
            confirm->addClickEventListener([this](bb::Ref* sender) { onConfirmButtonTouched(sender); });
        if (auto* cancel = m_root->getChildByName<bb::Button*>("cancel"))
            cancel->addClickEventListener([this](bb::Ref* sender) { onCancelButtonTouched(sender); });
    } else {
        bb::log("diffuse: %s has no root; the dialog cannot be closed", m_layoutFile.c_str());
    }
    m_layout->setAnchorPoint(bb::Vec2(0.5f, 0.5f));
    m_layout->pinToVisibleArea(bb::Vec2(0.5f, 0.5f));
    addChild(m_layout);
    blockTouchesBehind();
    m_leaving = false;
    return true;
}

void KAVODiffuseLayer::blockTouchesBehind() {
    auto* listener = bb::TouchListener::create();
    listener->setSwallowTouches(true);
    // Only a claimed touch is swallowed, so the callback must return true.
    listener->onTouchBegan = [](bb::Touch*, bb::Event*) { return true; };
    getEventDispatcher()->addListenerWithSceneGraphPriority(listener, this);
}

void KAVODiffuseLayer::onEnterTransitionDidFinish() {
    bb::LayerColor::onEnterTransitionDidFinish();
    if (!m_root) return;
    const bb::Vec2 place = m_root->getPosition();
    m_root->setOpacity(0);
    // Starts the body kRise below its place, and the relative move brings it back: a root laid out
    // at y = 225 starts at 145 and ends at 225.
    m_root->setPosition(place - bb::Vec2(0, kRise));
    m_root->runAction(bb::Spawn::create(bb::EaseCubicOut::create(bb::FadeIn::create(kFadeTime)),
                                        bb::MoveBy::create(kFadeTime, bb::Vec2(0, kRise))));
}

bb::FiniteTimeAction* KAVODiffuseLayer::getLeavingAction() {
    return bb::Spawn::create(bb::EaseCubicIn::create(bb::FadeOut::create(kFadeTime)),
                             bb::MoveBy::create(kFadeTime, bb::Vec2(0, kRise)));
}

void KAVODiffuseLayer::onConfirmButtonTouched(bb::Ref*) { onButtonTouched(true); }

void KAVODiffuseLayer::onCancelButtonTouched(bb::Ref*) { onButtonTouched(false); }

void KAVODiffuseLayer::onButtonTouched(bool confirm) {
    // leave() uses m_root unchecked and relies on this test.
    if (!m_root || m_leaving || m_askingGate) return;
    if (confirm && confirmLeavesGame() && !hasGatePass()) {
        // Raised before the call: raised after it, the flag would undo a callback run inside ask()
        // and leave both buttons dead.
        m_askingGate = true;
        const bool shown = ParentalGate::ask(
            this,
            [this](GatePass pass) {
                m_askingGate = false;
                // Stored before leave(), because onConfirmEnded() takes it when the animation is
                // over.
                m_gatePass = std::move(pass);
                leave(true);
            },
            [this] { m_askingGate = false; });   // refused: still waiting, nothing reported
        if (!shown) m_askingGate = false;
        return;
    }
    leave(confirm);
}

// The first call yields the stored pass, a second one GatePass::none(). The reset is needed
// because an optional whose value was moved out still counts as holding one.
GatePass KAVODiffuseLayer::takeGatePass() {
    if (!m_gatePass) return GatePass::none();
    GatePass pass = std::move(*m_gatePass);
    m_gatePass.reset();
    return pass;
}

void KAVODiffuseLayer::leave(bool confirm) {
    if (m_leaving) return;
    m_leaving = true;
    m_root->runAction(bb::Sequence::create(getLeavingAction(), bb::CallFunc::create([this, confirm] {
        if (confirm)
            onConfirmEnded();
        else
            onCancelEnded();
    })));
}

void KAVODiffuseLayer::report(int code) {
    if (m_delegator) m_delegator->onDiffuseEnded(code);
}

void KAVODiffuseLayer::close() {
    // Called from the root's own action: the dialog lives on until the end of the frame. Its
    // pictures (the promoted app's, the frame, its sheet) then leave memory instead of staying
    // cached for the rest of the scene; another dialog still open keeps the sheet they share.
    retain();
    autorelease();
    // The parent may hold the last lasting reference, so the retain and autorelease above must
    // come before the removal; otherwise the dialog could be destroyed while its own callback is
    // still running.
    removeFromParentAndCleanup(true);
    bb::Director::getInstance()->dropUnusedPicturesAtFrameEnd(bb::LayoutLoader::sheetsOf(m_layoutFile));
}
