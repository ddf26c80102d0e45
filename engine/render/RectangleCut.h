#pragma once

#include <vector>

namespace bb {

// A rectangle of whole framebuffer pixels: columns left .. right - 1, rows bottom .. top - 1.
struct PixelRect {
    int left, bottom, right, top;
    bool isEmpty() const { return right <= left || top <= bottom; }
    long long area() const { return isEmpty() ? 0 : static_cast<long long>(right - left) * (top - bottom); }
};

// Cuts holes out of a rectangle: the rest as few rectangles as a sweep finds. The area is swept
// in slabs of rows between the holes' bottom and top edges; in each slab the columns no hole
// covers are the gaps, and a gap that goes on unchanged from the slab below extends the piece
// it started instead of starting one. Pieces do not overlap, cover every pixel of the area that
// no hole covers and no other, and share whole pixel edges, so drawn side by side they fill
// exactly what the area filled less the holes.
//
// Holes may overlap one another, touch, or reach out of the area (only the part inside counts).
// Keeps its working arrays between calls, so after the first frames it allocates nothing.
class RectangleCut {
public:
    // `pieces` is cleared first. With no hole inside the area the one piece is the area.
    void cut(const PixelRect& area, const PixelRect* holes, int holeCount, std::vector<PixelRect>& pieces);

private:
    struct Gap {
        int left, right;
        int bottom;   // where the piece this gap belongs to started
    };
    void findGaps(const PixelRect& area, int bottom, int top);
    void closeAndContinue(int slabBottom, std::vector<PixelRect>& pieces);

    std::vector<PixelRect> inside_;      // the holes clipped to the area, by left edge
    std::vector<int> edges_;             // slab edges: every hole's bottom and top, and the area's
    std::vector<Gap> gaps_;              // the current slab's gaps
    std::vector<Gap> open_;              // pieces not yet closed, by left edge
    std::vector<Gap> stillOpen_;
};

}  // namespace bb
