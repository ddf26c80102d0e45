/*
 * Runs a dialog from its flight in to its removal. initWithLayout loads the layout and starts the
 * entrance, the closeOnTap methods wire panel buttons to an action followed by closeDialog, and
 * flyOut plays the way back before handing over to its callback. A null m_layout stands for a
 * layout that failed to load, and m_flyingOut keeps a change of screen size from disturbing the
 * exit.
 */
#include "framework/DialogLayer.h"

#include <utility>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/runtime/Director.h"
#include "engine/ui/Button.h"
#include "framework/KAVOManager.h"
#include "framework/ParentalGate.h"
#include "framework/SoundFiles.h"

namespace {

constexpr int kEntranceTag = 0xd1a1;   // the flight in, which a new screen size cuts short

// The layout's move and scale, together over `seconds`.
bb::Spawn* flight(float seconds, const bb::Vec2& to, float scaleX, float scaleY) {
    return bb::Spawn::create({bb::MoveTo::create(seconds, to), bb::ScaleTo::create(seconds, scaleX, scaleY)});
}

}  // namespace

bool DialogLayer::initWithLayout(const char* file, const char* panel) {
    if (!bb::LayerColor::init()) return false;   // black, fully transparent, window-sized
    setOpacity(kVeilOpacity);
    m_layoutFile = file;
    m_panelName = panel;
    m_visibleSize = bb::Director::getInstance()->getVisibleSize();

    m_layout = bb::LayoutLoader::createNode(file);
    if (!m_layout) {
        bb::log("dialog: layout %s cannot be loaded", file);
        // Still a success: the veil shows alone, and the methods below check m_layout before they
        // use it.
        return true;
    }
    m_layout->setScale(kStartScaleX, kStartScaleY);
    m_layout->setPosition(m_visibleSize.width / 2, 0);
    // On a visible size of 1280 x 720 the layout travels from (640, 0) to (640, 360), growing from
    // the sliver to full size.
    bb::Spawn* in = flight(kEntranceTime, bb::Vec2(m_visibleSize.width / 2, m_visibleSize.height / 2), 1.0f, 1.0f);
    bb::Action* entrance = m_layout->runAction(bb::EaseBackOut::create(bb::EaseSineIn::create(in)));
    // The tag lets onVisibleSizeChanged find this action and tell whether the entrance is still
    // running.
    entrance->setTag(kEntranceTag);
    addChild(m_layout);
    return true;
}

void DialogLayer::flyOut(const std::function<void()>& then) {
    if (!m_layout) {
        // With nothing to animate the callback runs at once, before flyOut returns, so callers
        // must not count on a delay.
        if (then) then();
        return;
    }
    bb::Spawn* out = flight(kExitTime, bb::Vec2(m_visibleSize.width / 2, 0), kStartScaleX, kStartScaleY);
    // Nothing here clears this again: once the exit has begun, a new screen size no longer moves
    // the layout.
    m_flyingOut = true;
    // An entrance still under way would go on setting position and scale against the exit.
    m_layout->stopAllActions();
    // The callback is captured by value, because the parameter is a reference and the action ends
    // long after this call.
    m_layout->runAction(bb::Sequence::create({bb::EaseBackIn::create(bb::EaseSineOut::create(out)),
                                              bb::CallFunc::create([then] {
                                                  if (then) then();
                                              })}));
}

void DialogLayer::onVisibleSizeChanged(const bb::Size& visible) {
    bb::LayerColor::onVisibleSizeChanged(visible);
    m_visibleSize = visible;
    if (!m_layout || m_flyingOut) return;
    if (m_layout->getActionByTag(kEntranceTag)) {
        // The entrance aims at the old middle and would carry the layout back there, so it is
        // stopped and its unfinished scale set to 1.
        m_layout->stopActionByTag(kEntranceTag);
        m_layout->setScale(1.0f);
    }
    m_layout->setPosition(visible.width / 2, visible.height / 2);
}

// Looks for the panel among the root's children and for the name among the panel's own; null if
// either step fails.
bb::Node* DialogLayer::panelChild(const std::string& name) const {
    bb::Node* panel = m_layout ? m_layout->getChildByName(m_panelName) : nullptr;
    return panel ? panel->getChildByName(name) : nullptr;
}

bb::Button* DialogLayer::findPanelButton(const std::string& name) const { return findPanelChild<bb::Button>(name); }

void DialogLayer::logMissing(const std::string& name) const {
    bb::log("dialog: %s has no %s/%s", m_layoutFile.c_str(), m_panelName.c_str(), name.c_str());
}

void DialogLayer::closeDialog() {
    // The button that asked is still handling its touch: released at the end of the frame.
    retain();
    autorelease();
    removeFromParentAndCleanup(true);
}

void DialogLayer::closeOnTapBehindGate(const std::string& name, std::function<void(GatePass)> action) {
    // A missing button is logged by the lookup and gets no listener; the dialog stays usable.
    bb::Button* button = findPanelButton(name);
    if (!button) return;
    button->addClickEventListener([this, action = std::move(action)](bb::Ref*) {
        KAVOManager::getInstance()->playEffect(sound::kPressed);
        // The action is copied into the gate's callback, not moved, so the button still works on a
        // second tap after a refusal. It must not be empty, since it is called without a check.
        ParentalGate::ask(this, [this, action](GatePass pass) {
            action(std::move(pass));
            closeDialog();
        });
    });
}

void DialogLayer::closeOnTap(const std::string& name, std::function<void()> action) {
    bb::Button* button = findPanelButton(name);
    if (!button) return;
    button->addClickEventListener([this, action = std::move(action)](bb::Ref*) {
        KAVOManager::getInstance()->playEffect(sound::kPressed);
        // Runs before the dialog is removed, so the action still finds it on the screen.
        if (action) action();
        closeDialog();
    });
}
