/*
 * Plays the badge's looping animation and, on a tap, switches to the assembly of the combined
 * model. A screen either calls addTo for the top-right corner or creates the button and attaches
 * it to a node of its own.
 */
#include "scenes/Five2OneButton.h"

#include "assemble/AssembleScene.h"
#include "engine/core/Create.h"
#include "engine/core/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "framework/KAVOManager.h"
#include "framework/SoundFiles.h"
#include "scenes/ChoosingScene.h"

const char* const Five2OneButton::kModelFile = "equipments/five2one.xml";

Five2OneButton* Five2OneButton::create() { return bb::initAndAutorelease(new Five2OneButton()); }

Five2OneButton* Five2OneButton::addTo(bb::Node* screen) {
    Five2OneButton* button = create();
    if (!button) return nullptr;
    screen->addChild(button);
    // The negative inset moves the layer left and down from the corner: on a 1280 x 720 area its
    // origin lies at (1200, 640).
    button->pinToVisibleArea(bb::Vec2(1, 1), bb::Vec2(-kInset, -kInset));
    return button;
}

Five2OneButton::~Five2OneButton() = default;

bool Five2OneButton::init() {
    if (!bb::Layer::init()) return false;
    m_layout = bb::LayoutLoader::createNode("node_combine_character.csb");
    if (!m_layout) {
        bb::log("five2one: %s cannot be loaded", "node_combine_character.csb");
        // Still a success: the screen gets an empty layer with nothing to tap instead of a null
        // button.
        return true;
    }
    addChild(m_layout);
    // Without a timeline the badge stands still but can be tapped.
    if (bb::Timeline* timeline = bb::LayoutLoader::createTimeline("node_combine_character.csb")) {
        m_layout->runAction(timeline);
        timeline->play("looping", true);
    }
    if (auto* button = m_layout->getChildByName<bb::Button*>("button_five2one")) {
        button->addClickEventListener([](bb::Ref*) {
            KAVOManager::getInstance()->playEffect(sound::kPressed);
            // A model file that cannot be used leaves us where we are, as we were.
            if (auto make = AssembleScene::makerOf(kModelFile)) {
                isFive2OneStart = true;
                bb::Director::getInstance()->replaceSceneAfterLeaving(make);
            }
        });
    }
    return true;
}
