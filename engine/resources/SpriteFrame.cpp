/*
 * Makes frames from a texture and a rectangle and keeps what a sprite needs to draw them. The
 * create functions all end in the four-argument init, which refuses a missing texture; the frame
 * then holds its own reference on the texture until it is destroyed.
 */
#include "engine/resources/SpriteFrame.h"

#include "engine/core/Create.h"
#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/BandPieces.h"

namespace bb {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rectInPixels) {
    return initAndAutorelease(new SpriteFrame(), texture, rectInPixels);
}

SpriteFrame* SpriteFrame::createTrimmed(Texture2D* texture, const Rect& rectInPixels, const Vec2& offsetInOriginal,
                                        const Size& originalSize) {
    return initAndAutorelease(new SpriteFrame(), texture, rectInPixels, offsetInOriginal, originalSize);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture) {
    if (!texture) return create(nullptr, Rect::ZERO);
    return create(texture, Rect(0, 0, static_cast<float>(texture->getPixelsWide()),
                                static_cast<float>(texture->getPixelsHigh())));
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rectInPixels) {
    // An untrimmed frame has offset (0, 0) and an original size equal to the rectangle's, which is
    // what makes isTrimmed false.
    return init(texture, rectInPixels, Vec2(), rectInPixels.size);
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rectInPixels, const Vec2& offsetInOriginal,
                       const Size& originalSize) {
    if (!texture) {
        log("SpriteFrame: no texture");
        return false;
    }
    assignRetained(texture_, texture);
    rect_ = rectInPixels;
    offset_ = offsetInOriginal;
    originalSize_ = originalSize;
    return true;
}

void SpriteFrame::setBands(std::vector<Rect> bands) {
    bands_ = std::move(bands);
    // pieces_ is derived from bands_, so the two change only here, together.
    cutBandsIntoPieces(bands_, pieces_);
}

SpriteFrame::~SpriteFrame() {
    if (texture_) texture_->release();
}

}  // namespace bb
