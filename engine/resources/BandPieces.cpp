#include "engine/resources/BandPieces.h"

#include <algorithm>

namespace bb {
namespace {

bool touchVertically(const Rect& upper, const Rect& lower) {
    return upper.origin.y + upper.size.height == lower.origin.y;
}

// Adds `x` to the cuts of `band` when it falls strictly inside it.
void addCut(const Rect& band, float x, std::vector<float>& cuts) {
    if (x > band.origin.x && x < band.origin.x + band.size.width) cuts.push_back(x);
}

}  // namespace

void cutBandsIntoPieces(const std::vector<Rect>& bands, std::vector<Rect>& pieces) {
    pieces.clear();
    for (size_t i = 0; i < bands.size(); ++i) {
        const Rect& band = bands[i];
        std::vector<float> cuts;   // at most four; worked out once, when the sheet is read
        cuts.reserve(4);
        for (size_t j : {i - 1, i + 1}) {
            if (j >= bands.size()) continue;   // i - 1 wraps round for the first band
            const Rect& other = bands[j];
            if (j < i ? !touchVertically(other, band) : !touchVertically(band, other)) continue;
            addCut(band, other.origin.x, cuts);
            addCut(band, other.origin.x + other.size.width, cuts);
        }
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        float left = band.origin.x;
        cuts.push_back(band.origin.x + band.size.width);
        for (float right : cuts) {
            pieces.emplace_back(left, band.origin.y, right - left, band.size.height);
            left = right;
        }
    }
}

}  // namespace bb
