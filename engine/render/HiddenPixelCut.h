#pragma once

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
// rasteriser, as many as 800 pixels filled). Occluders stacked in one column (a lane of sprites)
// cut as their union; a cut of few holes keeps only those that pay for their pieces, and may use
// an occluder marked `further` (an inside that adds little on its own but can widen a stack).
class HiddenPixelCut {
public:
    // The frame's mapping: the design rectangle onto a framebuffer of that many pixels
    // (0 x 0: one pixel per design unit).
    void beginFrame(float left, float bottom, float width, float height, int framebufferWidth,
                    int framebufferHeight);
    // Nothing drawn from quad `firstQuadAfter` on is under it.
    void addOccluder(float left, float bottom, float right, float top, int firstQuadAfter, bool further = false);
    bool hasOccluders() const { return !occluders_.empty(); }

    // The pieces of quad number `index` left showing by the occluders after it, or null (and
    // `count` 0) when it stays whole: not such a quad, nothing over it, or not worth cutting.
    const Quad* cut(const Quad& quad, int index, int& count);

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
    bool findArea(const Quad& quad, PixelRect& area) const;
    bool findHoles(const PixelRect& area, int index, bool withFurther, std::size_t most);
    void mergeStackedHoles();
    long long netSaving(const PixelRect& area);
    long long dropHolesThatDoNotPay(const PixelRect& area, long long net);
    void writePieces(const Quad& quad, const PixelRect& area);

    float left_ = 0, bottom_ = 0, width_ = 0, height_ = 0;
    float pixelsPerUnitX_ = 1, pixelsPerUnitY_ = 1;
    PixelRect screen_{0, 0, 0, 0};
    std::vector<Occluder> occluders_;
    std::vector<PixelRect> holes_;
    std::vector<PixelRect> pieces_;
    std::vector<Quad> pieceQuads_;
    RectangleCut rectangleCut_;
};

}  // namespace bb
