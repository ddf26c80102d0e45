#include "scenes/SelectGameScene.h"

#include <string>
#include <vector>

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
#include "scenes/MiniGameScenes.h"
#include "scenes/PromptLayer.h"
#include "scenes/ScreenBackground.h"

int SelectGameScene::s_selectGameIndex = 0;

namespace {

const char* const kLayout = "scene_choose_game.csb";

// Game n sits on "button_n" (its lock on "lock_n") and opens once n models are built.
std::string buttonName(int game) { return "button_" + std::to_string(game); }
std::string lockName(int game) { return "lock_" + std::to_string(game); }
bool isOpen(int game, int progress) { return progress >= game; }

// How far the card's centre lies from its anchor, in its parent's units (cards are not turned).
bb::Vec2 centredShift(const bb::Node* card) {
    const bb::Vec2 anchor = card->getAnchorPoint();
    const bb::Size size = card->getContentSize();
    return bb::Vec2((0.5f - anchor.x) * size.width * card->getScaleX(), (0.5f - anchor.y) * size.height * card->getScaleY());
}

// A game that cannot be built (its file is broken) leaves the card where the player found it:
// it shrinks back to its place, size and drawing order over the zoom's own time.
void shrinkBack(bb::Button* button, int game, int zOrder, float scale, const bb::Vec2& place) {
    bb::log("select game: game %d cannot be played; its card goes back", game);
    button->runAction(bb::Sequence::create({
        bb::Spawn::create({bb::ScaleTo::create(SelectGameScene::kZoomTime, scale),
                           bb::MoveTo::create(SelectGameScene::kZoomTime, place)}),
        bb::CallFunc::create([button, zOrder]() { button->setLocalZOrder(zOrder); }),
    }));
}

void startGame(int game, bb::Button* button) {
    const bb::Size visible = bb::Director::getInstance()->getVisibleSize();   // the screen's now
    KAVOManager::getInstance()->playEffect(sound::kSelectGame);
    const int zOrder = button->getLocalZOrder();
    const float scale = button->getScale();
    // Centred first, so that its place is the centre's: the shrink then ends where it began.
    const bb::Vec2 place = button->getPosition() + centredShift(button);
    button->setAnchorPoint(bb::Vec2(0.5f, 0.5f));
    button->setPosition(place);
    button->setLocalZOrder(SelectGameScene::kZoomZOrder);
    bb::Vec2 centre(visible.width / 2, visible.height / 2);
    if (bb::Node* parent = button->getParent()) centre = parent->convertToNodeSpace(centre);
    button->runAction(bb::Sequence::create({
        bb::Spawn::create({bb::ScaleTo::create(SelectGameScene::kZoomTime, SelectGameScene::kZoomScale),
                           bb::MoveTo::create(SelectGameScene::kZoomTime, centre)}),
        bb::CallFunc::create([game, button, zOrder, scale, place]() {
            // Left in this very frame (the back button): no game, the index stays as it is.
            if (bb::Director::getInstance()->isLeavingScene()) return;
            if (!MiniGameScenes::start(game)) shrinkBack(button, game, zOrder, scale, place);
        }),
    }));
}

bb::Button* wireGameButton(bb::Node* screen, bb::Node* layout, int game, int progress) {
    bb::Button* button = layout->getChildByName<bb::Button*>(buttonName(game));
    if (!button) {
        bb::log("select game: %s has no button %s", kLayout, buttonName(game).c_str());
        return nullptr;
    }
    button->addClickEventListener([screen, game, progress, button](bb::Ref*) {
        if (isOpen(game, progress)) {
            startGame(game, button);
            return;
        }
        KAVOManager::getInstance()->playEffect(sound::kPressed);
        if (PromptLayer* prompt = PromptLayer::create()) screen->addChild(prompt);
    });
    return button;
}

// The cards swing in with "entering"; the locked ones darken and show their lock when it ends.
void playEntering(bb::Node* layout, bb::Button* const buttons[MiniGameScenes::kCount], int progress) {
    bb::Timeline* timeline = bb::LayoutLoader::createTimeline(kLayout);
    if (!timeline) return;
    layout->runAction(timeline);
    timeline->play("entering", false);
    struct Card {
        bb::Button* button;
        bb::Node* lock;
    };
    std::vector<Card> locked;
    for (int game = 1; game <= MiniGameScenes::kCount; ++game) {
        if (isOpen(game, progress)) continue;
        locked.push_back({buttons[game - 1], layout->getChildByName(lockName(game))});
    }
    timeline->setLastFrameCallback([locked]() {
        const uint8_t shade = SelectGameScene::kLockedShade;
        for (const Card& card : locked) {
            if (card.button) card.button->setColor(bb::Color3B(shade, shade, shade));
            if (card.lock) card.lock->setVisible(true);
        }
    });
}

void addGameCards(bb::Node* screen) {
    bb::Node* layout = bb::LayoutLoader::createNode(kLayout);
    if (!layout) return;
    screen->addChild(layout);
    layout->setAnchorPoint(bb::Vec2(0.5f, 0.5f));
    layout->pinToVisibleArea(bb::Vec2(0.5f, 0.5f));
    // Read once: a model finished elsewhere counts from the next visit on.
    const int progress = KAVOManager::getInstance()->getIntegerForKey("assemble_completed_index");
    bb::Button* buttons[MiniGameScenes::kCount] = {nullptr, nullptr, nullptr};
    for (int game = 1; game <= MiniGameScenes::kCount; ++game)
        buttons[game - 1] = wireGameButton(screen, layout, game, progress);
    playEntering(layout, buttons, progress);
}

void addCornerButtons(bb::Node* screen) {
    BackButton::addTo(screen, []() { bb::Director::getInstance()->replaceSceneAfterLeaving(&HomeScene::createScene); });
    Five2OneButton::addTo(screen);
}

}  // namespace

bb::Scene* SelectGameScene::createScene() {
    SelectGameScene* layer = create();
    return layer ? bb::Scene::createWith(layer) : nullptr;
}

SelectGameScene* SelectGameScene::create() { return bb::initAndAutorelease(new SelectGameScene()); }

SelectGameScene::~SelectGameScene() = default;

bool SelectGameScene::init() {
    if (!bb::Layer::init()) return false;
    ScreenBackground::addTo(this);
    addGameCards(this);
    addCornerButtons(this);
    return true;
}
