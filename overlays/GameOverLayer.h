#pragma once

#include <string>

#include "overlays/MiniGameDialog.h"

namespace bb {
class Button;
class Text;
}

// What the game-over overlay sends as the action of callback(103, action).
enum GameOverLayerTags {
    kGameOverRestart = 100,   // "restart_btn": the game starts afresh
};

// The dialog at the end of a mini-game: the score just made, the best score of this
// mini-game (kept in the settings under "GAME_HIGH_SCORE_<n>", n = the mini-game being
// played), and home, restart and more games (the maker's page, behind the parental gate; left
// out in a build without promotion). The score goes to the leaderboard front with the
// mini-game's id, and to analytics.
class GameOverLayer : public MiniGameDialog {
public:
    static const char* const kLayoutFile;
    static constexpr int kDiffusePeriod = 5;   // a promotion at every fifth game over

    static GameOverLayer* create();   // null when the dialog's layout cannot be loaded
    static GameOverLayer* createGameOverLayer(KAVODelegator* delegator);

    bool init() override;
    // Shows the score, keeps it when it beats the best, reports it under `leaderboardId`.
    void setScore(int score, std::string leaderboardId);

    static std::string highScoreKey(int miniGame);   // "GAME_HIGH_SCORE_<miniGame>"

    // Room for the two numbers in the panel's units: the gap after their icon and the
    // panel's rim on the right (its cream face ends 38 units before its edge, then a margin).
    static constexpr float kNumberGap = 20.0f;
    static constexpr float kPanelRim = 50.0f;

protected:
    GameOverLayer() = default;

private:
    void showNumber(bb::Text* text, int value, const char* iconName);
    void onRestart();
    void onMoreGames();
    void leaveOutMoreGames(bb::Button* more);

    bb::Text* m_scoreText = nullptr;   // in the dialog
    bb::Text* m_bestText = nullptr;
};
