/*
 * Fires bullets from the plane on a repeating timer and flies them to the edge of the window. A
 * tick of ShootBullet puts a sprite under the batch node, lists it in m_bullets and starts a move
 * that ends in removeBullet; a looping animation shared through the animation cache runs beside
 * the move. The batch and the list hold the same bullets, so a bullet has to leave through
 * removeBullet, which takes it out of both.
 */
#include "minigame3/BulletSprite.h"

#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/core/Create.h"
#include "engine/core/Log.h"
#include "engine/runtime/Director.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/resources/Animation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "framework/KAVOManager.h"
#include "framework/SoundFiles.h"
#include "minigame3/GameLayer.h"
#include "minigame3/PlaneGameInfo.h"
#include "minigame3/PlaneLayer.h"

namespace PG {

const char* const BulletSprite::kAnimationName = "bulletAnim";

BulletSprite* BulletSprite::create() { return bb::initAndAutorelease(new BulletSprite()); }

bool BulletSprite::init() {
    if (!bb::Layer::init()) return false;
    const std::string sheet = PlaneGameInfo::getInstance()->getBulletImage();
    // This only looks the sheet up, so it must be loaded before the layer is made; otherwise
    // m_batch stays null and no bullet appears, though the timer below still runs.
    bb::Texture2D* texture = bb::TextureCache::getInstance()->getTextureForKey(sheet);
    if (texture) {
        m_batch = bb::SpriteBatchNode::createWithTexture(texture, kBatchCapacity);
        addChild(m_batch);
    } else {
        bb::log("plane game: the bullet sheet \"%s\" is not loaded; no bullets", sheet.c_str());
    }
    schedule([this](float dt) { ShootBullet(dt); }, kFireInterval, "ShootBullet");
    return true;
}

void BulletSprite::ShootBullet(float) {
    // Played ahead of the checks, so a tick that fires nothing is still heard.
    KAVOManager::getInstance()->playEffect(sound::kPlaneShoot);
    bb::Node* plane = PlaneLayer::sharedPlane ? PlaneLayer::sharedPlane->getChildByTag(PlaneLayer::kPlaneTag) : nullptr;
    const std::string frame = PlaneGameInfo::getInstance()->getBulletFirstFrame();
    if (!plane || !m_batch || frame.empty() || !bb::SpriteFrameCache::getInstance()->hasSpriteFrame(frame)) return;

    bb::Sprite* bullet = bb::Sprite::createWithSpriteFrameName(frame);
    m_batch->addChild(bullet);
    m_bullets.pushBack(bullet);
    bullet->setScale(kScale);

    const bb::Size window = bb::Director::getInstance()->getWinSize();
    const bb::Vec2 p = plane->getPosition();
    const bb::Size body = plane->getContentSize();   // unscaled, as the plane's picture is
    bb::Vec2 end;
    if (GameLayer::s_direction_landscape) {
        // With the plane at y 100 and a picture 120 high, the bullet starts at 100 + 60 + 20 =
        // 180.
        bullet->setPosition(p.x, p.y + body.height / 2 + kNoseGap);
        end = bb::Vec2(p.x, window.height);
    } else {
        bullet->setPosition(p.x - body.width / 2 - kNoseGap, p.y);
        end = bb::Vec2(0, p.y);
    }
    // The time is fixed, not the speed: 500 units to the edge are flown at 250 a second, 100 units
    // at 50.
    bullet->runAction(bb::Sequence::create(bb::MoveTo::create(kFlightTime, end),
                                           bb::CallFuncN::create([this](bb::Node* node) { removeBullet(node); })));

    bb::AnimationCache* animations = bb::AnimationCache::getInstance();
    bb::Animation* animation = animations->getAnimation(kAnimationName);
    if (!animation) {
        // Built on the first shot and found in the cache afterwards. When it comes back null
        // nothing is cached, the bullet flies as a still picture and the next shot tries again.
        animation = f_createAnimate();
        if (animation) animations->addAnimation(animation, kAnimationName);
    }
    if (bb::Animate* animate = animation ? bb::Animate::create(animation) : nullptr) {
        bullet->runAction(bb::RepeatForever::create(bb::Sequence::create(animate)));
    }
}

// A shot flies to the old screen's edge: on a new one it would stop short in the open.
void BulletSprite::onVisibleSizeChanged(const bb::Size& visible) {
    bb::Layer::onVisibleSizeChanged(visible);
    // A copy, because removeBullet erases from m_bullets and would upset a loop running over it.
    const bb::RefVector<bb::Sprite> flying = m_bullets;
    for (bb::Sprite* bullet : flying) removeBullet(bullet);
}

void BulletSprite::removeBullet(bb::Node* bullet) {
    if (!bullet) return;
    bullet->retain();   // the list may hold the last reference
    if (m_batch) m_batch->removeChild(bullet, true);
    m_bullets.eraseObject(static_cast<bb::Sprite*>(bullet));
    bullet->release();
}

bb::Animation* BulletSprite::f_createAnimate() {
    PlaneGameInfo* info = PlaneGameInfo::getInstance();
    bb::Animation* animation =
        bb::Animation::createWithSpriteFrameNames(info->getBulletFrameNames(), info->getBulletImageChange(), false);
    // Null instead of an empty animation, so that ShootBullet neither caches nor runs one without
    // frames.
    return animation->getFrames().empty() ? nullptr : animation;
}

}  // namespace PG
