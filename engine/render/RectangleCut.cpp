#include "engine/render/RectangleCut.h"

#include <algorithm>

namespace bb {

void RectangleCut::cut(const PixelRect& area, const PixelRect* holes, int holeCount, std::vector<PixelRect>& pieces) {
    pieces.clear();
    if (area.isEmpty()) return;
    inside_.clear();
    edges_.clear();
    edges_.push_back(area.bottom);
    edges_.push_back(area.top);
    for (int i = 0; i < holeCount; ++i) {
        const PixelRect hole{std::max(holes[i].left, area.left), std::max(holes[i].bottom, area.bottom),
                             std::min(holes[i].right, area.right), std::min(holes[i].top, area.top)};
        if (hole.isEmpty()) continue;
        inside_.push_back(hole);
        edges_.push_back(hole.bottom);
        edges_.push_back(hole.top);
    }
    if (inside_.empty()) {
        pieces.push_back(area);
        return;
    }
    std::sort(edges_.begin(), edges_.end());
    edges_.erase(std::unique(edges_.begin(), edges_.end()), edges_.end());
    std::sort(inside_.begin(), inside_.end(), [](const PixelRect& a, const PixelRect& b) { return a.left < b.left; });
    open_.clear();
    for (size_t i = 0; i + 1 < edges_.size(); ++i) {
        findGaps(area, edges_[i], edges_[i + 1]);
        closeAndContinue(edges_[i], pieces);
    }
    for (const Gap& gap : open_) pieces.push_back(PixelRect{gap.left, gap.bottom, gap.right, area.top});
}

// The columns of rows bottom .. top - 1 that no hole covers. A hole covers the whole slab or
// none of it, since every hole edge is a slab edge.
void RectangleCut::findGaps(const PixelRect& area, int bottom, int top) {
    gaps_.clear();
    int x = area.left;   // columns left of x are covered or already in a gap
    for (const PixelRect& hole : inside_) {
        if (hole.bottom > bottom || hole.top < top) continue;
        if (hole.left > x) gaps_.push_back(Gap{x, hole.left, bottom});
        x = std::max(x, hole.right);
    }
    if (x < area.right) gaps_.push_back(Gap{x, area.right, bottom});
}

// Open pieces whose gap the slab from `slabBottom` has too go on; the others end there.
void RectangleCut::closeAndContinue(int slabBottom, std::vector<PixelRect>& pieces) {
    stillOpen_.clear();
    size_t o = 0;
    for (Gap gap : gaps_) {
        while (o < open_.size() && open_[o].left < gap.left) {
            pieces.push_back(PixelRect{open_[o].left, open_[o].bottom, open_[o].right, slabBottom});
            ++o;
        }
        if (o < open_.size() && open_[o].left == gap.left && open_[o].right == gap.right) {
            gap.bottom = open_[o].bottom;
            ++o;
        }
        stillOpen_.push_back(gap);
    }
    for (; o < open_.size(); ++o)
        pieces.push_back(PixelRect{open_[o].left, open_[o].bottom, open_[o].right, slabBottom});
    open_.swap(stillOpen_);
}

}  // namespace bb
