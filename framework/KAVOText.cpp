/*
 * Builds a text node with a hidden wrapper that turns touches on it into a callback. The listener
 * passes each touch to the wrapper, which checks it against the text's box and has PressFeedback
 * scale the node. A release on the text runs the shrink, and its end reaches the delegator through
 * onActionEnded().
 */
#include "framework/KAVOText.h"

#include "engine/core/Color.h"
#include "engine/core/Size.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/ui/Text.h"
#include "framework/KAVODelegator.h"
#include "framework/PressFeedback.h"
#include "framework/SwallowingTouchListener.h"
#include "framework/TouchHit.h"

bb::Text* KAVOText::create(std::string text, std::string fontName, float fontSize, KAVODelegator* delegator) {
    auto* wrapper = new KAVOText();
    if (!wrapper->init(text, fontName, fontSize)) {
        // Without a text no node holds the wrapper, so this drops its only reference and deletes
        // it.
        wrapper->release();
        return nullptr;
    }
    wrapper->setKAVODelegator(delegator);
    // The text node now holds the wrapper; the reference `new` gave goes, so the wrapper goes
    // with the node instead of staying behind for the rest of the process.
    bb::Text* node = wrapper->m_text;
    wrapper->release();
    return node;
}

KAVOText::~KAVOText() {
    if (m_listener) {
        if (m_listener->isRegistered() && m_text) m_text->getEventDispatcher()->removeListener(m_listener);
        m_listener->release();
    }
}

bool KAVOText::init(const std::string& text, const std::string& fontName, float fontSize) {
    m_text = bb::Text::create(text, fontName, fontSize);
    if (!m_text) return false;
    m_text->enableShadow(bb::Color4B(0, 0, 0, 255), bb::Size(2, -2));
    m_text->setUserObject(this);

    m_listener = retainSwallowingTouchListener(this);
    // The wrapper is not in the scene, so the text's place there sets the listener's priority.
    m_text->getEventDispatcher()->addListenerWithSceneGraphPriority(m_listener, m_text);
    return true;
}

KAVOText* KAVOText::of(const bb::Node* textNode) {
    return textNode ? dynamic_cast<KAVOText*>(textNode->getUserObject()) : nullptr;
}

void KAVOText::setTag(int tag) {
    if (m_text) m_text->setTag(tag);
}

bool KAVOText::containsTouchPoint(bb::Touch* touch) const { return touchHitsNode(m_text, touch->getLocation()); }

bool KAVOText::onTouchBegan(bb::Touch* touch, bb::Event*) {
    if (!containsTouchPoint(touch)) return false;
    PressFeedback::grow(m_text);
    return true;
}

void KAVOText::onTouchMoved(bb::Touch* touch, bb::Event*) {
    // Sliding back on does not grow the text again, but lifting there still counts as a tap.
    if (!containsTouchPoint(touch)) PressFeedback::shrink(m_text);
}

void KAVOText::onTouchEnded(bb::Touch* touch, bb::Event*) {
    if (containsTouchPoint(touch)) PressFeedback::releaseThen(m_text, [this](bb::Node* node) { onActionEnded(node); });
}

void KAVOText::onActionEnded(bb::Node*) {
    // The tag is read after the shrink, so a setTag() call made meanwhile changes what is
    // reported.
    if (m_delegator) m_delegator->callback(m_text->getTag(), kActionFinished);
}
