#pragma once

#include "engine/core/RefVector.h"
#include "engine/core/Vec2.h"
#include "engine/scene/Sprite.h"

class WeaponConfig;

// One shot: flies in a straight line to the edge the enemies come from and takes itself away
// at the end, unless it hits an enemy first. Every flying bullet is in the process-wide list,
// through which the battle tests hits and pauses, resumes or clears them all.
class BulletSprite : public bb::Sprite {
public:
    static BulletSprite* create();                        // an empty sprite
    static BulletSprite* createBullet(WeaponConfig* config);

    // The flying bullets of whichever battle ran last; outlives every battle scene.
    static bb::RefVector<BulletSprite>& getBullets() { return *_bullets; }
    static void bulletPause();    // every listed bullet stops where it is
    static void bulletResume();
    static void clear();          // every listed bullet leaves its parent; the list empties

    void setConfig(WeaponConfig* config) { m_config = config; }
    WeaponConfig* getConfig() const { return m_config; }

    // From `from` to `to` (the parent's coordinates) in `duration` seconds, then erase(). A
    // weapon without a bullet flip-book makes bullets that stay at `from`, invisible, listed.
    void fly(const bb::Vec2& from, const bb::Vec2& to, float duration);
    void erase();                 // out of the list and off its parent
    void hit();                   // erase() and the weapon's explode sound

    static bb::RefVector<BulletSprite>* const _bullets;

protected:
    BulletSprite() = default;

private:
    WeaponConfig* m_config = nullptr;   // not owned: the battle's configuration list keeps it
};
