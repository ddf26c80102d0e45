/*
 * Turns touches on a sprite into one report to a delegator. A press that starts on the picture
 * claims the touch and grows it, and a release on the picture plays the feedback, whose end calls
 * onActionEnded and so the delegator's callback with this node's tag.
 */
#include "framework/KAVOButton.h"

#include "engine/core/Create.h"
#include "engine/resources/SpriteFrameCache.h"
#include "framework/KAVODelegator.h"
#include "framework/PressFeedback.h"

KAVOButton* KAVOButton::create(std::string name, KAVODelegator* delegator) {
    bb::SpriteFrame* frame = bb::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) return nullptr;   // the cache logged the name
    KAVOButton* button = bb::initAndAutorelease(new KAVOButton(), &KAVOButton::initWithSpriteFrame, frame);
    if (button) button->setKAVODelagator(delegator);
    return button;
}

KAVOButton::KAVOButton() = default;

KAVOButton::~KAVOButton() = default;

bool KAVOButton::onTouchBegan(bb::Touch* touch, bb::Event*) {
    if (!containsTouchPoint(touch)) return false;
    PressFeedback::grow(this);
    return true;
}

void KAVOButton::onTouchMoved(bb::Touch* touch, bb::Event*) {
    // Sliding back on does not grow the picture again, yet a release there still counts as a tap,
    // since onTouchEnded checks only the last point.
    if (!containsTouchPoint(touch)) PressFeedback::shrink(this);
}

void KAVOButton::onTouchEnded(bb::Touch* touch, bb::Event*) {
    if (containsTouchPoint(touch)) PressFeedback::releaseThen(this, [this](bb::Node* node) { onActionEnded(node); });
}

void KAVOButton::onActionEnded(bb::Node*) {
    // Without a delegator the tap has its feedback but reports nothing.
    if (m_delegator) m_delegator->callback(getTag(), kActionFinished);
}
