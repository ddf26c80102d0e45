#include "framework/KAVOButton.h"

#include "engine/actions/Actions.h"
#include "engine/core/Create.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/resources/SpriteFrameCache.h"
#include "framework/KAVODelegator.h"
#include "framework/KAVOManager.h"
#include "framework/SoundFiles.h"
#include "framework/TouchHit.h"

KAVOButton* KAVOButton::create(std::string name, KAVODelegator* delegator) {
    bb::SpriteFrame* frame = bb::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) return nullptr;   // the cache logged the name
    KAVOButton* button = bb::initAndAutorelease(new KAVOButton(), &KAVOButton::initWithSpriteFrame, frame);
    if (button) button->setKAVODelagator(delegator);
    return button;
}

KAVOButton::KAVOButton() {
    m_listener = bb::TouchListener::create();
    m_listener->retain();
    m_listener->setSwallowTouches(true);
    m_listener->onTouchBegan = [this](bb::Touch* t, bb::Event* e) { return onTouchBegan(t, e); };
    m_listener->onTouchMoved = [this](bb::Touch* t, bb::Event* e) { onTouchMoved(t, e); };
    m_listener->onTouchEnded = [this](bb::Touch* t, bb::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addListenerWithSceneGraphPriority(m_listener, this);
}

KAVOButton::~KAVOButton() {
    getEventDispatcher()->removeListener(m_listener);
    m_listener->release();
}

bool KAVOButton::containsTouchPoint(bb::Touch* touch) const { return touchHitsNode(this, touch->getLocation()); }

bool KAVOButton::onTouchBegan(bb::Touch* touch, bb::Event*) {
    if (!containsTouchPoint(touch)) return false;
    stopAllActions();
    runAction(bb::ScaleTo::create(kPressTime, kPressedScale));
    return true;
}

void KAVOButton::onTouchMoved(bb::Touch* touch, bb::Event*) {
    if (containsTouchPoint(touch)) return;
    // One shrink at a time, however many moves arrive outside.
    stopAllActions();
    runAction(bb::ScaleTo::create(kPressTime, 1.0f));
}

void KAVOButton::onTouchEnded(bb::Touch* touch, bb::Event*) {
    if (!containsTouchPoint(touch)) return;
    KAVOManager::getInstance()->playEffect(sound::kPressed);
    stopAllActions();
    runAction(bb::Sequence::create({bb::ScaleTo::create(kPressTime, 1.0f),
                                    bb::CallFuncN::create([this](bb::Node* node) { onActionEnded(node); })}));
}

void KAVOButton::onActionEnded(bb::Node*) {
    if (m_delegator) m_delegator->callback(getTag(), kActionFinished);
}
