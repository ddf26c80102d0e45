#pragma once

#include <string>
#include <vector>

#include "engine/core/Vec2.h"

namespace bb {
class Node;
class TestDriver;
}  // namespace bb

// Plays whatever mini-game is on screen the way a small child would, well enough to score,
// from what the runner can see (the names, boxes and texts of the scene tree) and with the
// same touch events as a finger:
//   battle   holds the weapon whose lane has the enemy nearest to its weapon;
//   gallery  taps a shown target near its centre every few frames, reloads an empty gun;
//   plane    drags the plane sideways away from the nearest enemy, low under the others.
// A promotion dialog is declined; a pause dialog is resumed; a game-over dialog is read (its score) and, after a moment,
// restarted, so a long run plays game after game. Autoplay never taps a way out of the game; a
// parental gate that a script opened is answered as a grown-up would, from its question on
// screen (app/GateReader.h).
class AutoPlayer {
public:
    enum class Game { None, Battle, Gallery, Plane };

    explicit AutoPlayer(bb::TestDriver& driver);
    ~AutoPlayer();

    // The mini-game the running scene shows, judged from its nodes.
    Game detect() const;
    // Plays one frame: at most a few touch events, then one frame stepped.
    void playFrame();
    // Whether a game-over dialog is restarted after a moment (the default) or left open.
    void setRestarting(bool restarting) { m_restarting = restarting; }
    // Lets go of any held finger (at the end of a run of frames).
    void liftFinger();

    // The best score seen: the game's own counter while it plays, the game-over dialog's.
    int bestScore() const { return m_bestScore; }
    int gamesOver() const { return m_gamesOver; }
    // Restarts from the game-over dialog whose new game has been built (a few frames after
    // the dialog went, when the old scene is gone): the moments a long run compares.
    int restarts() const { return m_restarts; }
    // The score on screen now (game-over dialog first), or -1 when none is shown.
    int scoreOnScreen() const;

    static const char* gameName(Game game);

private:
    void playBattle();
    void playGallery();
    void playPlane();
    bool handleDialogs();   // true: a dialog took this frame
    void press(const bb::Vec2& at);
    void moveTo(const bb::Vec2& at);
    void readScore();

    bb::Node* shown(const std::string& name) const;
    std::vector<bb::Node*> allShown(const std::string& name) const;

    bb::TestDriver& m_driver;
    bool m_fingerDown = false;
    bb::Vec2 m_finger;
    const bb::Node* m_heldWeapon = nullptr;
    int m_frame = 0;
    int m_liftedAt = -1000;      // frame the battle finger was last lifted
    int m_gameOverFrames = 0;    // frames the game-over dialog has been up
    int m_bestScore = 0;
    int m_gamesOver = 0;
    int m_restarts = 0;
    bool m_restarting = true;
    int m_restartSettledFrames = -1;   // frames without the dialog since its restart tap; -1: no restart under way
};
