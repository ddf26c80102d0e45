#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Size.h"

namespace bb {

class Texture2D;

// A rectangle of a texture that a sprite shows: one picture of a sprite sheet, or a whole
// picture. The rectangle is in texture pixels with a top-left origin (as the sheet lists it).
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture2D* texture, const Rect& rectInPixels);  // null texture -> null
    static SpriteFrame* createWithTexture(Texture2D* texture);                  // the whole texture
    bool init(Texture2D* texture, const Rect& rectInPixels);

    Texture2D* getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }       // pixels, top-left origin
    Size getOriginalSize() const { return rect_.size; }  // design units = pixels here

    ~SpriteFrame() override;

protected:
    SpriteFrame() = default;

private:
    Texture2D* texture_ = nullptr;  // retained
    Rect rect_;
};

}  // namespace bb
