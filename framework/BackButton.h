#pragma once

#include <functional>

namespace bb {
class Button;
class Node;
}  // namespace bb

// The back arrow in the top-left corner of every screen that has one. The button comes from
// "node_back_button.csb"; it is taken out of that layout and placed on the screen itself, so
// its position is the screen's and not the layout root's.
class BackButton {
public:
    static constexpr float kInset = 80;   // design units from the left and the top edge

    // Adds "back_btn" to `screen` at (kInset, visible height - kInset); a tap plays the press
    // sound, then runs `onBack`. Null (one log line) when the layout or its button is missing.
    static bb::Button* addTo(bb::Node* screen, std::function<void()> onBack);
};
