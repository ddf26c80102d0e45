#include "minigame1/BulletSprite.h"

#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/core/Create.h"
#include "engine/resources/Animation.h"
#include "framework/KAVOManager.h"
#include "minigame1/WeaponConfig.h"

// Never destroyed: bullets left in it when a battle scene goes stay until the next battle
// clears it, and nothing may release them after the engine has gone at exit.
bb::RefVector<BulletSprite>* const BulletSprite::_bullets = new bb::RefVector<BulletSprite>();

BulletSprite* BulletSprite::create() { return bb::initAndAutorelease(new BulletSprite()); }

BulletSprite* BulletSprite::createBullet(WeaponConfig* config) {
    BulletSprite* bullet = create();
    if (bullet) bullet->setConfig(config);
    return bullet;
}

void BulletSprite::bulletPause() {
    for (BulletSprite* bullet : getBullets()) bullet->pause();
}

void BulletSprite::bulletResume() {
    for (BulletSprite* bullet : getBullets()) bullet->resume();
}

void BulletSprite::clear() {
    bb::RefVector<BulletSprite> leaving;
    leaving.swap(getBullets());
    for (BulletSprite* bullet : leaving) bullet->removeFromParent();
}

void BulletSprite::fly(const bb::Vec2& from, const bb::Vec2& to, float duration) {
    setPosition(from);
    bb::Animation* flight = m_config ? m_config->getBulletAnimation() : nullptr;
    if (!flight) return;
    runAction(bb::Sequence::create(bb::MoveTo::create(duration, to), bb::CallFunc::create([this] { erase(); })));
    runAction(bb::RepeatForever::create(bb::Animate::create(flight)));
}

void BulletSprite::erase() {
    retain();   // the list and the parent may hold the last references
    getBullets().eraseObject(this);
    removeFromParent();
    release();
}

void BulletSprite::hit() {
    const std::string sound = m_config ? m_config->getExplodeSound() : std::string();
    erase();
    if (!sound.empty()) KAVOManager::getInstance()->playEffect(sound);
}
