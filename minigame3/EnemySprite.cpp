#include "minigame3/EnemySprite.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Create.h"
#include "engine/core/Log.h"
#include "engine/runtime/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "minigame3/GameLayer.h"
#include "minigame3/PlaneGameInfo.h"

namespace PG {

EnemySprite* EnemySprite::create() { return bb::initAndAutorelease(new EnemySprite()); }

bool EnemySprite::init() { return bb::Node::init(); }

int EnemySprite::hitsFor(EnemyType kind) {
    switch (kind) {
    case kEnemySmall: return 3;
    case kEnemyMedium:
    case kEnemyLarge: return 8;
    }
    return 0;
}

float randomPlaceAcross(float span, float itemSize) {
    const int room = static_cast<int>(span - itemSize);
    // A picture at least as wide as the window leaves no room to choose from (and the
    // remainder by zero or a negative number is undefined): it goes in the middle.
    if (room <= 0) return static_cast<float>(static_cast<int>(span / 2));
    return std::trunc(static_cast<float>(lrand48() % room) + itemSize / 2);
}

void EnemySprite::setEnemyByType(EnemyType kind) {
    const int life = hitsFor(kind);
    if (life == 0) {
        bb::log("plane game: there is no enemy kind %d", static_cast<int>(kind));
        return;
    }
    PlaneGameInfo* info = PlaneGameInfo::getInstance();
    const std::string frame = info->getEnemyImage(kind);
    if (frame.empty() || !bb::SpriteFrameCache::getInstance()->hasSpriteFrame(frame)) {
        info->logOnce("enemy picture " + std::to_string(kind),
                      "plane game: no enemy picture \"" + frame + "\" for kind " + std::to_string(kind));
        return;   // an invisible enemy could not be dodged: this kind does not come
    }
    m_sprite = bb::Sprite::createWithSpriteFrameName(frame);
    m_sprite->setScale(info->getEnemyImageScale(kind));
    m_life = life;
    addChild(m_sprite);

    const bb::Size window = bb::Director::getInstance()->getWinSize();
    const bb::Size body = m_sprite->getContentSize();
    if (GameLayer::s_direction_landscape) setPosition(randomPlaceAcross(window.width, body.width), window.height + body.height / 2);
    else setPosition(0 - body.width / 2, randomPlaceAcross(window.height, body.height));
}

bb::Rect EnemySprite::getBoundingBox() const {
    if (!m_sprite) return bb::Rect(convertToWorldSpace(bb::Vec2::ZERO), bb::Size());
    bb::Rect box = m_sprite->getBoundingBox();
    box.origin = convertToWorldSpace(box.origin);
    return box;
}

}  // namespace PG
