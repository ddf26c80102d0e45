#pragma once

#include "overlays/MiniGameOverlays.h"

namespace bb {
class Button;
class Node;
}  // namespace bb

class KAVODelegator;

// What operateAllSchedulerAndActions does to a node tree: the gallery and the plane game pause
// and resume by freezing and thawing their whole tree.
enum OperateFlag { kOperatePause = 0, kOperateResume = 1 };

// The frame each mini-game plays in, the same for all three: the pause button in the top-left
// corner, the pause that opens the pause dialog (never a second dialog over the first, the
// count-down or the game-over dialog), and the answers to the overlays' reports, all over the
// game's own three moves. A game keeps one as a member and forwards its callback to it.
class MiniGameShell {
public:
    static constexpr const char* kPauseButtonName = "button_pause";
    static constexpr const char* kPauseButtonImage = "button_pause.png";
    static constexpr float kFixedInset = 80;   // design units

    // Where the pause button's centre stands, in from the left and the top edge.
    enum class PauseCorner {
        kFixedInset,       // kFixedInset both ways (the battle)
        kQuarterBeyondSize // 5/4 of the button's own width and height (the gallery, the plane game)
    };

    // `game` holds the overlays; `delegator` is the same object seen as their delegator.
    // `moves.pause` holds the game still without any dialog; the shell opens the dialog.
    MiniGameShell(bb::Node* game, KAVODelegator* delegator, MiniGameMoves moves);
    MiniGameShell(const MiniGameShell&) = delete;   // its answers and its button point at it
    MiniGameShell& operator=(const MiniGameShell&) = delete;

    // "button_pause" on the game, pinned to its corner; a tap (silent) is pause(). Null when
    // the picture is missing.
    bb::Button* addPauseButton(PauseCorner corner);
    // A game that is not yet in play (the battle's weapons still flying in) refuses to pause:
    // its start would run on beneath the dialog. Pausable from the start unless told.
    void setPausable(bool pausable) { m_pausable = pausable; }
    // The game's pause move, then the pause dialog; nothing (false) while the game is not
    // pausable or an overlay is up.
    bool pause();
    // An overlay's report (MiniGameOverlays::answer); a pause request (100, any) is pause().
    void answer(int tag, int action);
    bool isShowingOverlay() const;

    // Freezes or thaws `node` and everything below it: schedules, actions, touch listeners.
    static void operate(bb::Node* node, OperateFlag flag);

private:
    bb::Node* m_game;            // the owner of this shell
    KAVODelegator* m_delegator;  // the same object
    MiniGameMoves m_moves;
    MiniGameMoves m_answers;     // the moves as answers: a pause request opens the dialog
    bool m_pausable = true;
};
