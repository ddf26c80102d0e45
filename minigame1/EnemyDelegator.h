#pragma once

// What an enemy tells the battle. The one action sent is kEnemyAttacks: the enemy has reached
// its weapon (the battle answers with game over).
class EnemyDelegator {
public:
    static constexpr int kEnemyAttacks = 0;

    virtual ~EnemyDelegator() = default;
    virtual void onEnemyAction(int action) = 0;
};
