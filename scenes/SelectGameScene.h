#pragma once

#include <cstdint>

#include "engine/scene/Layer.h"

namespace bb {
class Scene;
}

// The screen on which the player picks a mini-game directly. A game opens once its model has
// been built (stored progress p: games 1 to p can be played); a locked game greys out and
// offers the next model in line instead.
class SelectGameScene : public bb::Layer {
public:
    // The mini-game being played (1 battle, 2 target shooting, 3 plane shooter; 0 before the
    // first). Set just before a mini-game scene is made; the game-over overlay keeps one best
    // score per value.
    static int s_selectGameIndex;

    static bb::Scene* createScene();   // null when the layer cannot be made
    static SelectGameScene* create();

    bool init() override;
    ~SelectGameScene() override;

    static constexpr uint8_t kLockedShade = 50;   // colour of a locked game's card
    static constexpr float kZoomTime = 0.5f;      // seconds the chosen card takes to the centre
    static constexpr float kZoomScale = 3.0f;
    static constexpr int kZoomZOrder = 10;        // above its sibling cards while it grows

protected:
    SelectGameScene() = default;
};
