#pragma once

#include "engine/core/RefVector.h"
#include "engine/scene/Layer.h"
#include "minigame3/EnemySprite.h"

namespace bb {
class Text;
}

namespace PG {

// The enemy waves: three kinds, each on its own timer, crossing toward the player; every
// kill scores and shortens one timer, so the waves thicken. Shows the score.
class EnemyLayer : public bb::Layer {
public:
    // Per kind (index 1..3; 0 unused): seconds to cross, first spawn interval, the interval
    // below which it is no longer shortened, score per kill.
    static constexpr float kCrossingTime[4] = {0, 4.0f, 5.5f, 7.0f};
    static constexpr float kFirstInterval[4] = {0, 1.0f, 3.0f, 5.0f};
    static constexpr float kIntervalFloor[4] = {0, 0.3f, 0.6f, 0.8f};
    static constexpr int kScorePerKill[4] = {0, 1, 3, 5};
    static constexpr float kSpeedUpStep = 0.1f;   // seconds off one interval per kill
    static constexpr float kExplosionFrameDelay = 0.1f;

    static int m_score;   // of the plane game being played

    static EnemyLayer* create();
    bool init() override;
    void onVisibleSizeChanged(const bb::Size& visible) override;

    void createEffectAnim(int index);   // "Effect_<index>" in the animation cache
    void addEnemy1(float dt);
    void addEnemy2(float dt);
    void addEnemy3(float dt);
    void removeEnemy(bb::Node* enemy);   // null is ignored
    void blowupEnemy(EnemySprite* enemy);
    void f_removemyAnimation(bb::Node* explosion);
    void setScore(int kind);

    const bb::RefVector<EnemySprite>& getEnemies() const { return m_enemies; }   // in spawn order
    float getInterval(int kind) const;
    bb::Text* getScoreText() const { return m_scoreText; }

    static std::string effectAnimationName(int index);

protected:
    EnemyLayer() = default;

private:
    void addEnemy(EnemyType kind);
    void cross(EnemySprite* enemy, float seconds);
    static constexpr int kCrossingTag = 0xc2055;   // the move across the screen and the leaving after it
    static std::string spawnerKey(int kind);

    bb::RefVector<EnemySprite> m_enemies;
    bb::Text* m_scoreText = nullptr;   // child
    float m_interval1 = kFirstInterval[1];
    float m_interval2 = kFirstInterval[2];
    float m_interval3 = kFirstInterval[3];
};

}  // namespace PG
