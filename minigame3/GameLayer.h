#pragma once

#include <vector>

#include "engine/core/Rect.h"
#include "engine/scene/Layer.h"
#include "framework/KAVODelegator.h"
#include "overlays/MiniGameShell.h"

namespace bb {
class ImageView;
class Scene;
class Sprite;
}  // namespace bb

namespace PG {

class BulletSprite;
class EnemyLayer;
class PlaneLayer;

using ::OperateFlag;

// Mini-game 3, the endless plane shooter: a random background and the pause button; once
// the scene is on screen the plane, its bullets and the enemy waves, and a per-frame loop
// that tests bullets against enemies and enemies against the plane. The first enemy that
// touches the plane ends the game: it explodes, then the game-over dialog shows the score.
class GameLayer : public bb::Layer, public KAVODelegator {
public:
    // True for the upward layout ("game_direction_landscape" 1), false for sideways. Set by
    // every new game layer; the plane, bullet and enemy layers read it.
    static bool s_direction_landscape;
    static bb::Scene* createScene();
    static GameLayer* create();
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onVisibleSizeChanged(const bb::Size& visible) override;
    // The point at the same share of the screen's width and height after a change of size.
    static bb::Vec2 sameShare(const bb::Vec2& point, const bb::Size& from, const bb::Size& to);
    // The overlays' reports: pause, the count-down, resume and restart (MiniGameOverlays).
    void callback(int tag, int action) override;

    void gameUpdate(float dt);
    bool bulletCollisionEnemy(bb::Sprite* bullet);
    bool enemyCollisionPlane();

    void mPause();
    void mResume();
    void operateAllSchedulerAndActions(bb::Node* node, OperateFlag flag);
    void restartGame();

    PlaneLayer* getPlaneLayer() const { return m_planeLayer; }
    BulletSprite* getBulletLayer() const { return m_bulletLayer; }
    EnemyLayer* getEnemyLayer() const { return m_enemyLayer; }
    int getBackgroundIndex() const { return m_backgroundIndex; }   // -1: none shown

protected:
    GameLayer();

private:
    static bool hasARoundToPlay();
    void addBackground();
    void fitBackground(const bb::Size& visible);
    void showSlideHint();
    void measureEnemies();               // fills m_enemyBoxes, in spawn order
    bool bulletHitsEnemy(bb::Sprite* bullet);
    bool planeHitsEnemy();
    void planeExploded();
    void showGameOver();

    PlaneLayer* m_planeLayer = nullptr;     // children from the end of the entering transition
    BulletSprite* m_bulletLayer = nullptr;
    EnemyLayer* m_enemyLayer = nullptr;
    int m_backgroundIndex = -1;
    // The next round's background, drawn when this round ends (the draw a restart would make,
    // made earlier), so its picture is decoded while the game-over dialog is up. -1: none yet.
    static int s_nextBackgroundIndex;
    bb::ImageView* m_background = nullptr;  // child; null without a picture
    std::vector<bb::Rect> m_enemyBoxes;     // this frame's enemy boxes, as EnemySprite::getBoundingBox
    MiniGameShell m_shell;
};

}  // namespace PG
