/*
 * Reads one weapon entry of the battle file into the picture, flip-books, sounds and flags that
 * weapons and bullets use. Keys that are absent leave the defaults in place, and keep() does the
 * reference counting for all three flip-books, from loading to destruction.
 */
#include "minigame1/WeaponConfig.h"

#include "engine/core/ValueMapReads.h"
#include "engine/resources/Animation.h"
#include "framework/KAVOManager.h"
#include "framework/SoundFiles.h"
#include "minigame1/BattleScene.h"
#include "minigame1/FrameAnimation.h"

WeaponConfig* WeaponConfig::createWeaponConfig(const bb::ValueMap& entry) {
    auto* config = new WeaponConfig();
    config->initWithXmlConfig(entry);
    return config;
}

void WeaponConfig::preloadDefaultSound() { KAVOManager::getInstance()->preloadEffect(sound::kFire); }

WeaponConfig::~WeaponConfig() {
    keep(m_holdAnimation, nullptr);
    keep(m_attackAnimation, nullptr);
    keep(m_bulletAnimation, nullptr);
}

void WeaponConfig::keep(bb::Animation*& field, bb::Animation* animation) {
    // Retained before the old one is released, so passing the animation the field already holds
    // cannot free it. Null just empties the field, as the destructor does.
    if (animation) animation->retain();
    if (field) field->release();
    field = animation;
}

void WeaponConfig::initWithXmlConfig(const bb::ValueMap& entry) {
    KAVOManager* manager = KAVOManager::getInstance();
    // The current value is the fallback, so an entry without the key keeps kNoTexture.
    m_texture = bb::readString(entry, "texture", m_texture);
    if (bb::hasValue(entry, "hold")) keep(m_holdAnimation, battle::createFrameAnimation(entry, "hold"));
    if (bb::hasValue(entry, "attack")) keep(m_attackAnimation, battle::createFrameAnimation(entry, "attack"));
    if (bb::hasValue(entry, "fire_sound")) {
        m_fireSound = bb::readString(entry, "fire_sound");
        if (!m_fireSound.empty()) manager->preloadEffect(m_fireSound);
    }
    if (bb::hasValue(entry, "explode_sound")) {
        // Unlike the fire sound this has no default: when it is empty, BulletSprite::hit() plays
        // nothing.
        m_explodeSound = bb::readString(entry, "explode_sound");
        if (!m_explodeSound.empty()) manager->preloadEffect(m_explodeSound);
    }
    m_autofire = bb::readBool(entry, "autofire", m_autofire);
    m_movable = bb::readBool(entry, "movable", m_movable);
    m_affectType = bb::readIntWithin(entry, "affect", {0, 1000}, m_affectType, BattleScene::kBattleFile);
    if (bb::hasValue(entry, "bullet")) keep(m_bulletAnimation, battle::createFrameAnimation(entry, "bullet"));
}

std::string WeaponConfig::getFireSound() const { return m_fireSound.empty() ? std::string(sound::kFire) : m_fireSound; }
