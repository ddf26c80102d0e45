/*
 * Cuts the visible middle out of a large picture and shows it as if the whole picture were there.
 * partShownOn computes the cut for both the prefetch and the sprite, so the same screen size asks
 * for the same part. init reads the picture's size first, because each later cut depends on it.
 */
#include "scenes/ScreenBackground.h"

#include <cmath>

#include "engine/core/Create.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/TextureCache.h"
#include "engine/runtime/Director.h"

namespace {

// Linear filtering at the screen's edge reads the texel beyond it; one more absorbs rounding.
constexpr int kMarginPixels = 2;

}  // namespace

const char* const ScreenBackground::kImage = "background.jpg";

ScreenBackground* ScreenBackground::addTo(bb::Node* screen, const char* image) {
    ScreenBackground* background = bb::initAndAutorelease(new ScreenBackground(image));
    if (!background) return nullptr;
    screen->addChild(background);
    return background;
}

// A 1760 x 1824 picture on a 1280 x 720 area has left 240 and top 552, so the part starts at (238,
// 550) and measures 1284 x 724.
bb::PicturePart ScreenBackground::partShownOn(const bb::Size& visible, int pictureWidth, int pictureHeight) {
    const float left = (static_cast<float>(pictureWidth) - visible.width) * 0.5f;
    const float top = (static_cast<float>(pictureHeight) - visible.height) * 0.5f;
    bb::PicturePart part;
    // Rounding down here and up at the far edge keeps pixels that are only partly visible.
    part.x = static_cast<int>(std::floor(left)) - kMarginPixels;
    part.y = static_cast<int>(std::floor(top)) - kMarginPixels;
    part.width = static_cast<int>(std::ceil(left + visible.width)) + kMarginPixels - part.x;
    part.height = static_cast<int>(std::ceil(top + visible.height)) + kMarginPixels - part.y;
    return part.within(pictureWidth, pictureHeight);
}

void ScreenBackground::prefetchPartFor(const bb::Size& visible) {
    bb::TextureCache* cache = bb::TextureCache::getInstance();
    int width = 0, height = 0;
    if (!cache->pictureSize(kImage, width, height)) return;   // init says why
    cache->prefetchPart(kImage, partShownOn(visible, width, height));
}

bool ScreenBackground::init() {
    if (!bb::Sprite::init()) return false;
    // A false here or from showPartFor makes addTo return null before anything is added to the
    // screen.
    if (!bb::TextureCache::getInstance()->pictureSize(image_, pictureWidth_, pictureHeight_)) return false;
    if (!showPartFor(bb::Director::getInstance()->getVisibleSize())) return false;
    setAnchorPoint(bb::Vec2(0.5f, 0.5f));
    pinToVisibleArea(bb::Vec2(0.5f, 0.5f));
    return true;
}

void ScreenBackground::onVisibleSizeChanged(const bb::Size& visible) {
    bb::Sprite::onVisibleSizeChanged(visible);
    showPartFor(visible);   // keeps the part it has when the picture cannot be read again
}

bool ScreenBackground::showPartFor(const bb::Size& visible) {
    const bb::PicturePart part = partShownOn(visible, pictureWidth_, pictureHeight_);
    bb::Texture2D* texture = bb::TextureCache::getInstance()->addImagePart(image_, part);
    if (!texture) return false;
    // The texture holds only the part, so the rectangle starts at zero; the part's offset and the
    // full picture size go to the frame separately.
    const bb::Rect whole(0, 0, static_cast<float>(part.width), static_cast<float>(part.height));
    setSpriteFrame(bb::SpriteFrame::createTrimmed(texture, whole, bb::Vec2(static_cast<float>(part.x), static_cast<float>(part.y)),
                                                  bb::Size(static_cast<float>(pictureWidth_), static_cast<float>(pictureHeight_))));
    return true;
}
