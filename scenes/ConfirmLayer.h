#pragma once

#include "framework/DialogLayer.h"

// Shown over the assembly scene when a regular model is finished: build the next model
// ("newform_btn") or play the model's own game ("battle_btn").
class ConfirmLayer : public DialogLayer {
public:
    static ConfirmLayer* create();
    bool init() override;
    ~ConfirmLayer() override;

protected:
    ConfirmLayer() = default;
};
