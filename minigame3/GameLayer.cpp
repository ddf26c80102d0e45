#include "minigame3/GameLayer.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/core/Create.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/runtime/Director.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/Animation.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "framework/KAVOManager.h"
#include "framework/SoundFiles.h"
#include "minigame3/BulletSprite.h"
#include "minigame3/EnemyLayer.h"
#include "minigame3/PlaneGameInfo.h"
#include "minigame3/PlaneLayer.h"
#include "overlays/FirstPlayHint.h"
#include "overlays/GameInfo.h"

namespace PG {

bool GameLayer::s_direction_landscape = true;
int GameLayer::s_nextBackgroundIndex = -1;

namespace {
const char* const kUpdateKey = "gameUpdate";

std::string backgroundFile(int index) { return "img_bg_" + std::to_string(index) + ".jpg"; }
}

bb::Scene* GameLayer::createScene() { return bb::Scene::createWith(GameLayer::create()); }

GameLayer* GameLayer::create() { return bb::initAndAutorelease(new GameLayer()); }

GameLayer::GameLayer() : m_shell(this, this, {[this] { mPause(); }, [this] { mResume(); }, [this] { restartGame(); }}) {}

bool GameLayer::init() {
    if (!bb::Layer::init()) return false;
    if (!hasARoundToPlay()) return false;
    s_direction_landscape = PlaneGameInfo::getInstance()->getGameDirection() == 1;
    addBackground();
    m_shell.addPauseButton(MiniGameShell::PauseCorner::kQuarterBeyondSize);
    return true;
}

// Without the plane nothing is fired and nothing can hit it; without a flyer there is
// nothing to shoot or dodge: either way the round could never end. No game then (one log
// line), and the screen that asked for it stays.
bool GameLayer::hasARoundToPlay() {
    PlaneGameInfo* info = PlaneGameInfo::getInstance();
    const bool plane = bb::Sprite::create(info->getPlayerImage()) != nullptr;
    PlaneLayer::loadSheets();
    bool flyer = false;
    for (int kind = kEnemySmall; kind <= kEnemyLarge && !flyer; ++kind) {
        const std::string frame = info->getEnemyImage(kind);
        flyer = !frame.empty() && bb::SpriteFrameCache::getInstance()->hasSpriteFrame(frame);
    }
    if (plane && flyer) return true;
    const char* missing = !plane && !flyer ? "no plane and no flyer picture" : !plane ? "no plane picture" : "no flyer picture";
    bb::log("plane game: %s; nothing to play, no game", missing);
    return false;
}

void GameLayer::addBackground() {
    const int count = PlaneGameInfo::getInstance()->getBgCount();
    if (count <= 0) {
        // No pictures to choose from (and nothing to draw a number from): the plain layer.
        bb::log("plane game: bg_count %d, no background", count);
        return;
    }
    m_backgroundIndex = s_nextBackgroundIndex >= 0 && s_nextBackgroundIndex < count ? s_nextBackgroundIndex
                                                                                     : bb::randomInt(0, count - 1);
    s_nextBackgroundIndex = -1;
    m_background = bb::ImageView::create(backgroundFile(m_backgroundIndex));
    if (!m_background) return;
    addChild(m_background);
    fitBackground(bb::Director::getInstance()->getVisibleSize());
}

void GameLayer::fitBackground(const bb::Size& visible) {
    // The picture's own size against the design size: tall pictures for the upward game
    // cover a portrait screen by their height and a landscape one by their width.
    // Wider phones than that (20:9 is 1707 units wide) grow the picture until it covers them.
    const bb::Size own = m_background->getContentSize();
    if (own.width <= 0 || own.height <= 0) return;   // an empty picture has nothing to scale
    const float designScale = visible.width / visible.height <= 1.0f ? own.height / 1024.0f : own.width / 768.0f;
    m_background->setScale(std::max({designScale, visible.width / own.width, visible.height / own.height}));
    m_background->pinToVisibleArea(bb::Vec2(0.5f, 0.5f));
}

void GameLayer::callback(int tag, int action) { m_shell.answer(tag, action); }

void GameLayer::onEnterTransitionDidFinish() {
    bb::Layer::onEnterTransitionDidFinish();
    MiniGameOverlays::prefetchPictures();
    m_planeLayer = PlaneLayer::create();
    addChild(m_planeLayer);
    m_bulletLayer = BulletSprite::create();
    addChild(m_bulletLayer);
    m_enemyLayer = EnemyLayer::create();
    addChild(m_enemyLayer);
    schedule([this](float dt) { gameUpdate(dt); }, 0, kUpdateKey);
    showSlideHint();
}

// Until a child has once slid the plane, a hand presses on it and slides it aside: the first
// flyers come within seconds.
void GameLayer::showSlideHint() {
    if (bb::Node* plane = m_planeLayer->getChildByTag(PlaneLayer::kPlaneTag))
        FirstPlayHint::showOn(this, plane->getPosition(), FirstPlayHint::Move::Slide, FirstPlayHint::kSlidePlaneKey);
}

// A new screen size: the sky covers it, the plane and the flyers keep their share of the way
// across it (their layers), and a game in play pauses, the plane having moved under the finger.
void GameLayer::onVisibleSizeChanged(const bb::Size& visible) {
    bb::Layer::onVisibleSizeChanged(visible);
    if (m_background) fitBackground(visible);
    if (!m_planeLayer) return;   // not entered yet: it is built at the new size
    if (FirstPlayHint::withdraw(this, FirstPlayHint::kSlidePlaneKey)) showSlideHint();
    m_shell.pause();
}

bb::Vec2 GameLayer::sameShare(const bb::Vec2& point, const bb::Size& from, const bb::Size& to) {
    if (from.width <= 0 || from.height <= 0) return point;
    return bb::Vec2(point.x * to.width / from.width, point.y * to.height / from.height);
}

void GameLayer::gameUpdate(float) {
    // Nothing moves during the loop, so each enemy's world box is worked out once a frame
    // instead of once per bullet.
    measureEnemies();
    // At most one bullet hit a frame, and a frame with a hit skips the plane test.
    const bb::RefVector<bb::Sprite>& bullets = m_bulletLayer->getBullets();
    for (size_t i = 0; i < bullets.size(); ++i) {
        if (bulletHitsEnemy(bullets.at(i))) return;
    }
    if (planeHitsEnemy()) planeExploded();
}

void GameLayer::measureEnemies() {
    const bb::RefVector<EnemySprite>& enemies = m_enemyLayer->getEnemies();
    m_enemyBoxes.clear();   // keeps its capacity: no allocation once the waves are at their thickest
    for (size_t i = 0; i < enemies.size(); ++i) m_enemyBoxes.push_back(enemies.at(i)->getBoundingBox());
}

bool GameLayer::bulletCollisionEnemy(bb::Sprite* bullet) {
    measureEnemies();
    return bulletHitsEnemy(bullet);
}

bool GameLayer::enemyCollisionPlane() {
    measureEnemies();
    return planeHitsEnemy();
}

bool GameLayer::bulletHitsEnemy(bb::Sprite* bullet) {
    const bb::Rect bulletBox = bullet->getBoundingBox();
    const bb::RefVector<EnemySprite>& enemies = m_enemyLayer->getEnemies();
    for (size_t i = 0; i < m_enemyBoxes.size(); ++i) {
        if (!bulletBox.intersectsRect(m_enemyBoxes[i])) continue;
        EnemySprite* enemy = enemies.at(i);
        if (enemy->getLife() == 1) {
            enemy->loseLife();
            m_enemyLayer->blowupEnemy(enemy);
        } else {
            enemy->loseLife();
        }
        m_bulletLayer->removeBullet(bullet);
        m_enemyBoxes.clear();   // the list may have changed
        return true;
    }
    return false;
}

bool GameLayer::planeHitsEnemy() {
    bb::Node* plane = m_planeLayer->getChildByTag(PlaneLayer::kPlaneTag);
    if (!plane) return false;
    const bb::Rect planeBox = plane->getBoundingBox();
    const bb::RefVector<EnemySprite>& enemies = m_enemyLayer->getEnemies();
    for (size_t i = 0; i < m_enemyBoxes.size(); ++i) {
        if (enemies.at(i)->getLife() > 0 && planeBox.intersectsRect(m_enemyBoxes[i])) return true;
    }
    return false;
}

void GameLayer::planeExploded() {
    // From here on bullets pass through enemies; the rest of the game goes on meanwhile.
    unschedule(kUpdateKey);
    bb::Node* plane = m_planeLayer->getChildByTag(PlaneLayer::kPlaneTag);
    KAVOManager::getInstance()->playEffect(sound::kPlaneExploded);
    const std::string name = EnemyLayer::effectAnimationName(PlaneGameInfo::getInstance()->getUseEffectIndex());
    bb::Animation* animation = bb::AnimationCache::getInstance()->getAnimation(name);
    bb::CallFunc* over = bb::CallFunc::create([this] { showGameOver(); });
    if (bb::Animate* explosion = animation ? bb::Animate::create(animation) : nullptr) {
        plane->runAction(bb::Sequence::create(explosion, over));
    } else {
        bb::log("plane game: no explosion \"%s\" for the plane", name.c_str());
        plane->runAction(over);
    }
}

void GameLayer::showGameOver() {
    mPause();
    const int count = PlaneGameInfo::getInstance()->getBgCount();
    if (count > 0) {
        s_nextBackgroundIndex = bb::randomInt(0, count - 1);
        bb::TextureCache::getInstance()->prefetch(backgroundFile(s_nextBackgroundIndex));
    }
    m_planeLayer->removeChildByTag(PlaneLayer::kPlaneTag, true);
    MiniGameOverlays::showGameOver(this, this, EnemyLayer::m_score, GameInfo::getInstance()->getMini3GCName());
}

void GameLayer::mPause() { operateAllSchedulerAndActions(this, kOperatePause); }

void GameLayer::mResume() { operateAllSchedulerAndActions(this, kOperateResume); }

// The whole running tree at once (the engine walks a copy of each child list).
void GameLayer::operateAllSchedulerAndActions(bb::Node* node, OperateFlag flag) { MiniGameShell::operate(node, flag); }

void GameLayer::restartGame() { bb::Director::getInstance()->replaceScene(createScene()); }

}  // namespace PG
