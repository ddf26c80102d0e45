#pragma once

#include "engine/scene/Layer.h"

// The screen on which the player picks a mini-game of a model already built.
class SelectGameScene : public bb::Layer {
public:
    // The mini-game being played (1 battle, 2 target shooting, 3 plane shooter; 0 before the
    // first). Set just before a mini-game scene is made; the game-over overlay keeps one best
    // score per value.
    static int s_selectGameIndex;

protected:
    SelectGameScene() = default;
};
