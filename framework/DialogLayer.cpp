#include "framework/DialogLayer.h"

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/runtime/Director.h"
#include "engine/ui/Button.h"

bool DialogLayer::initWithLayout(const char* file) {
    if (!bb::LayerColor::init()) return false;   // black, fully transparent, window-sized
    setOpacity(kVeilOpacity);
    m_layoutFile = file;
    bb::Size visible = bb::Director::getInstance()->getVisibleSize();

    m_layout = bb::LayoutLoader::createNode(file);
    if (!m_layout) {
        bb::log("dialog: layout %s cannot be loaded", file);
        return true;
    }
    m_layout->setScale(kStartScaleX, kStartScaleY);
    m_layout->setPosition(visible.width / 2, 0);
    auto* flyIn = bb::Spawn::create({bb::MoveTo::create(kEntranceTime, bb::Vec2(visible.width / 2, visible.height / 2)),
                                     bb::ScaleTo::create(kEntranceTime, 1.0f, 1.0f)});
    m_layout->runAction(bb::EaseBackOut::create(bb::EaseSineIn::create(flyIn)));
    addChild(m_layout);
    return true;
}

bb::Button* DialogLayer::findPanelButton(const std::string& name) const {
    bb::Node* panel = m_layout ? m_layout->getChildByName("panel_bg") : nullptr;
    auto* button = panel ? panel->getChildByName<bb::Button*>(name) : nullptr;
    if (!button) bb::log("dialog: %s has no panel_bg/%s", m_layoutFile.c_str(), name.c_str());
    return button;
}
