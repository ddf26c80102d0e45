#pragma once

#include <functional>

namespace bb {
class Node;
}

// The press feedback the tappable framework widgets share: the node grows while the finger is
// on it, shrinks back when the finger slides off, and a release on it plays the press sound,
// shrinks back and only then reports (so the child sees the tap finish before anything moves).
class PressFeedback {
public:
    static constexpr float kPressedScale = 1.1f;
    static constexpr float kPressTime = 0.1f;   // seconds to grow or shrink

    static void grow(bb::Node* node);
    // One shrink at a time, however often it is asked for.
    static void shrink(bb::Node* node);
    static void releaseThen(bb::Node* node, std::function<void(bb::Node*)> onShrunk);
};
