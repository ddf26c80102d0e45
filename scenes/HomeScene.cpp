/*
 * Runs the title screen from its entrance to the choice of where to go next. init builds the
 * layout and connects the menu, but the timeline waits for onEnterTransitionDidFinish, which plays
 * "entering" and then hands over to "looping". The start button plays "leaving" before the scene
 * changes, whereas the battle button changes it directly and the two dialogs open on top. The
 * layout and the timeline may each be missing, and the methods that use them allow for that.
 */
#include "scenes/HomeScene.h"

#include "engine/core/Create.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/resources/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "framework/KAVOManager.h"
#include "framework/SoundFiles.h"
#include "framework/diffuse/KAVODiffuse.h"
#include "scenes/ChoosingScene.h"
#include "scenes/CommentLayer.h"
#include "scenes/Five2OneButton.h"
#include "scenes/MoreGameLayer.h"
#include "scenes/ScreenBackground.h"
#include "scenes/SelectGameScene.h"

const char* const HomeScene::kLayoutFile = "scene_home.csb";

namespace {

// A null parent, a missing child and a child that is not a button all give null, so callers need a
// single check.
bb::Button* findButton(bb::Node* parent, const char* name) {
    return parent ? dynamic_cast<bb::Button*>(parent->getChildByName(name)) : nullptr;
}

}  // namespace

bb::Scene* HomeScene::createScene() { return bb::Scene::createWith(HomeScene::create()); }

void HomeScene::prefetchPictures(const bb::Size& visible) {
    // Covers the same background and layout that init loads later, so the two must be kept in
    // step.
    ScreenBackground::prefetchPartFor(visible);
    bb::LayoutLoader::prefetchPictures(kLayoutFile);
}

HomeScene* HomeScene::create() { return bb::initAndAutorelease(new HomeScene()); }

HomeScene::~HomeScene() {
    // Balances the retain in init.
    if (m_timeline) m_timeline->release();
}

bool HomeScene::init() {
    if (!bb::Layer::init()) return false;

    KAVOManager::getInstance()->hideLoadingImage();
    // Must be set before placeMenu, which computes the menu's position from it.
    m_visibleSize = bb::Director::getInstance()->getVisibleSize();

    ScreenBackground::addTo(this);

    m_timeline = bb::LayoutLoader::createTimeline(kLayoutFile);
    // No node runs the timeline until onEnterTransitionDidFinish, so this reference keeps it alive
    // in the meantime.
    if (m_timeline) m_timeline->retain();
    m_layout = bb::LayoutLoader::createNode(kLayoutFile);
    if (m_layout) {
        m_layout->setAnchorPoint(bb::Vec2(0.5f, 0.5f));
        m_layout->pinToVisibleArea(bb::Vec2(0.5f, 0.5f));
        addChild(m_layout);
        // placeMenu and attachButtonHandlers use m_layout without a check, so they are called only
        // where it is known to exist.
        placeMenu();
        attachButtonHandlers();
    }

    bb::Node* menu = m_layout ? m_layout->getChildByName("menu") : nullptr;
    // Only the visibility changes here; the click handler was already attached above.
    if (bb::Button* battle = findButton(menu, "menu_battle")) {
        // Only a player who has completed a model sees the way to the mini-games.
        battle->setVisible(KAVOManager::getInstance()->getBoolForKey("is_assemble_completed"));
    }
    addFive2OneButton(menu);
    // A build without promotion has no way to the maker's other games.
    if (bb::Button* more = findButton(menu, "button_more_game")) more->setVisible(KAVODiffuse::isEnabled());

    // The promotion thumb, then the promotion decision, which may put a dialog over it all.
    KAVODiffuse* diffuse = KAVODiffuse::getInstance();
    diffuse->showThumb(this, KAVODiffuseThumbPosition::BOTTOM_LEFT);
    diffuse->diffuse(nullptr, this, 5);
    return true;
}

void HomeScene::onVisibleSizeChanged(const bb::Size& visible) {
    bb::Layer::onVisibleSizeChanged(visible);
    m_visibleSize = visible;
    if (m_layout) placeMenu();
}

void HomeScene::placeMenu() {
    if (bb::Node* menu = m_layout->getChildByName("menu")) {
        // Two thirds across and halfway up: a visible area of 1280 x 720 puts the menu at about
        // (853, 360).
        menu->setPosition(bb::Vec2(m_visibleSize.width / 3 + m_visibleSize.width / 3, m_visibleSize.height / 2));
    }
}

void HomeScene::attachButtonHandlers() {
    bb::Node* menu = m_layout->getChildByName("menu");
    const std::pair<const char*, void (HomeScene::*)()> handlers[] = {
        {"menu_start", &HomeScene::onStartPressed},
        {"menu_battle", &HomeScene::onBattlePressed},
        {"button_more_game", &HomeScene::onMoreGamePressed},
        {"button_rate", &HomeScene::onRatePressed},
    };
    for (const auto& [name, handler] : handlers) {
        bb::Button* button = findButton(menu, name);
        if (!button) continue;  // a layout without this button simply lacks that way out
        // The handler is copied into the listener, because the table it comes from is gone when
        // this method returns.
        button->addClickEventListener([this, handler = handler](bb::Ref*) {
            KAVOManager::getInstance()->playEffect(sound::kPressed);
            (this->*handler)();
        });
    }
}

void HomeScene::onEnterTransitionDidFinish() {
    bb::Layer::onEnterTransitionDidFinish();
    // Music that already plays (coming back from another screen) simply continues.
    KAVOManager::getInstance()->playBackgroundMusic(sound::kGameMusic);
    if (m_timeline && m_layout) {
        m_layout->runAction(m_timeline);
        m_timeline->play("entering", false);
        // "entering" plays once; its last frame calls onEntered, which starts the endless loop.
        m_timeline->setLastFrameCallback([this] { onEntered(); });
    }
}

void HomeScene::onEntered() {
    if (m_timeline) m_timeline->play("looping", true);
}

// The badge becomes a child of a placeholder inside the menu, so it moves along when placeMenu
// shifts the menu. Without the placeholder the screen has no badge.
void HomeScene::addFive2OneButton(bb::Node* menu) {
    bb::Node* placeholder = menu ? menu->getChildByName("node_five2one") : nullptr;
    if (!placeholder) return;
    if (Five2OneButton* button = Five2OneButton::create()) placeholder->addChild(button);
}

void HomeScene::openBuildChoosing() {
    bb::Director::getInstance()->replaceSceneAfterLeaving(&ChoosingScene::createScene);
}

void HomeScene::onStartPressed() {
    // With no timeline there is no last frame to wait for, so the scene changes at once.
    if (!m_timeline) {
        openBuildChoosing();
        return;
    }
    // Pressed again during "leaving", the animation starts over; the scene changes at its end.
    m_timeline->play("leaving", false);
    // Takes the place of the callback set for "entering", so the end of this animation opens the
    // choosing screen instead of starting "looping".
    m_timeline->setLastFrameCallback([] { openBuildChoosing(); });
}

void HomeScene::onBattlePressed() {
    bb::Director::getInstance()->replaceSceneAfterLeaving(&SelectGameScene::createScene);
}

// No counter in front of the two dialogs: every press opens one, stacked over the last.
void HomeScene::onMoreGamePressed() {
    if (MoreGameLayer* dialog = MoreGameLayer::create()) addChild(dialog);
}

void HomeScene::onRatePressed() {
    if (CommentLayer* dialog = CommentLayer::create()) addChild(dialog);
}
