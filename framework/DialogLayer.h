#pragma once

#include <string>

#include "engine/scene/LayerColor.h"

namespace bb {
class Button;
}

// What the completion and prompt dialogs share: a black veil over the whole screen and a
// layout that flies in from the bottom centre, starting flat (5 % wide, 40 % high) and
// overshooting a little before it settles at full size in the middle.
class DialogLayer : public bb::LayerColor {
public:
    static constexpr uint8_t kVeilOpacity = 180;    // of 255: about 71 % black
    static constexpr float kEntranceTime = 0.3f;    // seconds
    static constexpr float kStartScaleX = 0.05f;
    static constexpr float kStartScaleY = 0.4f;

    bb::Node* getLayout() const { return m_layout; }

protected:
    DialogLayer() = default;
    // False only when the colour layer cannot be made; a missing layout leaves a bare veil.
    bool initWithLayout(const char* file);
    // A button under the layout's "panel_bg", or null (one log line).
    bb::Button* findPanelButton(const std::string& name) const;
    // Removes the dialog with clean-up (its actions stop); safe from one of its own buttons.
    void closeDialog();

    bb::Node* m_layout = nullptr;   // child of this layer
    std::string m_layoutFile;
};
