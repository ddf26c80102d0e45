#pragma once

namespace bb {
class Scene;
}

// The one way into a mini-game, shared by the completion dialog and the selection screen:
// 1 battle, 2 target shooting, 3 plane shooter.
class MiniGameScenes {
public:
    static constexpr int kCount = 3;

    // Sets SelectGameScene::s_selectGameIndex to `index` (each game keeps its own best score)
    // and replaces the running scene with that game. False, with the index and the screen left
    // as they were, for an index out of range or a game that cannot be built (a bad file).
    static bool start(int index);
};
