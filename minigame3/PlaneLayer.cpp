#include "minigame3/PlaneLayer.h"

#include "engine/core/Create.h"
#include "engine/core/Log.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/runtime/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "minigame3/GameLayer.h"
#include "minigame3/PlaneGameInfo.h"
#include "overlays/FirstPlayHint.h"

namespace PG {

PlaneLayer* PlaneLayer::sharedPlane = nullptr;

PlaneLayer* PlaneLayer::create() {
    PlaneLayer* layer = bb::initAndAutorelease(new PlaneLayer());
    if (layer) sharedPlane = layer;
    return layer;
}

PlaneLayer::~PlaneLayer() {
    // Not retained, so it must not outlive the layer it points at.
    if (sharedPlane == this) sharedPlane = nullptr;
}

bool PlaneLayer::init() {
    if (!bb::Layer::init()) return false;
    loadSheets();
    f_createSprite();
    return true;
}

void PlaneLayer::loadSheets() {
    PlaneGameInfo* info = PlaneGameInfo::getInstance();
    bb::SpriteFrameCache* frames = bb::SpriteFrameCache::getInstance();
    for (const std::string& sheet : {info->getBulletPlist(), info->getEffectPlist(), info->getEnemyPlist()}) {
        if (sheet.empty()) continue;
        if (!frames->isSpriteFramesWithFileLoaded(sheet)) frames->addSpriteFramesWithFile(sheet);
        // Held through the scene switch: a restart's flyers and explosions come from these
        // sheets seconds later, when no sprite of the new round shows them yet.
        frames->prefetchSheet(sheet);
    }
}

void PlaneLayer::f_createSprite() {
    PlaneGameInfo* info = PlaneGameInfo::getInstance();
    bb::Sprite* plane = bb::Sprite::create(info->getPlayerImage());
    if (!plane) {
        bb::log("plane game: no player plane \"%s\"", info->getPlayerImage().c_str());
        return;
    }
    plane->setTag(kPlaneTag);
    plane->setName("plane");   // what the runner and its autoplay look for
    plane->setScale(info->getPlayerImageScale());
    addChild(plane);

    const bb::Size visible = bb::Director::getInstance()->getVisibleSize();
    if (GameLayer::s_direction_landscape) plane->setPosition(visible.width / 2, visible.height / 5);
    else plane->setPosition(visible.width * 0.8f, visible.height / 2);

    bb::TouchListener* listener = bb::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](bb::Touch* touch, bb::Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](bb::Touch* touch, bb::Event* event) { onTouchMoved(touch, event); };
    getEventDispatcher()->addListenerWithSceneGraphPriority(listener, plane);
}

void PlaneLayer::onVisibleSizeChanged(const bb::Size& visible) {
    const bb::Size old = getContentSize();   // the layer covers the screen it was fitted to
    bb::Layer::onVisibleSizeChanged(visible);
    if (bb::Node* plane = getChildByTag(kPlaneTag)) plane->setPosition(GameLayer::sameShare(plane->getPosition(), old, visible));
}

bool PlaneLayer::onTouchBegan(bb::Touch* touch, bb::Event*) {
    bb::Node* plane = getChildByTag(kPlaneTag);
    return plane && plane->getBoundingBox().containsPoint(touch->getLocation());
}

void PlaneLayer::onTouchMoved(bb::Touch* touch, bb::Event*) {
    // No offset and no clamping: the plane's centre jumps to the finger and follows it.
    bb::Node* plane = getChildByTag(kPlaneTag);
    if (!plane) return;
    plane->setPosition(touch->getLocation());
    if (!m_slid) {
        m_slid = true;   // the first slide of this game: the hint's move is made
        FirstPlayHint::moveMade(getParent(), FirstPlayHint::kSlidePlaneKey);
    }
}

}  // namespace PG
