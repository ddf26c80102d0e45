/*
 * Spawns three kinds of enemy on separate timers, moves them across the screen and keeps the
 * score. An enemy enters through addEnemy, which places it and hands it to cross; it leaves
 * through removeEnemy, either at the end of its crossing or from blowupEnemy when it is shot down.
 * The enemy's tag carries its kind from spawning to scoring, where it selects both the points and
 * the explosion. A kill also feeds back into spawning, as setScore restarts one timer with a
 * shorter interval until the limits are reached.
 */
#include "minigame3/EnemyLayer.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/core/Create.h"
#include "engine/runtime/Director.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/Animation.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"
#include "framework/KAVOManager.h"
#include "framework/SoundFiles.h"
#include "minigame3/GameLayer.h"
#include "minigame3/PlaneGameInfo.h"

namespace PG {

// Static, so the value outlives the layer; init sets it back to zero for the next game.
int EnemyLayer::m_score = 0;

EnemyLayer* EnemyLayer::create() { return bb::initAndAutorelease(new EnemyLayer()); }

std::string EnemyLayer::effectAnimationName(int index) { return "Effect_" + std::to_string(index); }

// init and setScore must build the same key for a kind, since a new interval is meant to take over
// that kind's timer and not start a second one beside it.
std::string EnemyLayer::spawnerKey(int kind) { return "addEnemy" + std::to_string(kind); }

bool EnemyLayer::init() {
    if (!bb::Layer::init()) return false;
    m_score = 0;
    for (int i = 1; i <= 3; ++i) createEffectAnim(i);

    schedule([this](float dt) { addEnemy1(dt); }, m_interval1, spawnerKey(1));
    schedule([this](float dt) { addEnemy2(dt); }, m_interval2, spawnerKey(2));
    schedule([this](float dt) { addEnemy3(dt); }, m_interval3, spawnerKey(3));

    m_scoreText = bb::Text::create("0", "Coalition.ttf", 64);
    m_scoreText->setName("plane_score");
    m_scoreText->enableOutline(bb::Color4B(0x2B, 0x22, 0x40, 255), 5);   // readable over every sky
    m_scoreText->setAnchorPoint(bb::Vec2(0.5f, 1.0f));
    // The anchor is the middle of the text's top edge, so the score hangs down from seven eighths
    // of the visible height and stays centred as it gets wider.
    m_scoreText->pinToVisibleArea(bb::Vec2(0.5f, 7.0f / 8.0f));
    addChild(m_scoreText);
    return true;
}

void EnemyLayer::createEffectAnim(int index) {
    bb::Animation* animation = bb::Animation::createWithSpriteFrameNames(
        PlaneGameInfo::getInstance()->getEffectFrameNames(index), kExplosionFrameDelay, false);
    bb::AnimationCache* cache = bb::AnimationCache::getInstance();
    // The cache is shared and outlives this layer. Dropping the entry when there are no frames
    // keeps blowupEnemy from finding an explosion left there earlier under the same name.
    if (animation->getFrames().empty()) cache->removeAnimation(effectAnimationName(index));
    else cache->addAnimation(animation, effectAnimationName(index));
}

void EnemyLayer::addEnemy1(float) { addEnemy(kEnemySmall); }
void EnemyLayer::addEnemy2(float) { addEnemy(kEnemyMedium); }
void EnemyLayer::addEnemy3(float) { addEnemy(kEnemyLarge); }

void EnemyLayer::addEnemy(EnemyType kind) {
    EnemySprite* enemy = EnemySprite::create();
    // This also sets the starting position just outside the window, so it has to run before cross,
    // which reads that position.
    enemy->setEnemyByType(kind);
    if (!enemy->getSprite()) return;   // no picture for this kind (logged once)
    // blowupEnemy reads the kind back from this tag.
    enemy->setTag(kind);
    enemy->setName("plane_enemy");
    addChild(enemy);
    m_enemies.pushBack(enemy);

    cross(enemy, kCrossingTime[kind]);
}

// From where the enemy is to the end of its crossing in `seconds`, then gone.
void EnemyLayer::cross(EnemySprite* enemy, float seconds) {
    const bb::Size body = enemy->getSprite()->getContentSize();
    const bb::Vec2 start = enemy->getPosition();
    bb::Vec2 end;
    if (GameLayer::s_direction_landscape) {
        // The position is the picture's centre, so half its height below zero puts it just out of
        // view: a picture 100 high ends at y -50.
        end = bb::Vec2(start.x, 0 - body.height / 2);
    } else {
        // The sideways crossing ends with the enemy still in view, its right edge on the
        // screen's right edge.
        end = bb::Vec2(bb::Director::getInstance()->getVisibleSize().width - body.width / 2, start.y);
    }
    bb::Action* crossing = enemy->runAction(bb::Sequence::create(
        bb::MoveTo::create(seconds, end), bb::CallFuncN::create([this](bb::Node* node) { removeEnemy(node); })));
    // The tag is on the whole sequence, so onVisibleSizeChanged can find, time and stop the move
    // together with the removal that follows it.
    crossing->setTag(kCrossingTag);
}

// Every flyer goes on from the same share of the new screen, in the time its crossing had left.
void EnemyLayer::onVisibleSizeChanged(const bb::Size& visible) {
    // Read before the base class handles the change, as sameShare needs the old size to work out
    // each enemy's share of the screen.
    const bb::Size old = getContentSize();   // the layer covers the screen it was fitted to
    bb::Layer::onVisibleSizeChanged(visible);
    for (EnemySprite* enemy : m_enemies) {
        auto* crossing = dynamic_cast<bb::ActionInterval*>(enemy->getActionByTag(kCrossingTag));
        if (!crossing) continue;
        // A 5.5 s crossing that has run for 2 s leaves 3.5 s for the new one. The lower bound
        // keeps the duration from going negative.
        const float left = std::max(0.0f, crossing->getDuration() - crossing->getElapsed());
        // The old sequence must go before cross starts another; otherwise two moves would pull at
        // the enemy and the older one would still remove it at its own time.
        enemy->stopAction(crossing);
        enemy->setPosition(GameLayer::sameShare(enemy->getPosition(), old, visible));
        cross(enemy, left);
    }
}

void EnemyLayer::removeEnemy(bb::Node* enemy) {
    if (!enemy) return;
    enemy->retain();   // the list may hold the last reference
    removeChild(enemy, true);
    m_enemies.eraseObject(static_cast<EnemySprite*>(enemy));
    enemy->release();
}

void EnemyLayer::blowupEnemy(EnemySprite* enemy) {
    KAVOManager::getInstance()->playEffect(sound::kPlaneExploded);
    // The kind and, further down, the position are taken from the enemy before removeEnemy, which
    // may let go of it.
    const int kind = enemy->getTag();
    bb::Animation* animation = bb::AnimationCache::getInstance()->getAnimation(effectAnimationName(kind));
    setScore(kind);
    const std::string first = PlaneGameInfo::getInstance()->getEffectFirstFrame(kind);
    if (animation && bb::SpriteFrameCache::getInstance()->hasSpriteFrame(first)) {
        bb::Sprite* explosion = bb::Sprite::createWithSpriteFrameName(first);
        explosion->setPosition(enemy->getPosition());
        // Added to the layer and not to the enemy, so the explosion plays on after the enemy is
        // gone. It is not in m_enemies, so a change of screen size does not move it.
        addChild(explosion);
        explosion->runAction(bb::Sequence::create(
            bb::Animate::create(animation), bb::CallFuncN::create([this](bb::Node* node) { f_removemyAnimation(node); })));
    }
    removeEnemy(enemy);
}

void EnemyLayer::f_removemyAnimation(bb::Node* explosion) {
    if (explosion) removeChild(explosion, true);
}

// Gives the current interval in seconds, shortened by the kills so far, and 0 for a kind outside 1
// to 3.
float EnemyLayer::getInterval(int kind) const {
    switch (kind) {
    case 1: return m_interval1;
    case 2: return m_interval2;
    case 3: return m_interval3;
    }
    return 0;
}

void EnemyLayer::setScore(int kind) {
    // The kind decides the points alone, not which timer gets faster: a large enemy as the first
    // kill adds 5 and takes interval 1 from 1.0 to 0.9. A kind outside 1 to 3 scores nothing but
    // still shortens an interval.
    if (kind >= 1 && kind <= 3) m_score += kScorePerKill[kind];
    if (m_scoreText) m_scoreText->setString(std::to_string(m_score));

    // One interval per kill, in single precision as the timers are: 7 steps off interval 1,
    // then 25 off interval 2, then 43 off interval 3; after that the waves stay as they are.
    if (m_interval1 >= kIntervalFloor[1]) {
        m_interval1 -= kSpeedUpStep;
        schedule([this](float dt) { addEnemy1(dt); }, m_interval1, spawnerKey(1));
    } else if (m_interval2 >= kIntervalFloor[2]) {
        // The limit is tested before the step, so the last step can pass it: at about 0.6 the test
        // still holds and interval 2 ends near 0.5.
        m_interval2 -= kSpeedUpStep;
        schedule([this](float dt) { addEnemy2(dt); }, m_interval2, spawnerKey(2));
    } else if (m_interval3 >= kIntervalFloor[3]) {
        m_interval3 -= kSpeedUpStep;
        schedule([this](float dt) { addEnemy3(dt); }, m_interval3, spawnerKey(3));
    }
}

}  // namespace PG
