#pragma once

#include "engine/scene/Sprite.h"

class BulletSprite;
class WeaponConfig;

namespace bb {
class Animation;
}

// One of the model's weapons on the battle field: idles with its hold flip-book and, on each
// shot, plays its attack flip-book (or a short pulse) and its fire sound.
class WeaponSprite : public bb::Sprite {
public:
    static constexpr float kPulseScale = 1.1f;    // a weapon without "attack" swells this much
    static constexpr float kPulseHalfTime = 0.05f;  // seconds out, and the same back

    // A weapon showing the configuration's texture (nothing, at zero size, when no sheet has
    // that frame), not yet placed or added.
    static WeaponSprite* createWeaponWithConfig(WeaponConfig* config);

    void setConfig(WeaponConfig* config) { m_config = config; }
    WeaponConfig* getConfig() const { return m_config; }
    bb::Animation* getBulletAnimation() const;

    void hold();                  // the idle loop, when the weapon has one
    BulletSprite* fire();         // one shot; the new bullet, not yet placed or added

protected:
    WeaponSprite() = default;

private:
    WeaponConfig* m_config = nullptr;   // not owned: the battle's configuration list keeps it
};
