#pragma once

#include "engine/render/ConvexQuad.h"
#include "engine/render/RectangleCut.h"
#include "engine/render/RenderDevice.h"

#include <cstddef>

#include <vector>

namespace bb {

// Pixels a frame need not fill: what an earlier quad would draw under the fully opaque inside of
// a sprite drawn after it, which ends as that sprite's colour whatever was under it.
//
// While the scene is drawn, sprites hand in their opaque insides (design units) as occluders,
// each with the number of quads drawn before it. At the end of the frame a large quad that is
// axis-aligned and of one colour (a background, or a sprite under another) is cut: each occluder
// after it is snapped inward to whole framebuffer pixels, and the rest of the quad is drawn as
// pieces (RectangleCut) whose texture coordinates are interpolated from the quad's, so each
// piece samples what the whole quad did there. Pieces meet on whole pixel lines, each worked
// out from its pixel alone, so no pixel is left out or filled twice. A quad is cut only when
// the pixels saved pay for the extra quads (about 1 us of set-up each on the software
// rasteriser, as many as 800 pixels filled). A slanted quad of one colour (a fan quad of a
// sprite's outline, a turned sprite) is cut alike: its box widened to whole pixels is cut, and
// the quad is clipped to each piece of the box (ConvexQuad), each clipped part drawn as a fan of
// quads, a piece the quad misses not at all; each of those quads costs its 800 pixels. A sprite's
// fan of quads is cut as its one convex outline; a lone slanted quad that shares a corner with
// the quad before or after it (a piece of a turned sprite's band) is not cut, as the points a
// cut puts on a shared edge are rounded off it and its neighbour may be cut elsewhere or not.
// Occluders stacked in one column (a lane of sprites) cut as their union; a cut of few holes
// keeps only those that pay for their pieces, and may use an occluder marked `further` (an
// inside that adds little on its own but can widen a stack).
class HiddenPixelCut {
public:
    // The frame's mapping: the design rectangle onto a framebuffer of that many pixels
    // (0 x 0: one pixel per design unit).
    void beginFrame(float left, float bottom, float width, float height, int framebufferWidth,
                    int framebufferHeight);
    // Nothing drawn from quad `firstQuadAfter` on is under it.
    void addOccluder(float left, float bottom, float right, float top, int firstQuadAfter, bool further = false);
    bool hasOccluders() const { return !occluders_.empty(); }

    // The pieces left showing by the occluders after them of the quads of `quads` (the frame's,
    // a run of them ending at `end`) from number `index` on that are cut as one: `taken` of them,
    // one or a sprite's fan of slanted quads. Null (and `count` 0) when they stay whole: not such
    // quads, nothing over them, or not worth cutting.
    const Quad* cut(const Quad* quads, int index, int end, int& taken, int& count);

    static constexpr long long kQuadCostPixels = 800;
    // Holes up to this many are judged one by one; more are taken all or none.
    static constexpr std::size_t kFewHoles = 6;
    // Holes up to this many are merged first (a lane of a few stacked sprites, their insides and
    // further ones); more come from a crowd that no merging brings down to a few.
    static constexpr std::size_t kMostToMerge = 4 * kFewHoles;

private:
    struct Occluder {
        PixelRect pixels;   // snapped inward
        int firstQuadAfter;
        bool further;
    };
    int pixelLineX(float x, bool roundUp) const;   // the pixel line at or next to x
    int pixelLineY(float y, bool roundUp) const;
    float designX(int column) const;
    float designY(int row) const;
    bool findArea(const Quad* quads, int count, PixelRect& area) const;
    bool findHoles(const PixelRect& area, int index, bool withFurther, std::size_t most);
    void mergeStackedHoles();
    long long netSaving(const PixelRect& area);
    long long dropHolesThatDoNotPay(const PixelRect& area, long long net);
    void writePieces(const Quad& quad, const PixelRect& area);
    struct Bounds {
        float left, bottom, right, top;
    };
    Bounds boundsOf(const PixelRect& piece, const PixelRect& area) const;
    // The slanted quad's part in `piece` of `area` (clipped only where the piece ends inside it).
    void clipToPiece(const PixelRect& piece, const PixelRect& area, ConvexQuad::Polygon& part) const;
    // How the slanted quad meets a piece: one it holds whole or misses needs no clipping.
    enum class Overlap { None, Whole, Part };
    Overlap overlapOf(const PixelRect& piece, const PixelRect& area) const;
    long long slantedNetSaving(const PixelRect& area) const;
    void writeSlantedPieces(const PixelRect& area);

    float left_ = 0, bottom_ = 0, width_ = 0, height_ = 0;
    float pixelsPerUnitX_ = 1, pixelsPerUnitY_ = 1;
    PixelRect screen_{0, 0, 0, 0};
    std::vector<Occluder> occluders_;
    std::vector<PixelRect> holes_;
    std::vector<PixelRect> pieces_;
    std::vector<Quad> pieceQuads_;
    RectangleCut rectangleCut_;
    bool slanted_ = false;       // the quad being cut is not axis-aligned: slantedQuad_ holds it
    ConvexQuad slantedQuad_;
    double slantedPixels_ = 0;   // its pixels inside its area
};

}  // namespace bb
