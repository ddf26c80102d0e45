#include "app/AutoPlayer.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "app/GateReader.h"
#include "engine/core/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Text.h"
#include "framework/ParentalGate.h"

namespace {

constexpr int kGalleryTapEvery = 8;          // frames between two shots (a child's pace)
constexpr int kGameOverPause = 90;           // frames the score is looked at before restarting
constexpr int kDialogTapEvery = 20;          // frames between taps on a dialog's "no"
constexpr int kBattleCoolFrames = 13;        // a shot's 0.2 s cooldown, and a frame more
constexpr int kRestartSettleFrames = 3;      // frames after the dialog went: the old scene is released by then
constexpr float kPlaneStep = 14.0f;          // design units the finger slides per frame
constexpr float kPlaneHeight = 0.16f;        // of the visible height: under the enemies

void collect(bb::Node* node, const std::string& name, std::vector<bb::Node*>& out) {
    if (!node || !node->isVisible()) return;
    if (node->getName() == name) out.push_back(node);
    for (bb::Node* child : node->getChildren()) collect(child, name, out);
}

int parseScore(const bb::Node* node) {
    const auto* text = dynamic_cast<const bb::Text*>(node);
    if (!text || text->getString().empty()) return -1;
    char* end = nullptr;
    const long v = std::strtol(text->getString().c_str(), &end, 10);
    return end == text->getString().c_str() ? -1 : static_cast<int>(v);
}

}  // namespace

AutoPlayer::AutoPlayer(bb::TestDriver& driver) : m_driver(driver) {}

AutoPlayer::~AutoPlayer() { liftFinger(); }

const char* AutoPlayer::gameName(Game game) {
    switch (game) {
    case Game::Battle: return "battle";
    case Game::Gallery: return "gallery";
    case Game::Plane: return "plane";
    case Game::None: break;
    }
    return "none";
}

bb::Node* AutoPlayer::shown(const std::string& name) const { return m_driver.findNode(name); }

std::vector<bb::Node*> AutoPlayer::allShown(const std::string& name) const {
    std::vector<bb::Node*> out;
    collect(m_driver.getScene(), name, out);
    return out;
}

AutoPlayer::Game AutoPlayer::detect() const {
    bb::Scene* scene = m_driver.getScene();
    if (!scene) return Game::None;
    using H = bb::TestDriver::Hidden;
    // Hidden nodes count too: the battle's weapons fly in, a round's targets all hide at times.
    if (bb::TestDriver::findNodeIn(scene, "weapon_1", H::Included)) return Game::Battle;
    if (bb::TestDriver::findNodeIn(scene, "sprite_reload", H::Included) &&
        bb::TestDriver::findNodeIn(scene, "target_1", H::Included))
        return Game::Gallery;
    if (bb::TestDriver::findNodeIn(scene, "plane_score", H::Included)) return Game::Plane;
    return Game::None;
}

int AutoPlayer::scoreOnScreen() const {
    for (const char* name : {"text_score", "battle_score", "plane_score"}) {
        const int score = parseScore(shown(name));
        if (score >= 0) return score;
    }
    return -1;
}

void AutoPlayer::readScore() {
    const int score = scoreOnScreen();
    if (score > m_bestScore) m_bestScore = score;
}

void AutoPlayer::press(const bb::Vec2& at) {
    liftFinger();
    m_driver.touchBegan(at);
    m_finger = at;
    m_fingerDown = true;
}

void AutoPlayer::moveTo(const bb::Vec2& at) {
    if (!m_fingerDown) return;
    m_driver.touchMoved(at);
    m_finger = at;
}

void AutoPlayer::liftFinger() {
    if (!m_fingerDown) return;
    m_driver.touchEnded(m_finger);
    m_fingerDown = false;
    m_heldWeapon = nullptr;
}

bool AutoPlayer::handleDialogs() {
    // A parental gate (only a script's tap on a way out opens one; autoplay never does): the
    // runner holds the device as a grown-up would and answers it from its question. Before the
    // promotion dialog it may stand on, whose buttons the gate covers.
    if (shown(ParentalGate::kName)) {
        liftFinger();
        std::string problem;
        if (m_frame % kDialogTapEvery == 0 && !GateReader::answer(m_driver, GateReader::Answer::Right, problem))
            bb::log("autoplay: %s", problem.c_str());
        return true;
    }
    // A promotion dialog (over the game-over dialog, now and then): say no, once it has
    // settled where a finger can find it.
    if (bb::Node* cancel = shown("cancel")) {
        liftFinger();
        if (m_frame % kDialogTapEvery == 0) m_driver.tap(bb::TestDriver::worldCenter(cancel), 0);
        return true;
    }
    if (bb::Node* resume = shown("resume_btn")) {   // paused by someone: play on
        liftFinger();
        m_driver.tap(bb::TestDriver::worldCenter(resume), 0);
        return true;
    }
    bb::Node* restart = shown("restart_btn");
    if (!restart) {
        m_gameOverFrames = 0;
        return false;
    }
    // The game is over: look at the score a moment, then play again.
    liftFinger();
    // The dialog stays a frame or two after its restart was tapped: the same game.
    if (m_gameOverFrames == 0 && m_restartSettledFrames < 0) ++m_gamesOver;
    if (++m_gameOverFrames >= kGameOverPause && m_restarting) {
        m_driver.tap(bb::TestDriver::worldCenter(restart), 0);
        m_gameOverFrames = 0;
        m_restartSettledFrames = 0;
    }
    return true;
}

void AutoPlayer::playFrame() {
    readScore();
    if (!handleDialogs()) {
        switch (detect()) {
        case Game::Battle: playBattle(); break;
        case Game::Gallery: playGallery(); break;
        case Game::Plane: playPlane(); break;
        case Game::None: liftFinger(); break;
        }
    }
    m_driver.stepFrames(1);
    ++m_frame;
    // The dialog closes over a few tenths of a second before the game restarts: until it is
    // gone the old round (and the next round's pictures asked for ahead) are all still there.
    if (m_restartSettledFrames >= 0 && !shown("restart_btn") && ++m_restartSettledFrames >= kRestartSettleFrames) {
        m_restartSettledFrames = -1;
        ++m_restarts;
    }
}

// The weapons stand in a row; each lane runs across that row, so an enemy is in the lane of
// the weapon it is level with (along the row), and the one nearest its weapon is the danger.
void AutoPlayer::playBattle() {
    std::vector<bb::Node*> weapons;
    for (int i = 1;; ++i) {
        bb::Node* weapon = shown("weapon_" + std::to_string(i));
        if (!weapon) break;
        weapons.push_back(weapon);
    }
    if (weapons.empty()) return liftFinger();
    float minX = std::numeric_limits<float>::max(), maxX = -minX, minY = minX, maxY = -minX;
    for (bb::Node* w : weapons) {
        const bb::Vec2 c = bb::TestDriver::worldCenter(w);
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    }
    const bool rowAlongY = (maxY - minY) >= (maxX - minX);
    bb::Node* target = nullptr;
    float nearest = std::numeric_limits<float>::max();
    for (bb::Node* enemy : allShown("battle_enemy")) {
        const bb::Vec2 e = bb::TestDriver::worldCenter(enemy);
        // An enemy at no real place (a NaN or infinite position) is level with no weapon.
        if (!std::isfinite(e.x) || !std::isfinite(e.y)) continue;
        bb::Node* lane = nullptr;
        float level = std::numeric_limits<float>::max();
        for (bb::Node* w : weapons) {
            const bb::Vec2 c = bb::TestDriver::worldCenter(w);
            const float off = std::fabs(rowAlongY ? e.y - c.y : e.x - c.x);
            if (off < level) level = off, lane = w;
        }
        if (!lane) continue;
        const float distance = (e - bb::TestDriver::worldCenter(lane)).length();
        if (distance < nearest) nearest = distance, target = lane;
    }
    if (!target) target = m_heldWeapon ? const_cast<bb::Node*>(m_heldWeapon) : weapons.front();
    if (target == m_heldWeapon && m_fingerDown) return;
    // A weapon takes a new touch only when its last shot has cooled down (0.2 s): let go,
    // wait that long, then hold the other one.
    if (m_fingerDown) {
        liftFinger();
        m_liftedAt = m_frame;
        return;
    }
    if (m_frame - m_liftedAt < kBattleCoolFrames) return;
    press(bb::TestDriver::worldCenter(target));
    m_heldWeapon = target;
}

void AutoPlayer::playGallery() {
    if (m_frame % kGalleryTapEvery != 0) return;
    bb::Node* reload = shown("sprite_reload");
    const auto* bullets = dynamic_cast<const bb::Text*>(shown("text_bullet"));
    if (reload && bullets && bullets->getString().rfind("0/", 0) == 0) {
        m_driver.tap(bb::TestDriver::worldCenter(reload), 0);
        return;
    }
    // The first fully shown target, touched a little off its centre, as a finger lands.
    for (int i = 1; i <= 6; ++i) {
        bb::Node* target = shown("target_" + std::to_string(i));
        if (!target || target->getDisplayedOpacity() < 200) continue;
        const bb::Rect box = bb::TestDriver::worldBox(target);
        const float jitter = static_cast<float>((m_frame / kGalleryTapEvery) % 5 - 2) * 0.04f;
        const bb::Vec2 at(box.getMidX() + jitter * box.size.width, box.getMidY() - jitter * box.size.height);
        m_driver.tap(at, 0);
        return;
    }
}

void AutoPlayer::playPlane() {
    bb::Node* plane = shown("plane");
    if (!plane) return liftFinger();
    const bb::Vec2 at = bb::TestDriver::worldCenter(plane);
    if (!m_fingerDown) {
        press(at);
        return;
    }
    const bb::Size visible = bb::Director::getInstance()->getVisibleSize();
    const bb::Vec2 origin = bb::Director::getInstance()->getVisibleOrigin();
    // Away from the nearest enemy across the screen; if none is near, back to the middle.
    float goalX = origin.x + visible.width / 2;
    float nearest = std::numeric_limits<float>::max();
    for (bb::Node* enemy : allShown("plane_enemy")) {
        const bb::Vec2 e = bb::TestDriver::worldCenter(enemy);
        const float d = (e - at).length();
        if (!std::isfinite(d) || d >= nearest) continue;   // not at a real place: no goal from it
        nearest = d;
        const float margin = visible.width * 0.12f;
        goalX = e.x > at.x ? std::max(origin.x + margin, e.x - visible.width * 0.35f)
                           : std::min(origin.x + visible.width - margin, e.x + visible.width * 0.35f);
    }
    const float goalY = origin.y + visible.height * kPlaneHeight;
    bb::Vec2 next = m_finger;
    next.x += std::max(-kPlaneStep, std::min(kPlaneStep, goalX - m_finger.x));
    next.y += std::max(-kPlaneStep, std::min(kPlaneStep, goalY - m_finger.y));
    moveTo(next);
}
