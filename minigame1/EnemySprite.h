#pragma once

#include "engine/core/RefVector.h"
#include "engine/core/Vec2.h"
#include "engine/scene/Sprite.h"

class EnemyConfig;
class EnemyDelegator;

// One toy monster walking down its lane towards a weapon. Hit, it plays its hit flip-book and
// goes; arrived, it attacks once (the battle ends) and stays where it is. Every living enemy
// is in the process-wide list, through which the battle tests hits and pauses, resumes or
// clears them all.
class EnemySprite : public bb::Sprite {
public:

    static EnemySprite* create();                // an empty sprite
    // Neither placed, nor added, nor listed: the battle does that.
    static EnemySprite* createEnemyWithConfig(EnemyConfig* config, EnemyDelegator* delegator);

    // The living enemies of whichever battle ran last; outlives every battle scene.
    static bb::RefVector<EnemySprite>& getEnemies() { return *_enemies; }
    static void enemyPause();    // every listed enemy stops where it is, flip-book and all
    static void enemyResume();
    static void clear();         // every listed enemy leaves its parent; the list empties

    void setConfig(EnemyConfig* config) { m_config = config; }
    EnemyConfig* getConfig() const { return m_config; }
    void setDelegator(EnemyDelegator* delegator) { m_delegator = delegator; }

    // From `from` to `to` in `duration` seconds give or take 20 %, then attack(). An enemy kind
    // without a walking flip-book stands at `from` and never attacks.
    void walk(const bb::Vec2& from, const bb::Vec2& to, float duration);
    // The lanes moved (a new screen size): on from the same share of the way along the new
    // lane, `from` to `to`, in the time that was left; one that has arrived stands at `to`.
    void changeLane(const bb::Vec2& from, const bb::Vec2& to);
    void attack();               // the attack sound; tells the delegator
    void hit();                  // the hit sound; unlisted; the hit flip-book, then gone

    static bb::RefVector<EnemySprite>* const _enemies;

protected:
    EnemySprite() = default;

private:
    static constexpr int kWalkTag = 0x3a1c;   // the walk to the weapon and the attack after it
    void startWalk(float seconds, const bb::Vec2& to);

    EnemyConfig* m_config = nullptr;        // not owned: the battle's configuration list keeps it
    EnemyDelegator* m_delegator = nullptr;  // not owned
    bool m_arrived = false;                 // reached its weapon (and attacked)
};
