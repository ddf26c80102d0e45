/*
 * Runs a timed shooting gallery in which targets pop up, each shot spends a dart, and a hit scores
 * by its closeness to the target's centre. init() loads and checks the layout, onEnter() starts
 * the "move" timeline, and the round begins once the scene transition has finished. A repeating
 * callback then counts down to gameOver(), while touches refill the blaster, fire it or bring up
 * the reload hint. A target that is put up is visible, listed in m_activeTargets and tagged with
 * its number. The pause, resume and restart functions are handed to m_shell.
 */
#include "minigame2/MiniGameTwo.h"

#include <cstdio>
#include <cstdlib>

#include "engine/actions/Actions.h"
#include "engine/core/Create.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/WallClock.h"
#include "engine/input/Touch.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/runtime/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"
#include "framework/KAVOManager.h"
#include "framework/SoundFiles.h"
#include "overlays/GameInfo.h"
#include "overlays/FirstPlayHint.h"

namespace MiniGame2 {

const char* const MiniGameTwo::kLayoutFile = "minigame2.csb";
const char* const MiniGameTwo::kSheetFile = "minigame2.plist";

namespace {

const char* const kTimerKey = "updateTime";
const char* const kReloadSound = sound::kReload;
const char* const kEmptySound = sound::kEmptyGun;
const char* const kBullseyeSound = sound::kBullseye;
const char* const kHitSounds[] = {sound::kHit1, sound::kHit2, sound::kHit3, sound::kHit4};
const char* const kMissSounds[] = {sound::kMiss1, sound::kMiss2};
const char* const kReloadHintFrame = "minigame2/_reload_bullet.png";
const char* const kBreakFrame = "minigame2/mg2_target_break.png";
const char* const kFont = "Coalition.ttf";
constexpr int kTargetCount = 6;
constexpr int kBullseyeAbove = 84;      // points; a hit worth more also plays the chime
constexpr float kRecoilTime = 0.1f;     // seconds each way
constexpr float kRecoilDistance = 30;   // design units, down and to the right
constexpr float kPointsFontSize = 28;
constexpr float kPointsRise = 20;       // design units over kPointsTime
constexpr float kPointsTime = 0.5f;
constexpr float kBreakFadeTime = 0.5f;
constexpr float kHintBlinkTime = 0.5f;
constexpr int kHintBlinks = 3;

// Layout names count from 1, so target_1 is element 0 of m_allTargets.
std::string targetName(int index) { return "target_" + std::to_string(index); }

void play(const char* sound) { KAVOManager::getInstance()->playEffect(sound); }

}  // namespace

bb::Scene* MiniGameTwo::createScene() { return bb::Scene::createWith(MiniGameTwo::create()); }

MiniGameTwo* MiniGameTwo::create() { return bb::initAndAutorelease(new MiniGameTwo()); }

MiniGameTwo::MiniGameTwo() : m_shell(this, this, {[this] { mPause(); }, [this] { mResume(); }, [this] { restartGame(); }}) {
    // The sheet is loaded before init() builds the layout, and the burst and reload hint later
    // take their frames from the cache by name.
    bb::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheetFile);
    m_timeLeft = kGameSeconds;
}

MiniGameTwo::~MiniGameTwo() = default;

bool MiniGameTwo::init() {
    if (!bb::Layer::init()) return false;
    bb::Director* director = bb::Director::getInstance();
    // Read before loadLayout(), because fitBackground() divides this size by the design size.
    m_visibleSize = director->getVisibleSize();
    m_visibleOrigin = director->getVisibleOrigin();
    bb::seedRandom(bb::currentTimeSeconds());

    // placePanels() uses m_root without a test, so a failed load must end here.
    if (!loadLayout()) return false;
    placePanels();
    m_shell.addPauseButton(MiniGameShell::PauseCorner::kQuarterBeyondSize);
    return true;
}

bool MiniGameTwo::loadLayout() {
    m_root = bb::LayoutLoader::createNode(kLayoutFile);
    if (!m_root) return false;   // the loader has said why
    addChild(m_root);

    m_background = m_root->getChildByName("background");
    if (!m_background) {
        bb::log("gallery: %s has no background", kLayoutFile);
        return false;
    }
    // All six targets are checked now because initTargets() later lists them without a test. The
    // background and the reload sprite are required too; the bullet text, timer and blaster may be
    // missing, and the code using them tests for null.
    for (int index = 1; index <= kTargetCount; ++index) {
        if (!m_background->getChildByName<bb::Sprite*>(targetName(index))) {
            bb::log("gallery: %s has no sprite background/%s", kLayoutFile, targetName(index).c_str());
            return false;
        }
    }
    fitBackground();

    bb::Node* reloadPanel = m_root->getChildByName("panel_reload");
    m_reload = reloadPanel ? reloadPanel->getChildByName<bb::Sprite*>("sprite_reload") : nullptr;
    if (!m_reload) {
        bb::log("gallery: %s has no sprite panel_reload/sprite_reload", kLayoutFile);
        return false;   // an empty blaster could never be refilled
    }
    m_bulletText = reloadPanel->getChildByName<bb::Text*>("text_bullet");
    return true;
}

// The sky and its targets stretch over the whole screen, whatever its shape.
void MiniGameTwo::fitBackground() {
    // Width and height scale separately: a screen 1.5 times kBackgroundWidth wide gets an x scale
    // of 1.5 whatever its height, so the picture may be distorted but leaves no border.
    m_background->setScale(m_visibleSize.width / kBackgroundWidth, m_visibleSize.height / kBackgroundHeight);
    m_background->pinToVisibleArea(bb::Vec2(0.5f, 0.5f));
}

// Panels and the blaster keep their design size, pinned to their edges; only the background
// stretches.
void MiniGameTwo::placePanels() {
    if (bb::Node* timerPanel = m_root->getChildByName("panel_timer")) {
        timerPanel->pinToVisibleArea(bb::Vec2(0.5f, 1.0f));
        m_timerText = timerPanel->getChildByName<bb::Text*>("text_timer");
    }
    if (bb::Node* reloadPanel = m_root->getChildByName("panel_reload")) {
        reloadPanel->pinToVisibleArea(bb::Vec2(1.0f, 0.0f));
    }
    m_hand = m_root->getChildByName<bb::Sprite*>("sprite_hand");
    if (m_hand) {
        m_hand->pinToVisibleArea(bb::Vec2(2.0f / 3.0f, 0.0f));
    } else {
        bb::log("gallery: %s has no sprite_hand; shots come without recoil", kLayoutFile);
    }
}

// A new screen size: the sky stretches over it, the panels keep to their edges, the reload hand
// follows its button, and a round in play pauses.
void MiniGameTwo::onVisibleSizeChanged(const bb::Size& visible) {
    // The recoil moves the blaster by steps: cut short, or it would carry its offset along.
    if (m_hand) m_hand->stopAllActions();
    bb::Layer::onVisibleSizeChanged(visible);
    m_visibleSize = visible;
    if (m_background) fitBackground();
    // The hand was placed from the button's old position, so it is taken down and shown again at
    // the new one, but only if withdraw() reports true.
    if (FirstPlayHint::withdraw(this, FirstPlayHint::kTapReloadKey)) showReloadHand();
    // After game over the tree is already paused and the result is showing, so no pause is asked
    // for.
    if (isRunning() && !m_gameOver) m_shell.pause();
}

void MiniGameTwo::callback(int tag, int action) { m_shell.answer(tag, action); }

void MiniGameTwo::onEnter() {
    bb::Layer::onEnter();
    // The layer may enter more than once; the timeline is made and started only the first time.
    // Without one, the round still runs, just without the "move" animation.
    if (m_moveTimeline) return;
    m_moveTimeline = bb::LayoutLoader::createTimeline(kLayoutFile);
    if (!m_moveTimeline) return;
    m_root->runAction(m_moveTimeline);
    m_moveTimeline->play("move", true);
}

void MiniGameTwo::onEnterTransitionDidFinish() {
    bb::Layer::onEnterTransitionDidFinish();
    MiniGameOverlays::prefetchPictures();
    // Touches and the clock wait for the end of the transition, so no time or darts are lost while
    // the scene is still coming in.
    listenToTouches(true);
    startCounting();
}

// --- the round -------------------------------------------------------------------------

void MiniGameTwo::startCounting() {
    if (m_timerText) m_timerText->setString("1:00");
    startGame();
}

void MiniGameTwo::startGame() {
    m_gameOver = false;
    m_timeLeft = kGameSeconds;
    m_total = 0;
    m_bullets = kMagazine;
    // The list has to be filled first, since hiding and drawing both work on m_allTargets. It is
    // filled in number order, which createTarget() relies on for its index - 1.
    initTargets();
    setAllTargetHide();
    // Targets count from 1, so 0 excludes none of them.
    createTargets(0);
    schedule([this](float dt) { updateTime(dt); }, 1.0f, kTimerKey);
}

void MiniGameTwo::initTargets() {
    m_allTargets.clear();
    for (int index = 1; index <= kTargetCount; ++index) {
        setTarget(m_background->getChildByName<bb::Sprite*>(targetName(index)));
    }
}

void MiniGameTwo::setTarget(bb::Sprite* target) { m_allTargets.pushBack(target); }

void MiniGameTwo::setAllTargetHide() {
    for (bb::Sprite* target : m_allTargets) target->setVisible(false);
}

int MiniGameTwo::mostTargetsFor(int secondsLeft) {
    // Whole tens of seconds pick the limit, so the field gets busier towards the end: 45 s left
    // gives 4 and so 2 targets, 25 s gives 3, 19 s gives 4 and 9 s gives 5.
    switch (secondsLeft / 10) {
    case 0: return 5;
    case 1: return 4;
    case 2:
    case 3: return 3;
    default: return 2;
    }
}

// Both ends are included: for 1 to 6 the remainder is 0 to 5, giving 1 to 6. `high` must not be
// below `low`, or the divisor could be 0.
int MiniGameTwo::getRandom(int low, int high) { return low + static_cast<int>(lrand48() % (high - low + 1)); }

void MiniGameTwo::createTargets(int excludedIndex) {
    // At least one draw is made, and it lands on a target other than the excluded one. That target
    // is either up already or put up now, so the field is never left empty after a hit.
    int draws = getRandom(1, mostTargetsFor(m_timeLeft));
    while (draws > 0) {
        int index = getRandom(1, kTargetCount);
        // The loop still ends, as only one of the six numbers can be excluded.
        if (index == excludedIndex) continue;   // drawn again, not counted
        createTarget(index);
        --draws;
    }
}

// A draw of a target that is already up is spent without effect.
void MiniGameTwo::createTarget(int index) {
    if (index < 1 || index > static_cast<int>(m_allTargets.size())) return;
    bb::Sprite* target = m_allTargets.at(static_cast<size_t>(index - 1));
    // Visibility marks a target as up, which keeps it from being listed twice in m_activeTargets.
    if (target->isVisible()) return;
    // targetBreakAnim() reads the number back from the tag to keep this target out of the next
    // draw.
    target->setTag(index);
    m_activeTargets.pushBack(target);
    target->setVisible(true);
}

void MiniGameTwo::updateTime(float) {
    // The round ends one tick after the clock shows 00:00: with 1 second left, this tick writes
    // 00:00 and the next one calls gameOver().
    if (m_timeLeft <= 0) {
        gameOver();
        return;
    }
    --m_timeLeft;
    char text[16];
    std::snprintf(text, sizeof text, "00:%02d", m_timeLeft);
    if (m_timerText) m_timerText->setString(text);
}

void MiniGameTwo::gameOver() {
    // Set first: from here on touches are swallowed and a new screen size no longer pauses the
    // round.
    m_gameOver = true;
    unscheduleAllCallbacks();
    // Paused before the overlay is asked for, so this pass over the tree cannot reach what the
    // overlay adds.
    mPause();
    MiniGameOverlays::showGameOver(this, this, m_total, GameInfo::getInstance()->getMini2GCName());
}

void MiniGameTwo::restartGame() {
    // A restart builds a whole new scene, so score, darts and targets all start afresh. If none
    // can be made, the present scene stays.
    if (bb::Scene* fresh = MiniGameTwo::createScene()) bb::Director::getInstance()->replaceScene(fresh);
}

// --- touches ---------------------------------------------------------------------------

bool MiniGameTwo::onTouchBegan(bb::Touch* touch, bb::Event*) {
    if (m_gameOver) return true;
    // The button is tested before the dart count, so tapping it never costs a dart, even with a
    // target behind it.
    if (isSpriteTouched(touch, m_reload)) {
        refill();   // at any time, also with darts left
        // moveMade() is called at most once per layer, on the first reload tap.
        if (!m_reloadLearnt) {
            m_reloadLearnt = true;
            FirstPlayHint::moveMade(this, FirstPlayHint::kTapReloadKey);
        }
    } else if (m_bullets > 0) {
        selectSpriteForTouch(touch);
    } else {
        showReloadHint();
    }
    return true;
}

bb::Rect MiniGameTwo::hitRectOf(const bb::Sprite* sprite) {
    return bb::Rect(sprite->convertToWorldSpace(bb::Vec2(0, 0)), sprite->getBoundingBox().size);
}

bool MiniGameTwo::isSpriteTouched(bb::Touch* touch, bb::Sprite* sprite) const {
    return sprite && hitRectOf(sprite).containsPoint(touch->getLocation());
}

int MiniGameTwo::pointsFor(const bb::Rect& hitRect, const bb::Vec2& at) {
    const bb::Vec2 half(hitRect.size.width / 2, hitRect.size.height / 2);
    // The centre scores 100 and the score falls evenly to 0 at the rectangle's corners, the radius
    // being half its diagonal. A target of 80 by 60 has a radius of 50, so a hit 25 from the
    // centre gives 50 points.
    const float distance = at.distance(hitRect.origin + half);
    const float radius = half.length();
    const int points = radius > 0 ? static_cast<int>((1 - distance / radius) * 100) : 0;
    // A hit in the very corner still earns 1 point, and so does one on a rectangle of no size.
    return points <= 0 ? 1 : points;
}

void MiniGameTwo::selectSpriteForTouch(bb::Touch* touch) {
    // The dart is spent before the targets are tested, so a miss costs one too. onTouchBegan()
    // calls this only with darts left, so the count cannot go below 0.
    --m_bullets;
    setBulletText();
    recoil();
    // The hand comes with the last shot and does not wait for a tap on the empty blaster.
    if (m_bullets == 0) showReloadHand();

    const bb::Vec2 at = touch->getLocation();
    bool hit = false;
    // Walks a copy, because targetBreakAnim() takes the target out of m_activeTargets and may add
    // others. The first listed target under the touch gets the dart.
    for (bb::Sprite* target : bb::RefVector<bb::Sprite>(m_activeTargets)) {
        const bb::Rect rect = hitRectOf(target);
        if (!rect.containsPoint(at)) continue;
        const int points = pointsFor(rect, at);
        if (points > kBullseyeAbove) play(kBullseyeSound);
        m_total += points;
        showPoints(points, at);
        targetBreakAnim(target);
        hit = true;
        break;   // one dart, one target
    }
    if (hit) {
        playHitSound();
    } else {
        playMissSound();
    }
}

void MiniGameTwo::playHitSound() {
    const float x = bb::random01();
    // Each sound has a quarter of the range: 0.6 gives index 2. The last case takes all that is
    // left, so the index stays within the four sounds.
    play(kHitSounds[x < 0.25f ? 0 : x < 0.5f ? 1 : x < 0.75f ? 2 : 3]);
}

void MiniGameTwo::playMissSound() { play(kMissSounds[bb::random01() < 0.5f ? 0 : 1]); }

void MiniGameTwo::targetBreakAnim(bb::Sprite* target) {
    target->retain();   // the list may hold the last reference
    target->setVisible(false);
    m_activeTargets.eraseObject(target);
    // The target is hidden and unlisted before the draw, and its own number is excluded, so it
    // cannot pop up again in the same spot at once.
    createTargets(target->getTag());

    if (bb::Sprite* burst = bb::Sprite::createWithSpriteFrameName(kBreakFrame)) {
        burst->setScale(target->getScaleX(), target->getScaleY());
        burst->setAnchorPoint(bb::Vec2(0.5f, 0.5f));
        // The burst goes into the background beside the target, so the target's position and scale
        // fit it unchanged and it stretches with the sky.
        burst->setPosition(target->getPosition());
        m_background->addChild(burst);
        burst->runAction(bb::Sequence::create(bb::FadeOut::create(kBreakFadeTime), bb::RemoveSelf::create()));
    }
    target->release();
}

void MiniGameTwo::recoil() {
    if (!m_hand) return;
    // The two moves are opposite, 30 right and 30 down and then the same back, so a finished
    // recoil leaves the blaster where it was.
    m_hand->runAction(bb::Sequence::create(bb::MoveBy::create(kRecoilTime, bb::Vec2(kRecoilDistance, -kRecoilDistance)),
                                           bb::MoveBy::create(kRecoilTime, bb::Vec2(-kRecoilDistance, kRecoilDistance))));
}

void MiniGameTwo::showPoints(int points, const bb::Vec2& at) {
    bb::Text* label = bb::Text::create(std::to_string(points), kFont, kPointsFontSize);
    if (!label) return;
    label->enableOutline(bb::Color4B(43, 34, 64, 255), 3);   // readable over sky and targets
    // The touch's location serves directly as a position in this layer, which fits while the layer
    // itself is neither moved nor scaled.
    label->setPosition(at);
    label->runAction(bb::Sequence::create(bb::MoveBy::create(kPointsTime, bb::Vec2(0, kPointsRise)), bb::RemoveSelf::create()));
    addChild(label);
}

void MiniGameTwo::showReloadHint() {
    bb::Sprite* hint = bb::Sprite::createWithSpriteFrameName(kReloadHintFrame);
    if (hint) {
        hint->pinToVisibleArea(bb::Vec2(0.5f, 5.0f / 6.0f));
        hint->runAction(bb::Sequence::create(bb::Blink::create(kHintBlinkTime, kHintBlinks), bb::RemoveSelf::create()));
        addChild(hint);
    }
    // Sounds even when the hint picture is not found.
    play(kEmptySound);
}

// Until a child has once tapped reload, an empty blaster brings a hand that taps the reload
// button, coming into its corner from above and to the left.
void MiniGameTwo::showReloadHand() {
    if (m_reloadLearnt || !m_reload) return;
    // Remembers the stored answer, so once the move is known later calls return at the first test.
    m_reloadLearnt = FirstPlayHint::isDone(FirstPlayHint::kTapReloadKey);
    if (m_reloadLearnt) return;
    const bb::Size size = m_reload->getContentSize();
    // The button lies inside its own panel, so its centre goes through world coordinates into this
    // layer's, where the hand is shown.
    const bb::Vec2 centre = convertToNodeSpace(m_reload->convertToWorldSpace(bb::Vec2(size.width / 2, size.height / 2)));
    FirstPlayHint::showOn(this, centre, FirstPlayHint::Move::Tap, FirstPlayHint::kTapReloadKey, 135.0f);
}

void MiniGameTwo::reloadBullet(bb::Ref*) { refill(); }

void MiniGameTwo::refill() {
    // Sets the full count and does not add to it, so darts left over are not carried on top.
    m_bullets = kMagazine;
    setBulletText();
    play(kReloadSound);
}

void MiniGameTwo::setBulletText() {
    if (!m_bulletText) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d/%d", m_bullets, kMagazine);
    m_bulletText->setString(text);
}

// --- pausing ---------------------------------------------------------------------------

// The whole tree at once: the timer, the "move" timeline, recoil, pop-ups, bursts and the
// touch listener all stop and go together.
void MiniGameTwo::mPause() { operateAllSchedulerAndActions(this, kOperatePause); }

void MiniGameTwo::mResume() { operateAllSchedulerAndActions(this, kOperateResume); }

void MiniGameTwo::operateAllSchedulerAndActions(bb::Node* node, OperateFlag flag) { MiniGameShell::operate(node, flag); }

}  // namespace MiniGame2
