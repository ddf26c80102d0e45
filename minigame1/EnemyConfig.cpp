/*
 * Turns one enemy entry of the battle file into flip-books and sound names for the enemy sprites
 * to read. createEnemyConfig() fills a new object through initWithXmlConfig(), which also preloads
 * each sound the entry names. A sound left out stays empty here, and its getter answers with the
 * default that preloadDefaultSound() loads.
 */
#include "minigame1/EnemyConfig.h"

#include "engine/core/ValueMapReads.h"
#include "engine/resources/Animation.h"
#include "framework/KAVOManager.h"
#include "framework/SoundFiles.h"
#include "minigame1/FrameAnimation.h"

EnemyConfig* EnemyConfig::createEnemyConfig(const bb::ValueMap& entry) {
    auto* config = new EnemyConfig();
    config->initWithXmlConfig(entry);
    return config;
}

void EnemyConfig::preloadDefaultSound() {
    KAVOManager::getInstance()->preloadEffect(sound::kEnemyAttack);
    KAVOManager::getInstance()->preloadEffect(sound::kEnemyHit);
}

EnemyConfig::~EnemyConfig() {
    // Balances the retain in createAnimation(); a flip-book the entry did not give is null.
    for (bb::Animation* animation : {m_walkAnimation, m_dieAnimation, m_attackAnimation})
        if (animation) animation->release();
}

bb::Animation* EnemyConfig::createAnimation(const bb::ValueMap& entry, const std::string& key) {
    bb::Animation* animation = battle::createFrameAnimation(entry, key);
    // The animation arrives autoreleased, so this reference keeps it alive as long as the
    // configuration.
    if (animation) animation->retain();
    return animation;
}

void EnemyConfig::initWithXmlConfig(const bb::ValueMap& entry) {
    // The fields are overwritten without a release, so this runs once per object.
    m_walkAnimation = createAnimation(entry, "walk");
    m_dieAnimation = createAnimation(entry, "hit");
    m_attackAnimation = createAnimation(entry, "attack");
    KAVOManager* manager = KAVOManager::getInstance();
    if (bb::hasValue(entry, "attack_sound")) {
        m_attackSound = bb::readString(entry, "attack_sound");
        if (!m_attackSound.empty()) manager->preloadEffect(m_attackSound);
    }
    if (bb::hasValue(entry, "hit_sound")) {
        m_hitSound = bb::readString(entry, "hit_sound");
        if (!m_hitSound.empty()) manager->preloadEffect(m_hitSound);
    }
}

std::string EnemyConfig::getAttackSound() const {
    return m_attackSound.empty() ? std::string(sound::kEnemyAttack) : m_attackSound;
}

std::string EnemyConfig::getHitSound() const { return m_hitSound.empty() ? std::string(sound::kEnemyHit) : m_hitSound; }
