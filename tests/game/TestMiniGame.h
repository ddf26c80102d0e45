#pragma once

#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "framework/KAVODelegator.h"
#include "overlays/MiniGameShell.h"

namespace bb {
class Scene;
}

// The smallest mini-game the overlays can serve: it opens them the way the real games do,
// answers their reports through the shared shell and counts what it was asked to do. It
// pauses like the battle, stopping only its own clock, so its touch listener stays live and
// shows whether an overlay swallows touches.
class TestMiniGame : public bb::Layer, public KAVODelegator {
public:
    struct Report {
        int tag;
        int action;
        double at;   // virtual seconds (the Director's frames times 1/60)
    };

    static TestMiniGame* create();
    static bb::Scene* createScene(TestMiniGame** game);   // the game alone in a fresh scene

    bool init() override;
    void callback(int tag, int action) override;

    void openPause();                                      // pauses itself, then the pause overlay
    void endGame(int score, const std::string& leaderboardId);   // stops, then the game-over overlay

    bool isPaused() const { return m_paused; }
    int pauses() const { return m_pauses; }
    int resumes() const { return m_resumes; }
    int restarts() const { return m_restarts; }
    int touches() const { return m_touches; }
    int ticks() const { return m_ticks; }                  // frames played while not paused
    const std::vector<Report>& reports() const { return m_reports; }

private:
    TestMiniGame();
    void holdStill();
    void resumeGame();
    void restartGame();

    bool m_paused = false;
    int m_pauses = 0;
    int m_resumes = 0;
    int m_restarts = 0;
    int m_touches = 0;
    int m_ticks = 0;
    std::vector<Report> m_reports;
    MiniGameShell m_shell;
};
