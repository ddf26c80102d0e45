#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

#include <vector>

namespace bb {

class Texture2D;

// A rectangle of a texture that a sprite shows: one picture of a sprite sheet, or a whole
// picture. The rectangle is in texture pixels with a top-left origin (as the sheet lists it).
// A sheet may keep only the part of a picture that is not transparent: the frame then also
// knows the picture's original size and where the kept part lies in it, so that a sprite
// keeps the original size and shows the kept part in its place. A kept part that is mostly
// clear around an outline may be cut further into bands of rows (each only as wide as what
// shows in it); a sprite then draws one quad per band, and the clear corners not at all. It may
// also have a convex outline of a few corners that holds all it shows, drawn as a fan of quads.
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
    // Parts of the rectangle that hold all it shows, in texture pixels (top-left origin), top to
    // bottom and not overlapping; empty: the rectangle is drawn whole. The sheet's reader checks
    // them, so this only keeps them.
    const std::vector<Rect>& getBands() const { return bands_; }
    void setBands(std::vector<Rect> bands);
    // The bands cut so that pieces that touch share whole edges (BandPieces.h): what a sprite draws.
    const std::vector<Rect>& getPieces() const { return pieces_; }
    // Rectangles of the rectangle (texture pixels, top-left origin) whose every texel is opaque,
    // a texel in from the nearest one that is not, so linear filtering inside them reads opaque
    // texels only: a sprite drawing the frame at full opacity hides whatever is under them.
    const std::vector<Rect>& getOpaqueInsides() const { return opaqueInsides_; }
    void setOpaqueInsides(std::vector<Rect> insides) { opaqueInsides_ = std::move(insides); }
    // Further such rectangles, each adding little on its own: the renderer uses them only where
    // they pay (HiddenPixelCut).
    const std::vector<Rect>& getFurtherOpaqueInsides() const { return furtherOpaqueInsides_; }
    void setFurtherOpaqueInsides(std::vector<Rect> insides) { furtherOpaqueInsides_ = std::move(insides); }

    // Corners of a convex polygon (texture pixels, top-left origin, counter-clockwise as the
    // picture is seen, 3 to 8) outside which linear filtering reads only clear texels: drawn as
    // a fan of quads it shows what the rectangle shows. Empty: none. The sheet's reader checks it.
    const std::vector<Vec2>& getOutline() const { return outline_; }
    void setOutline(std::vector<Vec2> corners) { outline_ = std::move(corners); }

    ~SpriteFrame() override;

protected:
    SpriteFrame() = default;

private:
    Texture2D* texture_ = nullptr;  // retained
    Rect rect_;
    Vec2 offset_;
    Size originalSize_;
    std::vector<Rect> bands_;
    std::vector<Rect> pieces_;
    std::vector<Rect> opaqueInsides_;
    std::vector<Rect> furtherOpaqueInsides_;
    std::vector<Vec2> outline_;
};

}  // namespace bb
