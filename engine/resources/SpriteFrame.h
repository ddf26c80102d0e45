#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

namespace bb {

class Texture2D;

// A rectangle of a texture that a sprite shows: one picture of a sprite sheet, or a whole
// picture. The rectangle is in texture pixels with a top-left origin (as the sheet lists it).
// A sheet may keep only the part of a picture that is not transparent: the frame then also
// knows the picture's original size and where the kept part lies in it, so that a sprite
// keeps the original size and shows the kept part in its place.
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture2D* texture, const Rect& rectInPixels);  // null texture -> null
    // `offsetInOriginal`: the kept part's top-left corner in the original picture, pixels, top-left origin.
    static SpriteFrame* createTrimmed(Texture2D* texture, const Rect& rectInPixels, const Vec2& offsetInOriginal,
                                      const Size& originalSize);
    static SpriteFrame* createWithTexture(Texture2D* texture);                  // the whole texture
    bool init(Texture2D* texture, const Rect& rectInPixels);
    bool init(Texture2D* texture, const Rect& rectInPixels, const Vec2& offsetInOriginal, const Size& originalSize);

    Texture2D* getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }                   // pixels, top-left origin
    const Vec2& getOffsetInOriginal() const { return offset_; }     // (0, 0) untrimmed
    const Size& getOriginalSize() const { return originalSize_; }  // design units = pixels here
    bool isTrimmed() const { return !(rect_.size == originalSize_); }

    ~SpriteFrame() override;

protected:
    SpriteFrame() = default;

private:
    Texture2D* texture_ = nullptr;  // retained
    Rect rect_;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace bb
