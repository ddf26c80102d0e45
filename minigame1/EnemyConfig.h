#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Value.h"

namespace bb {
class Animation;
}

// One kind of enemy, as the battle file's "enemy" entry describes it: its walking, hit and
// attack flip-books and its sounds. The attack flip-book is kept but never played.
class EnemyConfig : public bb::Ref {
public:
    // A configuration filled from one enemy dictionary; the caller holds its one reference.
    static EnemyConfig* createEnemyConfig(const bb::ValueMap& entry);
    static void preloadDefaultSound();   // "sound/enemy_attack.mp3" and "sound/enemy_hit.msp3"

    void initWithXmlConfig(const bb::ValueMap& entry);
    // The flip-book under `key`, retained for this configuration, or null when the key is absent.
    bb::Animation* createAnimation(const bb::ValueMap& entry, const std::string& key);

    bb::Animation* getWalkAnimation() const { return m_walkAnimation; }      // may be null
    bb::Animation* getDieAnimation() const { return m_dieAnimation; }        // may be null
    bb::Animation* getAttackAnimation() const { return m_attackAnimation; }  // may be null
    std::string getAttackSound() const;   // the default attack when none was named
    std::string getHitSound() const;      // the default hit when none was named

protected:
    EnemyConfig() = default;
    ~EnemyConfig() override;

private:
    bb::Animation* m_walkAnimation = nullptr;     // retained
    bb::Animation* m_dieAnimation = nullptr;      // retained
    bb::Animation* m_attackAnimation = nullptr;   // retained
    std::string m_attackSound;
    std::string m_hitSound;
};
