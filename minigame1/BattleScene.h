#pragma once

#include <string>

#include "engine/core/RefVector.h"
#include "engine/core/Size.h"
#include "engine/scene/Layer.h"
#include "minigame1/EnemyDelegator.h"
#include "framework/KAVODelegator.h"
#include "overlays/MiniGameShell.h"

class BulletSprite;
class EnemyConfig;
class EnemySprite;
class WeaponConfig;
class WeaponSprite;

namespace bb {
class Event;
class ImageView;
class Scene;
class Sprite;
class Text;
class Touch;
}  // namespace bb

// Mini-game 1: the model's weapons fly into place along one edge; toy monsters walk towards
// them down the weapons' lanes; touching (and holding) a weapon fires it; each monster hit is
// a point; the first monster to reach its weapon ends the game. Monsters come more often and
// walk faster as the score grows. Pause, count-down and game over are the shared overlays.
//
// Lanes: in a vertical battle (orientation 0) weapon i stands on the bottom edge and lane i is
// the vertical line through it; monsters enter at the top. In a horizontal one (1) the weapons
// stand on the right edge and monsters enter at the left. A monster and a bullet of one lane
// share the lane coordinate exactly, which the hit test relies on.
class BattleScene : public bb::Layer, public EnemyDelegator, public KAVODelegator {
public:
    static constexpr const char* kBattleFile = "minigame1/minigame1.xml";
    static constexpr const char* kBackground = "minigame1_bg.jpg";
    static constexpr float kFireCooldown = 0.2f;      // seconds between two shots
    static constexpr float kFireGrid = 0.05f;         // a held weapon is tested this often
    static constexpr float kBulletFlight = 1.0f;      // seconds, whatever the distance
    static constexpr float kWeaponFlyIn = 0.5f;       // seconds each weapon takes to its place
    static constexpr float kWeaponStagger = 0.2f;     // seconds between two weapons setting off
    static constexpr float kScrollSeconds = 50.0f;    // the background moves a screen in this time
    static constexpr int kScoreZ = 10;

    // The battle scene, or null when the battle file lacks "character" or "enemy".
    static bb::Scene* createScene();
    static BattleScene* create();

    bool init() override;
    bool initConfig();
    void onEnterTransitionDidFinish() override;
    void pause() override;                // the engine's node pause, then gamePause()
    // A new screen size: the meadow covers it, the weapons take their places along the new
    // edge and the monsters go on along the moved lanes; a game in play pauses, so the child
    // finds it where it was on the new screen.
    void onVisibleSizeChanged(const bb::Size& visible) override;

    void onBackgroundOut(bb::Node* copy);
    void onWeaponInPosition();
    void onEnteringAnimationEnded();

    void gameStart();                     // also the restart
    void gamePause();                     // the shell's pause: held still, the pause dialog
    void gameResume();
    void gameOver();

    void update(float dt) override;
    void customUpdate(float dt);

    bool onTouchBegan(bb::Touch* touch, bb::Event* event) override;
    void onTouchEnded(bb::Touch* touch, bb::Event* event) override;
    void onTouchCancelled(bb::Touch* touch, bb::Event* event) override;
    bool isSpriteTouched(bb::Touch* touch, bb::Sprite* sprite) const;

    BulletSprite* weaponFire(int index);
    void bulletHit(BulletSprite* bullet);
    void enemyHit(EnemySprite* enemy);
    bool isCreateEnemy();
    void createEnemy();
    int rand(int low, int high);

    void onEnemyAction(int action) override;
    void callback(int tag, int action) override;

    // What the tests and the runner look at.
    bool isVertical() const { return m_orientation != 1; }
    int getOrientation() const { return m_orientation; }
    bool isBackgroundMoving() const { return m_backgroundMoving; }
    int getEnemyKilledCap() const { return m_enemyKilledCap; }
    float getMaxWalkDuration() const { return m_maxEnemyWalkDuration; }
    float getMinWalkDuration() const { return m_minEnemyWalkDuration; }
    const bb::RefVector<WeaponConfig>& getWeaponConfigs() const { return m_weaponConfigs; }
    const bb::RefVector<EnemyConfig>& getEnemyConfigs() const { return m_enemyConfigs; }
    const bb::RefVector<WeaponSprite>& getWeapons() const { return m_weapons; }
    bb::ImageView* getBackgroundA() const { return m_backgroundA; }
    bb::ImageView* getBackgroundB() const { return m_backgroundB; }
    bb::Text* getScoreLabel() const { return m_scoreLabel; }
    int getScore() const { return m_score; }
    float getFireCooldown() const { return m_fireCooldown; }
    bool isHolding() const { return m_holding; }
    int getHeldWeapon() const { return m_heldWeapon; }
    bool isPlaying() const { return m_state == State::Playing; }
    float walkDuration() const;           // the base walk time at the current score
    float spawnChance() const;            // per frame, with the enemies alive now

protected:
    BattleScene();
    ~BattleScene() override;

private:
    // Entering: weapons fly in; Playing: from gameStart; Paused: the pause or count-down
    // overlay is up; Over: the game-over overlay is up.
    enum class State { Entering, Playing, Paused, Over };

    void addBackgrounds();
    void placeBackgrounds();              // still, covering the screen; a moving one scrolls again
    bb::Vec2 weaponPlace(int index, int count, const bb::Size& weapon) const;
    void refitWeapons();
    float coverScale(const bb::Size& picture) const;
    void holdStill();                     // no update, no shot, enemies and bullets stand
    void addScoreLabel();
    void startBackgroundScroll();
    void flyInWeapon(int index, int count);
    void startPlaying();
    void showHoldHint();
    void stopPlaying();
    void testHits();
    bool bulletReaches(const bb::Vec2& bullet, const bb::Vec2& enemy) const;
    bb::Vec2 laneStart(const bb::Vec2& weapon) const;   // where the lane meets the enemies' edge
    void showScore();
    float scoreOverCap() const;

    bb::Size m_visibleSize;
    bb::ImageView* m_backgroundA = nullptr;   // children
    bb::ImageView* m_backgroundB = nullptr;
    int m_orientation = 0;
    float m_maxEnemyWalkDuration = 8.0f;
    float m_minEnemyWalkDuration = 1.0f;
    int m_enemyKilledCap = 100;
    bb::RefVector<WeaponConfig> m_weaponConfigs;
    bb::RefVector<EnemyConfig> m_enemyConfigs;
    bool m_backgroundMoving = false;
    bool m_holdLearnt = false;   // the hint's move has been made (read at every start)
    bb::RefVector<WeaponSprite> m_weapons;
    bool m_holding = false;
    int m_heldWeapon = -1;
    float m_fireCooldown = -1.0f;
    bb::Text* m_scoreLabel = nullptr;         // child
    int m_score = 0;
    State m_state = State::Entering;
    MiniGameShell m_shell;
};
