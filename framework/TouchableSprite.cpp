/*
 * Ties a swallowing touch listener to the sprite's lifetime: the constructor registers it, and the
 * destructor removes it because its callbacks hold a bare pointer to the sprite.
 */
#include "framework/TouchableSprite.h"

#include "engine/scene/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "framework/SwallowingTouchListener.h"
#include "framework/TouchHit.h"

TouchableSprite::TouchableSprite() {
    m_listener = retainSwallowingTouchListener(this);
    getEventDispatcher()->addListenerWithSceneGraphPriority(m_listener, this);
}

TouchableSprite::~TouchableSprite() {
    getEventDispatcher()->removeListener(m_listener);
    m_listener->release();
}

bool TouchableSprite::containsTouchPoint(bb::Touch* touch) const { return touchHitsNode(this, touch->getLocation()); }
