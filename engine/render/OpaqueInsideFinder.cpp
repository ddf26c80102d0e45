#include "engine/render/OpaqueInsideFinder.h"

#include <algorithm>

namespace bb {

OpaqueInsideFinder::OpaqueInsideFinder(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), deep_(static_cast<size_t>(width_)),
      heights_(static_cast<size_t>(width_), 0) {
    for (std::vector<uint8_t>& row : wide_) row.assign(static_cast<size_t>(width_), 0);
}

void OpaqueInsideFinder::addRows(int firstRow, int rows, const uint8_t* rgba) {
    if (firstRow != rowsGiven_) rowsGiven_ = height_ + 1;   // out of order: nothing is found
    if (rowsGiven_ > height_ || !rgba) return;
    for (int r = 0; r < rows && rowsGiven_ < height_; ++r) addRow(rgba + static_cast<size_t>(r) * width_ * 4);
}

void OpaqueInsideFinder::addRow(const uint8_t* rgba) {
    std::vector<uint8_t>& wide = wide_[rowsGiven_ % 3];
    for (int x = 0; x < width_; ++x) {
        const bool opaqueHere = rgba[x * 4 + 3] == 255;
        const bool left = x > 0 && rgba[(x - 1) * 4 + 3] == 255;
        const bool right = x + 1 < width_ && rgba[(x + 1) * 4 + 3] == 255;
        wide[static_cast<size_t>(x)] = opaqueHere && left && right;
    }
    // With this row known, the one above it is settled (the first row never is deep: the edge).
    const int y = rowsGiven_ - 1;
    if (y >= 1) {
        const std::vector<uint8_t>& above = wide_[(y - 1) % 3];
        const std::vector<uint8_t>& at = wide_[y % 3];
        for (size_t x = 0; x < deep_.size(); ++x) deep_[x] = above[x] && at[x] && wide[x];
        sweep(y, deep_.data());
    }
    ++rowsGiven_;
}

// The run heights ending at row y form a histogram; each bar the stack pops closes the widest
// rectangle of its height, which cannot grow up, left or right. Those of the row before that
// could grow down into this one are dropped: the grown one adds at least as many texels.
void OpaqueInsideFinder::sweep(int y, const uint8_t* deep) {
    shallowBefore_.resize(static_cast<size_t>(width_) + 1);
    for (int x = 0; x < width_; ++x)
        shallowBefore_[static_cast<size_t>(x) + 1] = shallowBefore_[static_cast<size_t>(x)] + (deep[x] ? 0 : 1);
    for (const Box& box : lastRow_)
        if (shallowBefore_[static_cast<size_t>(box.x + box.w)] != shallowBefore_[static_cast<size_t>(box.x)])
            candidates_.push_back(box);
    lastRow_.clear();
    for (int x = 0; x < width_; ++x) heights_[static_cast<size_t>(x)] = deep[x] ? heights_[static_cast<size_t>(x)] + 1 : 0;
    stack_.clear();
    for (int x = 0; x <= width_; ++x) {
        const int h = x < width_ ? heights_[static_cast<size_t>(x)] : 0;
        while (!stack_.empty() && heights_[static_cast<size_t>(stack_.back())] >= h) {
            const int top = heights_[static_cast<size_t>(stack_.back())];
            stack_.pop_back();
            const int left = stack_.empty() ? 0 : stack_.back() + 1;
            const bool tallest = stack_.empty() || heights_[static_cast<size_t>(stack_.back())] < top;
            if (top > 0 && tallest) lastRow_.push_back(Box{left, y - top + 1, x - left, top});
        }
        if (x < width_) stack_.push_back(x);
    }
}

// Texels of `box` already under one of `chosen` (at most three), by inclusion and exclusion.
long OpaqueInsideFinder::coveredBy(const Box& box, const std::vector<Box>& chosen) {
    long covered = 0;
    const size_t n = chosen.size();
    for (unsigned subset = 1; subset < (1u << n); ++subset) {
        Box common = box;
        bool empty = false;
        int members = 0;
        for (size_t i = 0; i < n && !empty; ++i) {
            if (!(subset & (1u << i))) continue;
            ++members;
            const Box& c = chosen[i];
            const int x0 = std::max(common.x, c.x), y0 = std::max(common.y, c.y);
            const int x1 = std::min(common.x + common.w, c.x + c.w), y1 = std::min(common.y + common.h, c.y + c.h);
            empty = x1 <= x0 || y1 <= y0;
            common = Box{x0, y0, x1 - x0, y1 - y0};
        }
        if (!empty) covered += (members % 2 ? 1 : -1) * common.area();
    }
    return covered;
}

std::vector<Rect> OpaqueInsideFinder::insides() {
    std::vector<Rect> found;
    if (rowsGiven_ != height_) return found;
    // The row swept last is the one above the picture's last row, which is never deep.
    candidates_.insert(candidates_.end(), lastRow_.begin(), lastRow_.end());
    lastRow_.clear();
    // Largest first: none smaller than the best gain so far can beat it.
    std::sort(candidates_.begin(), candidates_.end(), [](const Box& a, const Box& b) { return a.area() > b.area(); });
    std::vector<Box> chosen;
    while (static_cast<int>(chosen.size()) < kMostInsides) {
        long bestGain = 0;
        const Box* best = nullptr;
        for (const Box& c : candidates_) {
            if (c.area() < bestGain) break;
            const long gain = c.area() - coveredBy(c, chosen);
            if (gain > bestGain || (gain == bestGain && best && c.comesAfter(*best))) {
                bestGain = gain;
                best = &c;
            }
        }
        if (!best || bestGain < kLeastGain) break;
        chosen.push_back(*best);
    }
    for (const Box& b : chosen)
        found.emplace_back(static_cast<float>(b.x), static_cast<float>(b.y), static_cast<float>(b.w), static_cast<float>(b.h));
    return found;
}

std::vector<Rect> OpaqueInsideFinder::find(const uint8_t* rgba, int width, int height) {
    OpaqueInsideFinder finder(width, height);
    finder.addRows(0, height, rgba);
    return finder.insides();
}

}  // namespace bb
