#include "overlays/MiniGameShell.h"

#include <utility>

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"

MiniGameShell::MiniGameShell(bb::Node* game, KAVODelegator* delegator, MiniGameMoves moves)
    : m_game(game), m_delegator(delegator), m_moves(std::move(moves)), m_answers(m_moves) {
    m_answers.pause = [this] { pause(); };
}

bb::Button* MiniGameShell::addPauseButton(PauseCorner corner) {
    bb::Button* button = bb::Button::create(kPauseButtonImage);
    if (!button) return nullptr;
    button->setName(kPauseButtonName);
    bb::Vec2 inset(kFixedInset, kFixedInset);
    if (corner == PauseCorner::kQuarterBeyondSize) {
        const bb::Size own = button->getBoundingBox().size;
        inset = bb::Vec2(own.width * 5 / 4, own.height * 5 / 4);
    }
    button->pinToVisibleArea(bb::Vec2(0, 1), bb::Vec2(inset.x, -inset.y));   // the top-left corner
    button->addClickEventListener([this](bb::Ref*) { pause(); });   // silent, unlike other buttons
    m_game->addChild(button);
    return button;
}

bool MiniGameShell::pause() {
    // One dialog at a time: a second pause dialog over the first (or over the game-over
    // dialog) would let the game run on beneath a dialog when the first one resumes it.
    if (!m_pausable || isShowingOverlay()) return false;
    if (m_moves.pause) m_moves.pause();
    MiniGameOverlays::showPause(m_game, m_delegator, m_moves.resume);
    return true;
}

void MiniGameShell::answer(int tag, int action) { MiniGameOverlays::answer(m_game, m_delegator, tag, action, m_answers); }

bool MiniGameShell::isShowingOverlay() const { return MiniGameOverlays::isShowing(m_game); }

void MiniGameShell::operate(bb::Node* node, OperateFlag flag) {
    if (!node) return;
    if (flag == kOperatePause)
        node->pauseRecursively();
    else
        node->resumeRecursively();
}
