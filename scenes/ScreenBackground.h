#pragma once

#include "engine/scene/Sprite.h"
#include "engine/resources/PicturePart.h"

namespace bb {
class Node;
}  // namespace bb

// The workshop picture behind the home, choosing and game selection screens (or another as
// large: the building screen's), centred on the visible area whatever its shape (1760 x 1824
// covers 4:3 to 20:9 either way up). Only the part
// the screen shows goes to the device: on a 4:3 screen a quarter of the picture, a quarter of
// the memory and of the time its upload holds up the first frame. A new screen shape shows the
// part it needs; the sprite keeps the whole picture's size, so it lies and looks as before.
class ScreenBackground : public bb::Sprite {
public:
    static const char* const kImage;

    // The picture at the bottom of `screen`; null (nothing added) without it.
    static ScreenBackground* addTo(bb::Node* screen, const char* image = kImage);
    // The part of a `pictureWidth` x `pictureHeight` picture centred on a visible area of
    // `visible`, in picture pixels (design units), with the texels linear filtering reads at
    // the screen's edges.
    static bb::PicturePart partShownOn(const bb::Size& visible, int pictureWidth, int pictureHeight);
    // The part a visible area of `visible` shows, cut on the picture worker ahead of the screen.
    static void prefetchPartFor(const bb::Size& visible);

    bool init() override;
    void onVisibleSizeChanged(const bb::Size& visible) override;

private:
    explicit ScreenBackground(const char* image) : image_(image) {}
    bool showPartFor(const bb::Size& visible);

    const char* image_;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
};
