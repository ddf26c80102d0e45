/*
 * Opens the pause, count-down and game-over overlays on a game node and turns their reports into
 * the game's own moves. Overlays are told apart by tag: whatever is added here gets its tag first,
 * isShowing looks for those tags, and answer removes by them. Resuming leads from the pause
 * overlay through the count-down, whose report finally runs the resume move.
 */
#include "overlays/MiniGameOverlays.h"

#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Node.h"
#include "framework/KAVODelegator.h"
#include "framework/diffuse/KAVODiffuse.h"
#include "overlays/CountingLayer.h"
#include "overlays/GameOverLayer.h"
#include "overlays/PauseLayer.h"

namespace {

void run(const std::function<void()>& move) {
    // Calling an empty std::function throws, so a move left unset is skipped.
    if (move) move();
}

void startCountDown(bb::Node* game, KAVODelegator* delegator, const MiniGameMoves& moves) {
    CountingLayer* counting = CountingLayer::create(delegator);
    if (!counting) {
        run(moves.resume);
        return;
    }
    counting->setTag(kTagCountingLayer);
    game->addChild(counting);
}

void answerPause(bb::Node* game, KAVODelegator* delegator, int action, const MiniGameMoves& moves) {
    // Checked before the removal, so an unknown action leaves the pause overlay up.
    if (action != kPauseResume && action != kPauseRestart && action != kPauseClose) return;
    game->removeChildByTag(kTagPauseLayer);
    if (action == kPauseResume) startCountDown(game, delegator, moves);
    if (action == kPauseRestart) run(moves.restart);
}

}  // namespace

bool MiniGameOverlays::isShowing(const bb::Node* game) {
    if (!game) return false;
    for (int tag : {kTagPauseLayer, kTagCountingLayer, kTagGameOverLayer}) {
        if (game->getChildByTag(tag)) return true;
    }
    return false;
}

// Does not ask isShowing itself; the caller has to, as MiniGameShell::pause does, or a second
// overlay could be added under the same tag.
PauseLayer* MiniGameOverlays::showPause(bb::Node* game, KAVODelegator* delegator, const std::function<void()>& resume) {
    PauseLayer* pause = game ? PauseLayer::createPauseLayer(delegator) : nullptr;
    if (!pause) {
        run(resume);
        return nullptr;
    }
    pause->setTag(kTagPauseLayer);
    game->addChild(pause, kOverlayZOrder);
    return pause;
}

GameOverLayer* MiniGameOverlays::showGameOver(bb::Node* game, KAVODelegator* delegator, int score,
                                              const std::string& leaderboardId) {
    GameOverLayer* over = game ? GameOverLayer::createGameOverLayer(delegator) : nullptr;
    if (!over) return nullptr;
    over->setTag(kTagGameOverLayer);
    // Filled in before it is added to the game. setScore also stores a new best and reports the
    // score, so this belongs once at the end of each game.
    over->setScore(score, leaderboardId);
    game->addChild(over, kOverlayZOrder);
    return over;
}

void MiniGameOverlays::answer(bb::Node* game, KAVODelegator* delegator, int tag, int action, const MiniGameMoves& moves) {
    if (!game) return;
    switch (tag) {
    case kTagPauseRequest: run(moves.pause); break;
    case kTagPauseLayer: answerPause(game, delegator, action, moves); break;
    case kTagCountingLayer:
        // Removed before the move runs, so that isShowing no longer finds the count-down if resume
        // asks.
        game->removeChildByTag(kTagCountingLayer);
        run(moves.resume);
        break;
    case kTagGameOverLayer:
        game->removeChildByTag(kTagGameOverLayer);
        run(moves.restart);
        break;
    default: break;
    }
}

void MiniGameOverlays::prefetchPictures() {
    bb::LayoutLoader::prefetchPictures(PauseLayer::kLayoutFile);
    bb::LayoutLoader::prefetchPictures(GameOverLayer::kLayoutFile);
    // The period has to match the one GameOverLayer::init passes to diffuse, hence the shared
    // constant.
    KAVODiffuse::getInstance()->prefetchNextDiffuse(GameOverLayer::kDiffusePeriod);
}
