/*
 * Shows the three model cards and starts the assembly of the one tapped. The stored progress is
 * read once and decides both what a tap does and which cards darken after the entrance animation.
 * An open card zooms to the centre before its model number is published in s_AssembleIndex and the
 * scene is changed; a locked card puts a prompt over the screen.
 */
#include "scenes/ChoosingScene.h"

#include "assemble/AssembleScene.h"
#include "engine/actions/Actions.h"
#include "engine/core/Create.h"
#include "engine/core/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "framework/BackButton.h"
#include "framework/KAVOManager.h"
#include "framework/SoundFiles.h"
#include "scenes/Five2OneButton.h"
#include "scenes/HomeScene.h"
#include "scenes/PromptLayer.h"
#include "scenes/ScreenBackground.h"

int ChoosingScene::s_AssembleIndex = 0;
bool isFive2OneStart = false;

namespace {

struct ModelEntry {
    int index;
    const char* file;
    const char* button;
    bb::Vec2 zoomAnchor;   // the picture's focus while it zooms to the centre
    int progressNeeded;    // open once this many models are built
};

// The order matters: playEntering takes the second entry's button as the robot and the third's as
// the fighter.
const ModelEntry kModels[] = {
    {1, "equipments/sjl.xml", "button_dino", bb::Vec2(0.65f, 0.5f), 0},
    {2, "equipments/sjlr.xml", "button_robot", bb::Vec2(0.5f, 0.5f), 1},
    {3, "equipments/sjlp.xml", "button_fighter", bb::Vec2(0.45f, 0.5f), 2},
};

void startModel(const ModelEntry& model, bb::Button* button) {
    const bb::Size visible = bb::Director::getInstance()->getVisibleSize();   // the screen's now
    KAVOManager::getInstance()->playEffect(sound::kSelectAssemble);
    button->setLocalZOrder(10);   // above its sibling cards while it grows
    button->setAnchorPoint(model.zoomAnchor);
    bb::Vec2 centre(visible.width / 2, visible.height / 2);
    // MoveTo works in the parent's coordinates, so the screen's centre is converted first;
    // unconverted, the card would miss the middle whenever the parent's origin is not the
    // screen's.
    if (bb::Node* parent = button->getParent()) centre = parent->convertToNodeSpace(centre);
    // The model reference points into the click listener's own copy, so the delayed callback takes
    // the file pointer and number by value.
    const char* file = model.file;
    int index = model.index;
    // Growing and moving run together for half a second; the callback follows only when both are
    // done.
    button->runAction(bb::Sequence::create({
        bb::Spawn::create({bb::ScaleTo::create(ChoosingScene::kZoomTime, ChoosingScene::kZoomScale),
                           bb::MoveTo::create(ChoosingScene::kZoomTime, centre)}),
        bb::CallFunc::create([file, index]() {
            // Left in this very frame (the back button): no assembly, the values stay as they are.
            if (bb::Director::getInstance()->isLeavingScene()) return;
            ChoosingScene::s_AssembleIndex = index;
            isFive2OneStart = false;
            if (auto make = AssembleScene::makerOf(file)) bb::Director::getInstance()->replaceSceneAfterLeaving(make);
        }),
    }));
}

// A locked card turns dark and shows its lock (the lock is a sibling, so it stays bright).
void lockButton(bb::Button* button, bb::Node* lock, bool locked) {
    // An open card is left as the layout made it; nothing here brightens a card again.
    if (!locked) return;
    const uint8_t shade = ChoosingScene::kLockedShade;
    if (button) button->setColor(bb::Color3B(shade, shade, shade));
    if (lock) lock->setVisible(true);
}

// Returns null for a card the layout lacks, and the other cards still work.
bb::Button* wireModelButton(bb::Node* screen, bb::Node* layout, const ModelEntry& model, int progress) {
    bb::Button* button = layout->getChildByName<bb::Button*>(model.button);
    if (!button) {
        bb::log("choosing: %s has no button %s", "scene_choose_build.csb", model.button);
        return nullptr;
    }
    // With progress 1 the robot needs 1 and is open, while the fighter needs 2 and stays locked.
    bool locked = progress < model.progressNeeded;
    // The listener keeps its own copy of the model and of the locked state, so progress stored
    // later counts only once the screen is built again.
    button->addClickEventListener([screen, model, button, locked](bb::Ref*) {
        if (!locked) {
            startModel(model, button);
            return;
        }
        KAVOManager::getInstance()->playEffect(sound::kPressed);
        if (PromptLayer* prompt = PromptLayer::create()) screen->addChild(prompt);
    });
    return button;
}

// The cards fly in with "entering"; the locked ones darken when it ends.
void playEntering(bb::Node* layout, bb::Button* const buttons[3], int progress) {
    bb::Timeline* timeline = bb::LayoutLoader::createTimeline("scene_choose_build.csb");
    if (!timeline) return;
    layout->runAction(timeline);
    timeline->play("entering", false);
    bb::Button* robot = buttons[1];
    bb::Button* fighter = buttons[2];
    bb::Node* robotLock = layout->getChildByName("lock_robot");
    bb::Node* fighterLock = layout->getChildByName("lock_fighter");
    timeline->setLastFrameCallback([progress, robot, fighter, robotLock, fighterLock]() {
        // Progress 0 darkens both cards, 1 only the fighter, 2 neither. Buttons or locks that were
        // not found are null, which lockButton skips.
        lockButton(robot, robotLock, progress == 0);
        lockButton(fighter, fighterLock, progress == 0 || progress == 1);
    });
}

void addModelCards(bb::Node* screen) {
    bb::Node* layout = bb::LayoutLoader::createNode("scene_choose_build.csb");
    int progress = KAVOManager::getInstance()->getIntegerForKey("assemble_completed_index");
    if (!layout) return;
    screen->addChild(layout);
    layout->setAnchorPoint(bb::Vec2(0.5f, 0.5f));
    layout->pinToVisibleArea(bb::Vec2(0.5f, 0.5f));
    bb::Button* buttons[3] = {nullptr, nullptr, nullptr};
    // A missing button leaves its slot null without shifting the others, since playEntering picks
    // them by position.
    for (int i = 0; i < 3; ++i) buttons[i] = wireModelButton(screen, layout, kModels[i], progress);
    playEntering(layout, buttons, progress);
}

void addCornerButtons(bb::Node* screen) {
    Five2OneButton::addTo(screen);
    BackButton::addTo(screen, []() { bb::Director::getInstance()->replaceSceneAfterLeaving(&HomeScene::createScene); });
}

}  // namespace

bb::Scene* ChoosingScene::createScene() { return bb::Scene::createWith(create()); }

ChoosingScene* ChoosingScene::create() { return bb::initAndAutorelease(new ChoosingScene()); }

ChoosingScene::~ChoosingScene() = default;

bool ChoosingScene::init() {
    if (!bb::Layer::init()) return false;
    // The background goes in first, so that the cards and corner buttons lie over it.
    ScreenBackground::addTo(this);
    addModelCards(this);
    addCornerButtons(this);
    return true;
}
