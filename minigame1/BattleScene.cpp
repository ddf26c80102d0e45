#include "minigame1/BattleScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Create.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Rect.h"
#include "engine/core/ValueMapReads.h"
#include "engine/core/WallClock.h"
#include "engine/input/Touch.h"
#include "engine/runtime/Director.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "framework/KAVOManager.h"
#include "framework/SoundFiles.h"
#include "minigame1/BulletSprite.h"
#include "minigame1/EnemyConfig.h"
#include "minigame1/EnemySprite.h"
#include "minigame1/WeaponConfig.h"
#include "minigame1/WeaponSprite.h"
#include "overlays/FirstPlayHint.h"
#include "overlays/GameInfo.h"

namespace {

constexpr const char* kFireSchedule = "battle_fire";
// Each sheet names its texture ("minigame1.png", "minigame1_role.png") inside.
constexpr const char* kSheets[] = {"minigame1.plist", "minigame1_role.plist"};
constexpr float kSpawnBase = 0.01f;     // the spawn chance per frame is this times 2^x
constexpr float kWeaponStartOffset = 100.0f;   // weapons set off this far beyond the screen edge
constexpr float kWeaponEdgeGap = 5.0f;         // and stop this far from it
constexpr float kBackgroundOverlap = 2.0f;     // the two background copies overlap by this much
constexpr bb::NumberRange kWalkSeconds{0.5, 600.0};   // a monster's walk down its lane, in seconds
// Far more than a battle shows (three weapons, three monster kinds): a longer list in the file
// is cut with one line, as each entry costs its flip-books and sounds.
constexpr size_t kMaxWeapons = 16;
constexpr size_t kMaxEnemyKinds = 64;

// The first `most` elements of the list under `key`.
bb::ValueVector firstEntries(const bb::ValueMap& file, const char* key, size_t most) {
    const bb::ValueVector& all = bb::readArray(file, key);
    if (all.size() <= most) return all;
    bb::log("battle: %s lists %zu \"%s\" entries; the first %zu are used", BattleScene::kBattleFile, all.size(), key, most);
    return bb::ValueVector(all.begin(), all.begin() + static_cast<long>(most));
}

}  // namespace

bb::Scene* BattleScene::createScene() { return bb::Scene::createWith(BattleScene::create()); }

BattleScene* BattleScene::create() { return bb::initAndAutorelease(new BattleScene()); }

// A restart keeps the weapons, the background and the scene: only the game starts again.
BattleScene::BattleScene()
    : m_shell(this, this, {[this] { holdStill(); }, [this] { gameResume(); }, [this] { gameStart(); }}) {
    m_shell.setPausable(false);   // until the last weapon is in place
}

BattleScene::~BattleScene() = default;

bool BattleScene::init() {
    if (!bb::Layer::init() || !initConfig()) return false;
    m_visibleSize = bb::Director::getInstance()->getVisibleSize();
    addBackgrounds();
    m_shell.addPauseButton(MiniGameShell::PauseCorner::kFixedInset);
    addScoreLabel();
    bb::Layer::listenToTouches(true);
    return true;
}

bool BattleScene::initConfig() {
    const bb::ValueMap file = bb::FileUtils::getInstance()->getValueMapFromFile(kBattleFile);
    // Loaded whether or not the file could be read, before any entry names a frame.
    for (const char* sheet : kSheets) bb::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    m_backgroundMoving = bb::readBool(file, "background_moving", m_backgroundMoving);

    if (!bb::hasValue(file, "character") || !bb::hasValue(file, "enemy")) {
        bb::log("battle: %s has no \"%s\"; no battle", kBattleFile, bb::hasValue(file, "character") ? "enemy" : "character");
        return false;
    }
    // An element that is not a dictionary reads as an empty one: a weapon or enemy of defaults.
    WeaponConfig::preloadDefaultSound();
    for (const bb::Value& entry : firstEntries(file, "character", kMaxWeapons)) {
        WeaponConfig* config = WeaponConfig::createWeaponConfig(entry.asValueMap());
        m_weaponConfigs.pushBack(config);
        config->release();   // the list keeps it
    }
    EnemyConfig::preloadDefaultSound();
    for (const bb::Value& entry : firstEntries(file, "enemy", kMaxEnemyKinds)) {
        EnemyConfig* config = EnemyConfig::createEnemyConfig(entry.asValueMap());
        m_enemyConfigs.pushBack(config);
        config->release();
    }

    // Every number under the one rule (engine/core/ValueMapReads.h): outside its range it
    // reads as the default, with one line. Walks shorter than half a second would end a game
    // before a child can touch anything; the cap divides the difficulty curve.
    m_orientation = bb::readIntWithin(file, "orientation", {0, 1}, 0, kBattleFile);
    m_enemyKilledCap = bb::readIntWithin(file, "enemy_killed_cap", {1, 1000000}, 100, kBattleFile);
    m_maxEnemyWalkDuration =
            bb::readFloatWithin(file, "max_enemy_walk_duration", kWalkSeconds, m_maxEnemyWalkDuration, kBattleFile);
    m_minEnemyWalkDuration =
            bb::readFloatWithin(file, "min_enemy_walk_duration", kWalkSeconds, m_minEnemyWalkDuration, kBattleFile);
    // Without a weapon nothing flies in, so the game would never start (and the pause button,
    // the one way home, would wait for it); without an enemy kind it could never end. Either
    // way there is no battle to play: no scene, and the screen that asked for it stays.
    if (m_weaponConfigs.empty() || m_enemyConfigs.empty()) {
        bb::log("battle: %zu weapons and %zu enemy kinds; nothing can attack, no battle", m_weaponConfigs.size(),
                m_enemyConfigs.size());
        return false;
    }
    return true;
}

void BattleScene::addBackgrounds() {
    // Without its picture a copy is an empty widget (nothing shows, nothing scrolls).
    auto makeCopy = [] {
        bb::ImageView* copy = bb::ImageView::create(kBackground);
        return copy ? copy : bb::ImageView::create();
    };
    m_backgroundA = makeCopy();
    addChild(m_backgroundA);
    m_backgroundB = makeCopy();
    // Placed only when the background moves; a still one would show it as a stray quarter.
    m_backgroundB->setVisible(m_backgroundMoving);
    addChild(m_backgroundB);
    placeBackgrounds();
}

void BattleScene::placeBackgrounds() {
    const float scale = coverScale(m_backgroundA->getContentSize());
    for (bb::ImageView* copy : {m_backgroundA, m_backgroundB}) {
        copy->stopAllActions();
        copy->setScale(scale);
    }
    m_backgroundA->setAnchorPoint(bb::Vec2(0.5f, 0.0f));
    m_backgroundA->setPosition(bb::Vec2(m_visibleSize.width / 2, 0));
    // Before the scene has entered, its entrance starts the scroll.
    if (m_backgroundMoving && isRunning()) startBackgroundScroll();
}

// The meadow at its own size where it covers the screen (4:3 and 16:9), else grown until it
// does: a 20:9 phone is 1707 units wide, the picture 1400. Both copies take the same scale, so
// the scroll still joins them edge to edge.
float BattleScene::coverScale(const bb::Size& picture) const {
    if (picture.width <= 0 || picture.height <= 0) return 1.0f;
    return std::max({1.0f, m_visibleSize.width / picture.width, m_visibleSize.height / picture.height});
}

void BattleScene::addScoreLabel() {
    m_scoreLabel = bb::Text::create("", "Coalition.ttf", 64);
    m_scoreLabel->setName("battle_score");
    m_scoreLabel->enableOutline(bb::Color4B(0x2B, 0x22, 0x40, 255), 6);
    m_scoreLabel->pinToVisibleArea(bb::Vec2(0.5f, 7.0f / 8.0f));
    addChild(m_scoreLabel, kScoreZ);
}

// ---------- entering ----------

void BattleScene::onEnterTransitionDidFinish() {
    bb::Layer::onEnterTransitionDidFinish();
    if (m_backgroundMoving) startBackgroundScroll();
    const int count = static_cast<int>(m_weaponConfigs.size());
    for (int i = 0; i < count; ++i) flyInWeapon(i, count);
}

void BattleScene::startBackgroundScroll() {
    const bb::Size size = m_backgroundA->getBoundingBox().size;
    if (size.width <= 0 || size.height <= 0) return;   // no picture: nothing to scroll
    const float W = m_visibleSize.width;
    const float H = m_visibleSize.height;
    float ratio;
    bb::Vec2 target;
    if (isVertical()) {
        m_backgroundA->setAnchorPoint(bb::Vec2(0.5f, 0.0f));
        m_backgroundA->setPosition(bb::Vec2(W / 2, 0));
        m_backgroundB->setAnchorPoint(bb::Vec2(0.5f, 0.0f));
        m_backgroundB->setPosition(bb::Vec2(W / 2, size.height));
        ratio = size.height / H;
        target = bb::Vec2(W / 2, -size.height);
    } else {
        m_backgroundA->setAnchorPoint(bb::Vec2(0.0f, 0.0f));
        m_backgroundA->setPosition(bb::Vec2(0, 0));
        m_backgroundB->setAnchorPoint(bb::Vec2(0.0f, 0.0f));
        m_backgroundB->setPosition(bb::Vec2(-size.width, 0));
        ratio = size.width / W;
        target = bb::Vec2(size.width, 0);
    }
    // A has one picture's length to go, B two: both at one screen per kScrollSeconds.
    bb::ImageView* a = m_backgroundA;
    bb::ImageView* b = m_backgroundB;
    a->runAction(bb::Sequence::create(bb::MoveTo::create(kScrollSeconds * ratio, target),
                                      bb::CallFunc::create([this, a] { onBackgroundOut(a); })));
    b->runAction(bb::Sequence::create(bb::MoveTo::create(2 * kScrollSeconds * ratio, target),
                                      bb::CallFunc::create([this, b] { onBackgroundOut(b); })));
}

void BattleScene::onBackgroundOut(bb::Node* copy) {
    if (!copy) return;
    const bb::Size size = copy->getBoundingBox().size;
    float ratio;
    bb::Vec2 target;
    if (isVertical()) {
        copy->setPosition(bb::Vec2(m_visibleSize.width / 2, size.height - kBackgroundOverlap));
        ratio = size.height / m_visibleSize.height;
        target = bb::Vec2(m_visibleSize.width / 2, -size.height);
    } else {
        copy->setPosition(bb::Vec2(kBackgroundOverlap - size.width, 0));
        ratio = size.width / m_visibleSize.width;
        target = bb::Vec2(size.width, 0);
    }
    copy->runAction(bb::Sequence::create(bb::MoveTo::create(2 * kScrollSeconds * ratio, target),
                                         bb::CallFunc::create([this, copy] { onBackgroundOut(copy); })));
}

void BattleScene::flyInWeapon(int index, int count) {
    WeaponSprite* weapon = WeaponSprite::createWeaponWithConfig(m_weaponConfigs.at(static_cast<size_t>(index)));
    const bb::Size size = weapon->getBoundingBox().size;
    const float W = m_visibleSize.width;
    const float H = m_visibleSize.height;
    const float U = bb::random01();
    const bb::Vec2 start = isVertical() ? bb::Vec2(W * U, -kWeaponStartOffset) : bb::Vec2(W + kWeaponStartOffset, H * U);
    const bb::Vec2 end = weaponPlace(index, count, size);
    weapon->setName("weapon_" + std::to_string(index + 1));
    weapon->setPosition(start);
    std::vector<bb::FiniteTimeAction*> steps = {
        bb::DelayTime::create(kWeaponStagger * static_cast<float>(index)),
        bb::EaseSineIn::create(bb::MoveTo::create(kWeaponFlyIn, end)),
        bb::CallFunc::create([this] { onWeaponInPosition(); }),
    };
    if (index == count - 1) steps.push_back(bb::CallFunc::create([this] { onEnteringAnimationEnded(); }));
    weapon->runAction(bb::Sequence::create(steps));
    weapon->hold();
    addChild(weapon, 0);
    m_weapons.pushBack(weapon);
}

// Weapon `index` of `count`, evenly along the bottom edge (vertical) or the right one.
bb::Vec2 BattleScene::weaponPlace(int index, int count, const bb::Size& weapon) const {
    const float W = m_visibleSize.width;
    const float H = m_visibleSize.height;
    const float n = static_cast<float>(count);
    const float i = static_cast<float>(index);
    if (isVertical()) return bb::Vec2(W / (2 * n) + (W / n) * i, weapon.height / 2 + kWeaponEdgeGap);
    return bb::Vec2(W - weapon.width / 2 - kWeaponEdgeGap, H / (2 * n) + (H / n) * i);
}

void BattleScene::onWeaponInPosition() { KAVOManager::getInstance()->playEffect(sound::kPressed); }

void BattleScene::onEnteringAnimationEnded() { gameStart(); }

// ---------- the game's states ----------

void BattleScene::gameStart() {
    EnemySprite::clear();
    BulletSprite::clear();
    m_holding = false;
    m_heldWeapon = -1;
    m_fireCooldown = -1.0f;
    m_score = 0;
    m_scoreLabel->setString("0");
    bb::seedRandom(bb::currentTimeSeconds());
    m_state = State::Playing;
    m_shell.setPausable(true);
    // A restart keeps the scene, so each round asks ahead for what its own pause and game over
    // will show: the promotion after a game over changes from one call to the next.
    MiniGameOverlays::prefetchPictures();
    startPlaying();
    showHoldHint();
}

// Until a child has once held a weapon long enough for its second shot, a hand comes down on
// the middle weapon and holds it (a monster reaching an idle machine ends the game in seconds).
void BattleScene::showHoldHint() {
    m_holdLearnt = FirstPlayHint::isDone(FirstPlayHint::kHoldWeaponKey);
    if (m_holdLearnt || m_weapons.empty()) return;
    WeaponSprite* weapon = m_weapons.at(m_weapons.size() / 2);
    const bb::Vec2 top = weapon->getPosition() + bb::Vec2(0, weapon->getBoundingBox().size.height / 4);
    FirstPlayHint::showOn(this, top, FirstPlayHint::Move::Hold, FirstPlayHint::kHoldWeaponKey, 180.0f);
}

void BattleScene::startPlaying() {
    scheduleUpdate();
    schedule([this](float dt) { customUpdate(dt); }, kFireGrid, kFireSchedule);
}

void BattleScene::stopPlaying() {
    unscheduleUpdate();
    unschedule(kFireSchedule);
}

void BattleScene::gamePause() { m_shell.pause(); }

void BattleScene::holdStill() {
    stopPlaying();
    EnemySprite::enemyPause();
    BulletSprite::bulletPause();
    if (m_state == State::Playing) m_state = State::Paused;
}

void BattleScene::gameResume() {
    EnemySprite::enemyResume();
    BulletSprite::bulletResume();
    m_state = State::Playing;
    startPlaying();
}

void BattleScene::gameOver() {
    if (m_state != State::Playing) return;   // two monsters arriving in one frame end one game
    m_state = State::Over;
    holdStill();
    MiniGameOverlays::showGameOver(this, this, m_score, GameInfo::getInstance()->getMini1GCName());
}

// ---------- a new screen size ----------

void BattleScene::onVisibleSizeChanged(const bb::Size& visible) {
    bb::Layer::onVisibleSizeChanged(visible);   // the pause button and the score are pinned
    m_visibleSize = visible;
    placeBackgrounds();
    refitWeapons();
    if (FirstPlayHint::withdraw(this, FirstPlayHint::kHoldWeaponKey)) showHoldHint();
    if (m_state == State::Playing) gamePause();
}

void BattleScene::refitWeapons() {
    const int count = static_cast<int>(m_weapons.size());
    if (m_state == State::Entering) {
        // Still flying in, towards the old places: they set off again for the new ones.
        for (WeaponSprite* weapon : m_weapons) weapon->removeFromParent();
        m_weapons.clear();
        for (int i = 0; i < count; ++i) flyInWeapon(i, count);
        return;
    }
    BulletSprite::clear();   // a shot in flight keeps to a lane that is no longer there
    // Each monster's lane is told by its lane coordinate, which equals its weapon's exactly.
    std::vector<std::pair<EnemySprite*, int>> lanes;
    for (EnemySprite* enemy : EnemySprite::getEnemies()) {
        for (int i = 0; i < count; ++i) {
            const bb::Vec2 weapon = m_weapons.at(static_cast<size_t>(i))->getPosition();
            const bb::Vec2 at = enemy->getPosition();
            if (isVertical() ? at.x == weapon.x : at.y == weapon.y) lanes.emplace_back(enemy, i);
        }
    }
    for (int i = 0; i < count; ++i) {
        WeaponSprite* weapon = m_weapons.at(static_cast<size_t>(i));
        weapon->setPosition(weaponPlace(i, count, weapon->getBoundingBox().size));
    }
    for (const auto& [enemy, lane] : lanes) {
        const bb::Vec2 end = m_weapons.at(static_cast<size_t>(lane))->getPosition();
        enemy->changeLane(laneStart(end), end);
    }
}

void BattleScene::pause() {
    bb::Layer::pause();
    gamePause();
}

void BattleScene::onEnemyAction(int action) {
    if (action == kEnemyAttacks) gameOver();
}

void BattleScene::callback(int tag, int action) { m_shell.answer(tag, action); }

// ---------- every frame ----------

void BattleScene::update(float dt) {
    bb::Layer::update(dt);
    m_fireCooldown -= dt;
    testHits();
    showScore();
    if (isCreateEnemy()) createEnemy();
}

void BattleScene::customUpdate(float) {
    if (!m_holding || m_heldWeapon == -1 || m_fireCooldown > 0) return;
    // A shot of a held weapon after its first: the child has learnt to hold.
    if (weaponFire(m_heldWeapon) && !m_holdLearnt) {
        m_holdLearnt = true;
        FirstPlayHint::moveMade(this, FirstPlayHint::kHoldWeaponKey);
    }
}

bool BattleScene::bulletReaches(const bb::Vec2& bullet, const bb::Vec2& enemy) const {
    // At or beyond, not overlap: a bullet that passed its enemy between two frames still hits.
    if (isVertical()) return bullet.x == enemy.x && bullet.y >= enemy.y;
    return bullet.x <= enemy.x && bullet.y == enemy.y;
}

void BattleScene::testHits() {
    bb::RefVector<EnemySprite>& enemies = EnemySprite::getEnemies();
    bb::RefVector<BulletSprite>& bullets = BulletSprite::getBullets();
    size_t i = 0;
    while (i < enemies.size()) {
        EnemySprite* enemy = enemies.at(i);
        const bb::Vec2 at = enemy->getPosition();
        bool next = true;
        for (size_t j = 0; j < bullets.size(); ++j) {
            BulletSprite* bullet = bullets.at(j);
            if (!bulletReaches(bullet->getPosition(), at)) continue;
            enemy->retain();
            enemyHit(enemy);
            bulletHit(bullet);
            // A hit enemy has left the list, so the next one is now at index i.
            next = i < enemies.size() && enemies.at(i) == enemy;
            enemy->release();
            break;
        }
        if (next) ++i;
    }
}

void BattleScene::showScore() { m_scoreLabel->setString(std::to_string(m_score)); }

void BattleScene::enemyHit(EnemySprite* enemy) {
    enemy->hit();
    ++m_score;
}

void BattleScene::bulletHit(BulletSprite* bullet) { bullet->erase(); }

// ---------- touches and shots ----------

bool BattleScene::onTouchBegan(bb::Touch* touch, bb::Event*) {
    // Before the game begins the weapons are still flying in; a shot would stop one short.
    if (m_state == State::Entering || m_fireCooldown > 0) return false;
    for (size_t i = 0; i < m_weapons.size(); ++i) {
        if (!isSpriteTouched(touch, m_weapons.at(i))) continue;
        weaponFire(static_cast<int>(i));
        m_holding = true;
        m_heldWeapon = static_cast<int>(i);
        return true;
    }
    return false;
}

void BattleScene::onTouchEnded(bb::Touch*, bb::Event*) {
    m_holding = false;
    m_heldWeapon = -1;
}

// A touch the system takes away ends the hold too; otherwise the weapon would fire until some
// later touch ended.
void BattleScene::onTouchCancelled(bb::Touch* touch, bb::Event* event) { onTouchEnded(touch, event); }

bool BattleScene::isSpriteTouched(bb::Touch* touch, bb::Sprite* sprite) const {
    if (!touch || !sprite) return false;
    const bb::Size size = sprite->getBoundingBox().size;
    if (size.width <= 0 || size.height <= 0) return false;   // a weapon without a picture
    const bb::Rect area(sprite->convertToWorldSpace(bb::Vec2(0, 0)), size);
    return area.containsPoint(touch->getLocation());
}

BulletSprite* BattleScene::weaponFire(int index) {
    WeaponSprite* weapon = m_weapons.at(static_cast<size_t>(index));
    if (!weapon) return nullptr;
    BulletSprite* bullet = weapon->fire();
    if (!bullet) return nullptr;
    const bb::Vec2 from = weapon->getPosition();
    const bb::Vec2 to = isVertical() ? bb::Vec2(from.x, m_visibleSize.height) : bb::Vec2(0, from.y);
    bullet->fly(from, to, kBulletFlight);
    addChild(bullet, static_cast<int>(m_weapons.size()) - index);
    BulletSprite::getBullets().pushBack(bullet);
    m_fireCooldown = kFireCooldown;
    return bullet;
}

// ---------- enemies ----------

float BattleScene::scoreOverCap() const { return static_cast<float>(m_score) / static_cast<float>(m_enemyKilledCap); }

float BattleScene::spawnChance() const {
    const int alive = static_cast<int>(EnemySprite::getEnemies().size());
    if (alive == 0) return 1.0f;
    const float weapons = static_cast<float>(m_weapons.size());
    const float x = weapons * (scoreOverCap() + 1.0f) - static_cast<float>(alive) - 1.0f;
    return static_cast<float>(std::pow(2.0, static_cast<double>(x)) * static_cast<double>(kSpawnBase));
}

bool BattleScene::isCreateEnemy() {
    if (EnemySprite::getEnemies().empty()) return true;   // a new one at once when none is left
    const float U = bb::random01();
    return U < spawnChance();
}

float BattleScene::walkDuration() const {
    const float duration = (m_maxEnemyWalkDuration - m_minEnemyWalkDuration) * (1.0f - scoreOverCap());
    return m_minEnemyWalkDuration > duration ? m_minEnemyWalkDuration : duration;
}

bb::Vec2 BattleScene::laneStart(const bb::Vec2& weapon) const {
    return isVertical() ? bb::Vec2(weapon.x, m_visibleSize.height) : bb::Vec2(0, weapon.y);
}

void BattleScene::createEnemy() {
    if (m_enemyConfigs.empty() || m_weapons.empty()) return;   // nothing to send, or nowhere to go
    const int kind = rand(0, static_cast<int>(m_enemyConfigs.size()));
    const int lane = rand(0, static_cast<int>(m_weapons.size()));
    const bb::Vec2 end = m_weapons.at(static_cast<size_t>(lane))->getPosition();
    EnemySprite* enemy = EnemySprite::createEnemyWithConfig(m_enemyConfigs.at(static_cast<size_t>(kind)), this);
    if (!enemy) return;
    enemy->setName("battle_enemy");   // what the runner and its autoplay look for
    enemy->walk(laneStart(end), end, walkDuration());
    addChild(enemy, static_cast<int>(m_weapons.size()) - lane);
    EnemySprite::getEnemies().pushBack(enemy);
}

int BattleScene::rand(int low, int high) {
    if (high <= low) return low;   // an empty range has only its start
    const float U = bb::random01();
    return low + static_cast<int>(10000 * U) % (high - low);
}
