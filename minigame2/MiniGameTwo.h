#pragma once

#include <string>

#include "engine/core/Rect.h"
#include "engine/core/RefVector.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"
#include "engine/scene/Layer.h"
#include "framework/KAVODelegator.h"
#include "overlays/MiniGameShell.h"

namespace bb {
class Event;
class Ref;
class Scene;
class Sprite;
class Text;
class Timeline;
class Touch;
}  // namespace bb

namespace MiniGame2 {

using ::OperateFlag;

// The 60-second shooting gallery. Six targets stand at fixed places on the background; a few
// are shown at a time, more as time runs out. A tap on a shown target scores 1 to 100 by how
// close to its centre it lands, breaks it and shows new ones; the blaster holds ten darts and
// is refilled by tapping the reload button. The whole game is this one layer; the pause,
// count-down and game-over overlays report to it through callback.
class MiniGameTwo : public bb::Layer, public KAVODelegator {
public:
    static constexpr int kGameSeconds = 60;
    static constexpr int kMagazine = 10;             // darts in a full blaster
    static constexpr float kBackgroundWidth = 1335;  // the size the gallery art is made for
    static constexpr float kBackgroundHeight = 890;
    static const char* const kLayoutFile;
    static const char* const kSheetFile;

    // Null when the layout cannot be loaded or lacks "background", a target or the reload
    // button: without them there is no game to play.
    static bb::Scene* createScene();
    static MiniGameTwo* create();
    ~MiniGameTwo() override;

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onVisibleSizeChanged(const bb::Size& visible) override;
    bool onTouchBegan(bb::Touch* touch, bb::Event* event) override;   // claims every touch
    void callback(int tag, int action) override;

    void startCounting();
    void startGame();
    void initTargets();
    void createTargets(int excludedIndex);   // 1..6, or 0 for none
    void createTarget(int index);            // 1..6
    void setTarget(bb::Sprite* target);
    void setAllTargetHide();
    bool isSpriteTouched(bb::Touch* touch, bb::Sprite* sprite) const;
    void selectSpriteForTouch(bb::Touch* touch);
    void targetBreakAnim(bb::Sprite* target);
    static int getRandom(int low, int high);   // low + lrand48() % (high - low + 1)
    void reloadBullet(bb::Ref* sender);
    void updateTime(float dt);
    void gameOver();
    void restartGame();
    void mPause();
    void mResume();
    static void operateAllSchedulerAndActions(bb::Node* node, OperateFlag flag);

    // The rectangle a tap must land in to hit `sprite`: as large as its bounding box in its
    // parent's units, starting at its lower-left corner on screen (world units).
    static bb::Rect hitRectOf(const bb::Sprite* sprite);
    // 1..100: (1 - distance to the centre / half the diagonal) x 100, truncated, at least 1.
    static int pointsFor(const bb::Rect& hitRect, const bb::Vec2& at);
    // The most targets one draw may show with `secondsLeft` on the clock.
    static int mostTargetsFor(int secondsLeft);

    // What the game is at (tests, the runner's checks).
    int getTotal() const { return m_total; }
    int getBullets() const { return m_bullets; }
    int getTimeLeft() const { return m_timeLeft; }
    bool isGameOver() const { return m_gameOver; }
    const bb::RefVector<bb::Sprite>& getActiveTargets() const { return m_activeTargets; }
    const bb::RefVector<bb::Sprite>& getAllTargets() const { return m_allTargets; }
    bb::Node* getBackground() const { return m_background; }

private:
    MiniGameTwo();
    bool loadLayout();
    void placePanels();
    void fitBackground();
    void refill();
    void showReloadHint();
    void showReloadHand();
    void recoil();
    void showPoints(int points, const bb::Vec2& at);
    void playHitSound();
    void playMissSound();
    void setBulletText();

    bb::RefVector<bb::Sprite> m_activeTargets;   // shown, in the order they were shown
    bb::RefVector<bb::Sprite> m_allTargets;      // "target_1".."target_6"
    int m_timeLeft = kGameSeconds;               // seconds
    bb::Node* m_root = nullptr;                  // of the layout, a child of this layer
    bb::Node* m_background = nullptr;            // the targets' parent
    bb::Timeline* m_moveTimeline = nullptr;      // retained from init until the destructor
    bb::Size m_visibleSize;
    bb::Vec2 m_visibleOrigin;
    bool m_gameOver = false;
    bool m_reloadLearnt = false;   // reload has been tapped once (the hint's move)
    int m_total = 0;
    int m_bullets = kMagazine;
    bb::Text* m_timerText = nullptr;             // null when the layout has none
    bb::Text* m_bulletText = nullptr;
    bb::Sprite* m_hand = nullptr;
    bb::Sprite* m_reload = nullptr;
    MiniGameShell m_shell;
};

}  // namespace MiniGame2
