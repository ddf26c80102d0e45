#include "engine/render/HiddenPixelCut.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace bb {
namespace {

// A hole smaller than this adds more set-up than it saves filling (it costs a piece or two).
constexpr long long kSmallestHole = 2 * HiddenPixelCut::kQuadCostPixels;

uint32_t colourOf(const QuadVertex& corner) {
    uint32_t colour;
    std::memcpy(&colour, &corner.r, sizeof colour);
    return colour;
}

// Corners in the renderer's order (bottom-left, bottom-right, top-left, top-right) of a quad
// whose edges are parallel to the axes, and whose texture coordinates follow them, in one colour.
bool isAxisAlignedAndPlain(const Quad& quad) {
    const QuadVertex* v = quad.corners;
    return v[0].y == v[1].y && v[2].y == v[3].y && v[0].x == v[2].x && v[1].x == v[3].x && v[0].x != v[1].x &&
           v[0].y != v[2].y && v[0].u.bits() == v[2].u.bits() && v[1].u.bits() == v[3].u.bits() &&
           v[0].v.bits() == v[1].v.bits() && v[2].v.bits() == v[3].v.bits() && colourOf(v[0]) == colourOf(v[1]) &&
           colourOf(v[0]) == colourOf(v[2]) && colourOf(v[0]) == colourOf(v[3]);
}

bool sharesACorner(const Quad& a, const Quad& b) {
    for (const QuadVertex& p : a.corners)
        for (const QuadVertex& q : b.corners)
            if (p.x == q.x && p.y == q.y) return true;
    return false;
}

PixelRect intersection(const PixelRect& a, const PixelRect& b) {
    return PixelRect{std::max(a.left, b.left), std::max(a.bottom, b.bottom), std::min(a.right, b.right),
                     std::min(a.top, b.top)};
}

}  // namespace

void HiddenPixelCut::beginFrame(float left, float bottom, float width, float height, int framebufferWidth,
                                int framebufferHeight) {
    left_ = left;
    bottom_ = bottom;
    width_ = width;
    height_ = height;
    const bool sized = framebufferWidth > 0 && framebufferHeight > 0 && width > 0 && height > 0;
    pixelsPerUnitX_ = sized ? static_cast<float>(framebufferWidth) / width : 1.f;
    pixelsPerUnitY_ = sized ? static_cast<float>(framebufferHeight) / height : 1.f;
    screen_ = sized ? PixelRect{0, 0, framebufferWidth, framebufferHeight}
                    : PixelRect{0, 0, static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
    occluders_.clear();
}

int HiddenPixelCut::pixelLineX(float x, bool roundUp) const {
    const float pixels = (x - left_) * pixelsPerUnitX_;
    const float beyond = static_cast<float>(screen_.right) + 1.f;   // far enough off, and no overflow
    return static_cast<int>(std::clamp(roundUp ? std::ceil(pixels) : std::floor(pixels), -1.f, beyond));
}

int HiddenPixelCut::pixelLineY(float y, bool roundUp) const {
    const float pixels = (y - bottom_) * pixelsPerUnitY_;
    const float beyond = static_cast<float>(screen_.top) + 1.f;
    return static_cast<int>(std::clamp(roundUp ? std::ceil(pixels) : std::floor(pixels), -1.f, beyond));
}

void HiddenPixelCut::addOccluder(float left, float bottom, float right, float top, int firstQuadAfter,
                                 bool further) {
    // Rounded inward: only pixels wholly inside it (and so their centres) count as hidden.
    const PixelRect snapped{pixelLineX(left, true), pixelLineY(bottom, true), pixelLineX(right, false),
                            pixelLineY(top, false)};
    const PixelRect onScreen = intersection(snapped, screen_);
    if (onScreen.area() < kSmallestHole) return;
    occluders_.push_back(Occluder{onScreen, firstQuadAfter, further});
}

float HiddenPixelCut::designX(int column) const {
    return static_cast<float>(column) / pixelsPerUnitX_ + left_;
}

float HiddenPixelCut::designY(int row) const {
    return static_cast<float>(row) / pixelsPerUnitY_ + bottom_;
}

// The quads' box on screen, widened to whole pixels; its edges clipped to the visible rectangle.
bool HiddenPixelCut::findArea(const Quad* quads, int count, PixelRect& area) const {
    float left = quads[0].corners[0].x, right = left, bottom = quads[0].corners[0].y, top = bottom;
    for (int q = 0; q < count; ++q)
        for (const QuadVertex& corner : quads[q].corners) {
            left = std::min(left, corner.x), right = std::max(right, corner.x);
            bottom = std::min(bottom, corner.y), top = std::max(top, corner.y);
        }
    area = intersection(PixelRect{pixelLineX(left, false), pixelLineY(bottom, false), pixelLineX(right, true),
                                  pixelLineY(top, true)},
                        screen_);
    return area.area() >= kSmallestHole;
}

// The holes the occluders after quad `index` make in its area, with the further ones or not;
// stops once there are more than `most`.
bool HiddenPixelCut::findHoles(const PixelRect& area, int index, bool withFurther, std::size_t most) {
    holes_.clear();
    // Occluders come in the order they were drawn: those after the quad are the last ones.
    const auto after = std::partition_point(occluders_.begin(), occluders_.end(),
                                            [index](const Occluder& o) { return o.firstQuadAfter <= index; });
    for (auto occluder = after; occluder != occluders_.end(); ++occluder) {
        if (occluder->further && !withFurther) continue;
        if (intersection(occluder->pixels, area).area() < kSmallestHole) continue;
        holes_.push_back(occluder->pixels);
        if (holes_.size() > most) break;
    }
    return !holes_.empty();
}

// Holes of the same columns that overlap or touch become their union, one rectangle: a lane of
// stacked sprites (each hiding part of those below) counts as a few holes, not one per sprite.
void HiddenPixelCut::mergeStackedHoles() {
    std::sort(holes_.begin(), holes_.end(), [](const PixelRect& a, const PixelRect& b) {
        return a.left != b.left ? a.left < b.left : a.right != b.right ? a.right < b.right : a.bottom < b.bottom;
    });
    size_t kept = 0;
    for (const PixelRect& hole : holes_) {
        PixelRect* last = kept > 0 ? &holes_[kept - 1] : nullptr;
        if (last && last->left == hole.left && last->right == hole.right && hole.bottom <= last->top)
            last->top = std::max(last->top, hole.top);
        else
            holes_[kept++] = hole;
    }
    holes_.resize(kept);
}

// The pixels cutting the area by the holes saves, less the set-up of the pieces beyond the one
// quad it was (an area hidden whole saves a quad's too); the pieces are left in pieces_.
long long HiddenPixelCut::netSaving(const PixelRect& area) {
    rectangleCut_.cut(area, holes_.data(), static_cast<int>(holes_.size()), pieces_);
    if (slanted_) return slantedNetSaving(area);
    long long kept = 0;
    for (const PixelRect& piece : pieces_) kept += piece.area();
    return area.area() - kept - (static_cast<long long>(pieces_.size()) - 1) * kQuadCostPixels;
}

// Each hole in turn, the smallest first, is left out when the cut saves more without it (a sliver
// that costs its own slab of pieces, a narrow hole a wider one nearly covers: the wider one is
// kept); the pieces of what is kept stay in pieces_.
long long HiddenPixelCut::dropHolesThatDoNotPay(const PixelRect& area, long long net) {
    std::sort(holes_.begin(), holes_.end(), [&area](const PixelRect& a, const PixelRect& b) {
        return intersection(a, area).area() < intersection(b, area).area();
    });
    bool piecesOfKept = true;   // pieces_ are those of the holes kept
    for (size_t i = 0; i < holes_.size() && holes_.size() > 1;) {
        const PixelRect hole = holes_[i];
        holes_.erase(holes_.begin() + static_cast<std::ptrdiff_t>(i));
        const long long without = netSaving(area);
        piecesOfKept = without > net;
        if (piecesOfKept) {
            net = without;
            continue;
        }
        holes_.insert(holes_.begin() + static_cast<std::ptrdiff_t>(i), hole);
        ++i;
    }
    if (!piecesOfKept) netSaving(area);
    return net;
}

const Quad* HiddenPixelCut::cut(const Quad* quads, int index, int end, int& taken, int& count) {
    count = 0;
    taken = 1;
    if (occluders_.empty()) return nullptr;
    const Quad& quad = quads[index];
    taken = ConvexQuad::fanLength(quads, index, end);
    slanted_ = taken > 1 || !isAxisAlignedAndPlain(quad);
    PixelRect area;
    if (!findArea(&quad, taken, area) || !findHoles(area, index, true, kMostToMerge)) return nullptr;
    if (slanted_) {
        if (taken == 1 && ((index > 0 && sharesACorner(quad, quads[index - 1])) ||
                           (index + 1 < end && sharesACorner(quad, quads[index + 1]))))
            return nullptr;
        if (!slantedQuad_.take(&quad, taken)) return nullptr;
        // Its whole polygon: a part off screen counts here as in the pieces, so only holes save.
        ConvexQuad::Polygon whole;
        clipToPiece(area, area, whole);
        slantedPixels_ = whole.area() * pixelsPerUnitX_ * pixelsPerUnitY_;
    }
    // Merging pays when it can bring the holes down to a few; a crowd is cut as it comes.
    if (holes_.size() <= kMostToMerge) mergeStackedHoles();
    if (holes_.size() > kFewHoles && !findHoles(area, index, false, SIZE_MAX)) return nullptr;
    long long net = netSaving(area);
    if (holes_.size() <= kFewHoles) net = dropHolesThatDoNotPay(area, net);
    if (net <= 0) return nullptr;
    if (slanted_)
        writeSlantedPieces(area);
    else
        writePieces(quad, area);
    count = static_cast<int>(pieceQuads_.size());
    // Not null though no piece is left (a quad wholly hidden): null would draw it whole.
    return count > 0 ? pieceQuads_.data() : &quad;
}

void HiddenPixelCut::writePieces(const Quad& quad, const PixelRect& area) {
    const QuadVertex* v = quad.corners;
    // The pieces' outer edges are the quad's own where it ends on screen, the screen's elsewhere.
    const float outerLeft = std::max(std::min(v[0].x, v[1].x), left_);
    const float outerRight = std::min(std::max(v[0].x, v[1].x), left_ + width_);
    const float outerBottom = std::max(std::min(v[0].y, v[2].y), bottom_);
    const float outerTop = std::min(std::max(v[0].y, v[2].y), bottom_ + height_);
    const auto xAt = [&](int column) {
        return column == area.left ? outerLeft : column == area.right ? outerRight : designX(column);
    };
    const auto yAt = [&](int row) {
        return row == area.bottom ? outerBottom : row == area.top ? outerTop : designY(row);
    };
    // Texture coordinates along each axis, straight from the quad's corners (a flip included).
    const float u0 = v[0].u.value(), u1 = v[1].u.value(), x0 = v[0].x, x1 = v[1].x;
    const float t0 = v[0].v.value(), t2 = v[2].v.value(), y0 = v[0].y, y2 = v[2].y;
    const auto uAt = [&](float x) { return TexCoord(u0 + (x - x0) / (x1 - x0) * (u1 - u0)); };
    const auto vAt = [&](float y) { return TexCoord(t0 + (y - y0) / (y2 - y0) * (t2 - t0)); };
    pieceQuads_.clear();
    for (const PixelRect& piece : pieces_) {
        const float left = xAt(piece.left), right = xAt(piece.right);
        const float bottom = yAt(piece.bottom), top = yAt(piece.top);
        Quad out = quad;
        const float xs[4] = {left, right, left, right};
        const float ys[4] = {bottom, bottom, top, top};
        for (int i = 0; i < 4; ++i) {
            out.corners[i].x = xs[i];
            out.corners[i].y = ys[i];
            out.corners[i].u = uAt(xs[i]);
            out.corners[i].v = vAt(ys[i]);
        }
        pieceQuads_.push_back(out);
    }
}

// Sides of the piece on the area's edges are not clipped (infinite): the quad lies inside them,
// or goes on off screen there.
HiddenPixelCut::Bounds HiddenPixelCut::boundsOf(const PixelRect& piece, const PixelRect& area) const {
    const float none = std::numeric_limits<float>::infinity();
    return Bounds{piece.left > area.left ? designX(piece.left) : -none,
                  piece.bottom > area.bottom ? designY(piece.bottom) : -none,
                  piece.right < area.right ? designX(piece.right) : none,
                  piece.top < area.top ? designY(piece.top) : none};
}

void HiddenPixelCut::clipToPiece(const PixelRect& piece, const PixelRect& area, ConvexQuad::Polygon& part) const {
    const Bounds b = boundsOf(piece, area);
    slantedQuad_.clip(b.left, b.bottom, b.right, b.top, part);
}

HiddenPixelCut::Overlap HiddenPixelCut::overlapOf(const PixelRect& piece, const PixelRect& area) const {
    const Bounds b = boundsOf(piece, area);
    if (slantedQuad_.misses(b.left, b.bottom, b.right, b.top)) return Overlap::None;
    return slantedQuad_.holds(b.left, b.bottom, b.right, b.top) ? Overlap::Whole : Overlap::Part;
}

long long HiddenPixelCut::slantedNetSaving(const PixelRect& area) const {
    double kept = 0;
    long long quads = 0;
    ConvexQuad::Polygon part;
    for (const PixelRect& piece : pieces_) {
        const Overlap overlap = overlapOf(piece, area);
        if (overlap == Overlap::None) continue;
        if (overlap == Overlap::Whole) {
            kept += double(designX(piece.right) - designX(piece.left)) * (designY(piece.top) - designY(piece.bottom));
            ++quads;
            continue;
        }
        clipToPiece(piece, area, part);
        kept += part.area();
        quads += part.fanQuads();
    }
    const double saved = slantedPixels_ - kept * pixelsPerUnitX_ * pixelsPerUnitY_;
    return std::llround(saved) - (quads - 1) * kQuadCostPixels;
}

void HiddenPixelCut::writeSlantedPieces(const PixelRect& area) {
    pieceQuads_.clear();
    ConvexQuad::Polygon part;
    for (const PixelRect& piece : pieces_) {
        const Overlap overlap = overlapOf(piece, area);
        if (overlap == Overlap::Whole)
            slantedQuad_.appendRectangle(designX(piece.left), designY(piece.bottom), designX(piece.right),
                                         designY(piece.top), pieceQuads_);
        if (overlap != Overlap::Part) continue;
        clipToPiece(piece, area, part);
        slantedQuad_.appendFan(part, pieceQuads_);
    }
}

}  // namespace bb
