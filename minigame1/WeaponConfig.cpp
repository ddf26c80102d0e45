#include "minigame1/WeaponConfig.h"

#include "engine/scene/Animation.h"
#include "framework/KAVOManager.h"
#include "framework/SoundFiles.h"
#include "minigame1/FrameAnimation.h"

namespace {

const bb::Value* lookUp(const bb::ValueMap& entry, const char* key) {
    auto found = entry.find(key);
    return found == entry.end() ? nullptr : &found->second;
}

}  // namespace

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
    if (animation) animation->retain();
    if (field) field->release();
    field = animation;
}

void WeaponConfig::initWithXmlConfig(const bb::ValueMap& entry) {
    KAVOManager* manager = KAVOManager::getInstance();
    if (const bb::Value* texture = lookUp(entry, "texture")) m_texture = texture->asString();
    if (lookUp(entry, "hold")) keep(m_holdAnimation, battle::createFrameAnimation(entry, "hold"));
    if (lookUp(entry, "attack")) keep(m_attackAnimation, battle::createFrameAnimation(entry, "attack"));
    if (const bb::Value* fire = lookUp(entry, "fire_sound")) {
        m_fireSound = fire->asString();
        if (!m_fireSound.empty()) manager->preloadEffect(m_fireSound);
    }
    if (const bb::Value* explode = lookUp(entry, "explode_sound")) {
        m_explodeSound = explode->asString();
        if (!m_explodeSound.empty()) manager->preloadEffect(m_explodeSound);
    }
    if (const bb::Value* autofire = lookUp(entry, "autofire")) m_autofire = autofire->asBool();
    if (const bb::Value* movable = lookUp(entry, "movable")) m_movable = movable->asBool();
    if (const bb::Value* affect = lookUp(entry, "affect")) m_affectType = affect->asInt();
    if (lookUp(entry, "bullet")) keep(m_bulletAnimation, battle::createFrameAnimation(entry, "bullet"));
}

std::string WeaponConfig::getFireSound() const { return m_fireSound.empty() ? std::string(sound::kFire) : m_fireSound; }
