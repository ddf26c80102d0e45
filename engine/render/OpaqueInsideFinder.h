#pragma once

#include "engine/core/Rect.h"

#include <cstdint>
#include <tuple>
#include <vector>

namespace bb {

// Finds up to three rectangles of a picture whose every texel is opaque, a texel in from any
// that is not (the picture's edge counts as clear, so linear filtering inside them reads opaque
// texels only): what a sprite drawing the whole picture at full opacity hides, found for a
// picture that is not in a sheet as the sheet packer finds them for a frame. Rows are given in
// order, a band at a time, as a decoder hands them over: only three rows of opacity and a
// column of run heights are kept, never a copy of the picture. Each rectangle is in turn the
// one that adds the most texels to those before it (they may overlap: a round button is
// covered better by a cross than by its largest square), and one that adds fewer than
// kLeastGain is not kept, since it costs the renderer more quads than it saves.
class OpaqueInsideFinder {
public:
    static constexpr int kMostInsides = 3;
    static constexpr int kLeastGain = 1600;

    OpaqueInsideFinder(int width, int height);
    // Whole rows `firstRow` .. `firstRow + rows - 1` of RGBA pixels (straight or premultiplied:
    // only alpha is read), following the rows given before.
    void addRows(int firstRow, int rows, const uint8_t* rgba);
    // Texture pixels, top-left origin; empty when the rows given were not the whole picture.
    std::vector<Rect> insides();
    // The whole picture at once.
    static std::vector<Rect> find(const uint8_t* rgba, int width, int height);

private:
    struct Box {
        int x, y, w, h;   // top-left origin
        long area() const { return static_cast<long>(w) * h; }
        // Of two that add as much, the packer keeps the later in this order; so does the finder.
        bool comesAfter(const Box& o) const { return std::tie(x, y, w, h) > std::tie(o.x, o.y, o.w, o.h); }
    };
    void addRow(const uint8_t* rgba);
    void sweep(int y, const uint8_t* deep);   // row y's eroded opacity grows the run heights
    static long coveredBy(const Box& box, const std::vector<Box>& chosen);

    int width_;
    int height_;
    int rowsGiven_ = 0;
    // Opaque runs three wide, of the last three rows given (a ring): a texel is deep when its
    // column is in such a run in the rows above, at and below it.
    std::vector<uint8_t> wide_[3];
    std::vector<uint8_t> deep_;
    std::vector<int> heights_;   // deep texels in each column ending at the row swept last
    std::vector<int> stack_;
    std::vector<int> shallowBefore_;   // texels not deep left of each column in the row swept
    std::vector<Box> lastRow_;         // found at the row swept last: might still grow down
    std::vector<Box> candidates_;      // cannot grow in any direction
};

}  // namespace bb
