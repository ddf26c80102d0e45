#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Value.h"

namespace bb {
class Animation;
}

// One weapon of the model, as the battle file's "character" entry describes it: its picture,
// its idle, firing and bullet flip-books and its sounds. Autofire, movable and the affect type
// are kept for the file's sake; every weapon fires the same way.
class WeaponConfig : public bb::Ref {
public:
    static constexpr const char* kNoTexture = "'";   // what a weapon without "texture" shows: nothing

    // A configuration filled from one weapon dictionary; the caller holds its one reference.
    static WeaponConfig* createWeaponConfig(const bb::ValueMap& entry);
    static void preloadDefaultSound();               // "sound/fire.mp3"

    // Reads each key that is present, in the file's order; preloads the sounds it names.
    void initWithXmlConfig(const bb::ValueMap& entry);

    const std::string& getTexture() const { return m_texture; }
    bb::Animation* getHoldAnimation() const { return m_holdAnimation; }      // may be null
    bb::Animation* getAttackAnimation() const { return m_attackAnimation; }  // may be null
    std::string getFireSound() const;                // the default fire when none was named
    const std::string& getExplodeSound() const { return m_explodeSound; }
    bool isAutofire() const { return m_autofire; }
    bool isMovable() const { return m_movable; }
    int getAffectType() const { return m_affectType; }
    bb::Animation* getBulletAnimation() const { return m_bulletAnimation; }  // may be null

protected:
    WeaponConfig() = default;
    ~WeaponConfig() override;

private:
    static void keep(bb::Animation*& field, bb::Animation* animation);

    std::string m_texture = kNoTexture;
    bb::Animation* m_holdAnimation = nullptr;     // retained
    bb::Animation* m_attackAnimation = nullptr;   // retained
    std::string m_fireSound;
    std::string m_explodeSound;
    bool m_autofire = true;
    bool m_movable = true;
    int m_affectType = 1;
    bb::Animation* m_bulletAnimation = nullptr;   // retained
};
