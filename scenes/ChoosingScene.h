#pragma once

#include "engine/scene/Layer.h"

namespace bb {
class Scene;
}

// True while the five-into-one model is being built: its assembly shows no five-into-one
// button and its completion records nothing. Every start of a regular model clears it.
extern bool isFive2OneStart;

// The screen on which the player picks one of the three models. The first is always open;
// each further one opens once the one before it has been built (stored progress p: models 1
// to p + 1 can be built). A locked model greys out and offers the next one in line instead.
class ChoosingScene : public bb::Layer {
public:
    // The regular model being built (1 dino, 2 robot, 3 fighter; 0 before the first).
    static int s_AssembleIndex;

    static bb::Scene* createScene();
    static ChoosingScene* create();

    bool init() override;
    ~ChoosingScene() override;

    // Colour of a locked model's button, set when "entering" ends.
    static constexpr uint8_t kLockedShade = 50;
    static constexpr float kZoomTime = 0.5f;    // seconds the chosen button takes to the centre
    static constexpr float kZoomScale = 2.0f;

protected:
    ChoosingScene() = default;
};
