#include "minigame1/EnemySprite.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/core/Create.h"
#include "engine/core/Random.h"
#include "engine/resources/Animation.h"
#include "framework/KAVOManager.h"
#include "minigame1/EnemyConfig.h"
#include "minigame1/EnemyDelegator.h"

// Never destroyed: enemies left in it when a battle scene goes stay until the next battle
// clears it, and nothing may release them after the engine has gone at exit.
bb::RefVector<EnemySprite>* const EnemySprite::_enemies = new bb::RefVector<EnemySprite>();

EnemySprite* EnemySprite::create() { return bb::initAndAutorelease(new EnemySprite()); }

EnemySprite* EnemySprite::createEnemyWithConfig(EnemyConfig* config, EnemyDelegator* delegator) {
    EnemySprite* enemy = create();
    if (!enemy) return nullptr;
    enemy->setConfig(config);
    enemy->setDelegator(delegator);
    // Enemies walk stacked in their lanes, each a few pixels above the last, so most of each lies
    // under the insides of the ones drawn after it: its bands are cut there in fewer pieces than
    // its outline's fan, which takes more of the main thread than the pixels it saves.
    enemy->setDrawsOutline(false);
    return enemy;
}

void EnemySprite::enemyPause() {
    for (EnemySprite* enemy : getEnemies()) enemy->pause();
}

void EnemySprite::enemyResume() {
    for (EnemySprite* enemy : getEnemies()) enemy->resume();
}

void EnemySprite::clear() {
    bb::RefVector<EnemySprite> leaving;
    leaving.swap(getEnemies());
    for (EnemySprite* enemy : leaving) enemy->removeFromParent();
}

void EnemySprite::walk(const bb::Vec2& from, const bb::Vec2& to, float duration) {
    setPosition(from);
    bb::Animation* walking = m_config ? m_config->getWalkAnimation() : nullptr;
    if (!walking) return;
    const float seconds = duration + duration * 40 * (bb::random01() - 0.5f) / 100;
    startWalk(seconds, to);
    runAction(bb::RepeatForever::create(bb::Animate::create(walking)));
}

void EnemySprite::startWalk(float seconds, const bb::Vec2& to) {
    bb::Action* walk = runAction(bb::Sequence::create(bb::MoveTo::create(seconds, to), bb::CallFunc::create([this] { attack(); })));
    walk->setTag(kWalkTag);
}

void EnemySprite::changeLane(const bb::Vec2& from, const bb::Vec2& to) {
    auto* walk = dynamic_cast<bb::ActionInterval*>(getActionByTag(kWalkTag));
    if (!walk) {
        // Arrived, it stands at its weapon; without a walking flip-book, at its lane's start.
        setPosition(m_arrived ? to : from);
        return;
    }
    const float seconds = walk->getDuration();
    const float elapsed = std::min(walk->getElapsed(), seconds);
    const float done = seconds > 0 ? elapsed / seconds : 1.0f;
    stopAction(walk);
    // from + (to - from) * done keeps the lane coordinate exact: its difference is 0.
    setPosition(from + (to - from) * done);
    startWalk(seconds - elapsed, to);
}

void EnemySprite::attack() {
    m_arrived = true;
    if (m_config) KAVOManager::getInstance()->playEffect(m_config->getAttackSound());
    if (m_delegator) m_delegator->onEnemyAction(EnemyDelegator::kEnemyAttacks);
}

void EnemySprite::hit() {
    retain();   // the list and the parent may hold the last references
    if (m_config) KAVOManager::getInstance()->playEffect(m_config->getHitSound());
    getEnemies().eraseObject(this);
    stopAllActions();
    bb::Animation* dying = m_config ? m_config->getDieAnimation() : nullptr;
    if (dying) {
        runAction(bb::Sequence::create(bb::Animate::create(dying), bb::RemoveSelf::create(true)));
    } else {
        removeFromParent();
    }
    release();
}
