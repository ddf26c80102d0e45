#pragma once

namespace bb {
class Node;
class Sprite;
}  // namespace bb

// The workshop picture behind the home, choosing and game selection screens.
class ScreenBackground {
public:
    static const char* const kImage;

    // The picture at the bottom of `screen`, centred on the visible area whatever its shape
    // (1824 x 1760 covers 4:3 to 20:9 either way up); null (nothing added) without it.
    static bb::Sprite* addTo(bb::Node* screen);
};
