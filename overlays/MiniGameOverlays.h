#pragma once

#include <functional>
#include <string>

namespace bb {
class Node;
}

class GameOverLayer;
class KAVODelegator;
class PauseLayer;

// What a mini-game does for each overlay report, given as its own three moves.
struct MiniGameMoves {
    std::function<void()> pause;     // (100, any): pause yourself (and open the pause overlay)
    std::function<void()> resume;    // the count-down is over: move again
    std::function<void()> restart;   // start afresh
};

// The one table by which every mini-game opens its overlays and answers them, so the three
// games cannot drift apart. `game` is the mini-game layer that holds the overlays as children;
// `delegator` is the same object seen as the overlays' delegator.
class MiniGameOverlays {
public:
    static constexpr int kOverlayZOrder = 100;

    // After the game has paused itself: the pause overlay, tagged 101, at z 100. When it
    // cannot be made the game is not left paused with no way on: `resume` runs at once.
    static PauseLayer* showPause(bb::Node* game, KAVODelegator* delegator, const std::function<void()>& resume);
    // After the game has stopped: the game-over overlay, tagged 103, given the score, at z 100.
    // Null (and the game stays as it is) when it cannot be made.
    static GameOverLayer* showGameOver(bb::Node* game, KAVODelegator* delegator, int score,
                                       const std::string& leaderboardId);

    // When a game starts: the pictures of the pause and game-over overlays (and of the
    // promotion the game-over overlay will bring up) are decoded while it plays, so that none
    // costs a frame over one refresh when it opens.
    static void prefetchPictures();

    // Whether the pause overlay, the count-down or the game-over overlay is up over `game`:
    // the game is not in play then, and no second overlay may open over the first.
    static bool isShowing(const bb::Node* game);

    // Answers callback(tag, action):
    //   (100, any) pause; (101, 100) the pause overlay goes and the count-down starts (tag 102,
    //   z 0); (101, 101) the pause overlay goes, restart; (101, 103) the pause overlay goes, the
    //   game stays paused; (102, any) the count-down goes, resume; (103, any) the game-over
    //   overlay goes, restart. Anything else is ignored. A count-down that cannot be made
    //   resumes the game at once.
    static void answer(bb::Node* game, KAVODelegator* delegator, int tag, int action, const MiniGameMoves& moves);
};
