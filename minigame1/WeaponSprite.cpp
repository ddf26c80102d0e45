/*
 * Shows a weapon and turns each shot into an animation, a sound and a new bullet. The hold loop
 * runs between shots; fire() interrupts it when there is an attack flip-book, then lets hold()
 * start it again.
 */
#include "minigame1/WeaponSprite.h"

#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/Animation.h"
#include "framework/KAVOManager.h"
#include "minigame1/BulletSprite.h"
#include "minigame1/WeaponConfig.h"

WeaponSprite* WeaponSprite::createWeaponWithConfig(WeaponConfig* config) {
    auto* weapon = new WeaponSprite();
    weapon->setConfig(config);
    weapon->init();
    // An unknown frame leaves the weapon without a picture: it has no size and cannot be touched.
    if (config) {
        if (bb::SpriteFrame* frame = bb::SpriteFrameCache::getInstance()->getSpriteFrameByName(config->getTexture()))
            weapon->setSpriteFrame(frame);
    }
    weapon->autorelease();
    return weapon;
}

bb::Animation* WeaponSprite::getBulletAnimation() const { return m_config ? m_config->getBulletAnimation() : nullptr; }

void WeaponSprite::hold() {
    bb::Animation* idle = m_config ? m_config->getHoldAnimation() : nullptr;
    if (idle) runAction(bb::RepeatForever::create(bb::Animate::create(idle)));
}

BulletSprite* WeaponSprite::fire() {
    if (bb::Animation* attack = m_config ? m_config->getAttackAnimation() : nullptr) {
        // Ends the idle loop, and any attack still playing from the last shot, so that two
        // flip-books do not set frames at once.
        stopAllActions();
        runAction(bb::Sequence::create(bb::Animate::create(attack), bb::CallFunc::create([this] { hold(); })));
    } else {
        // The idle loop is left running here. The pulse takes 0.1 s in all and ends at scale 1,
        // whatever the scale was before.
        runAction(bb::Sequence::create(bb::ScaleTo::create(kPulseHalfTime, kPulseScale),
                                       bb::ScaleTo::create(kPulseHalfTime, 1.0f)));
    }
    if (m_config) KAVOManager::getInstance()->playEffect(m_config->getFireSound());
    return BulletSprite::createBullet(m_config);
}
