#pragma once

#include "framework/DialogLayer.h"

// Shown when the player touches a locked model or game: its one button ("go_btn") starts
// the next model the player has not built yet.
class PromptLayer : public DialogLayer {
public:
    static PromptLayer* create();
    bool init() override;
    ~PromptLayer() override;

protected:
    PromptLayer() = default;
};
