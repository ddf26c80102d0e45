#include "engine/resources/BandPieces.h"

#include <algorithm>

namespace bb {
namespace {

bool touchVertically(const Rect& upper, const Rect& lower) {
    return upper.origin.y + upper.size.height == lower.origin.y;
}

// Adds `x` to the cuts of `band` when it falls strictly inside it and is not there yet; says
// whether it was added.
bool addCut(const Rect& band, float x, std::vector<float>& cuts) {
    if (x <= band.origin.x || x >= band.origin.x + band.size.width) return false;
    if (std::find(cuts.begin(), cuts.end(), x) != cuts.end()) return false;
    cuts.push_back(x);
    return true;
}

// Cuts `band` wherever `other`, touching it, has a corner: its sides and its own cuts.
bool cutAtCornersOf(const Rect& band, const Rect& other, const std::vector<float>& otherCuts, std::vector<float>& cuts) {
    bool added = addCut(band, other.origin.x, cuts);
    added = addCut(band, other.origin.x + other.size.width, cuts) || added;
    for (float x : otherCuts) added = addCut(band, x, cuts) || added;
    return added;
}

}  // namespace

void cutBandsIntoPieces(const std::vector<Rect>& bands, std::vector<Rect>& pieces) {
    pieces.clear();
    // Worked out once, when the sheet is read. A cut runs through a band from top to bottom, so
    // a cut made for the band below puts corners on the band above too: go on until none is new.
    std::vector<std::vector<float>> cuts(bands.size());
    for (bool added = true; added;) {
        added = false;
        for (size_t i = 0; i + 1 < bands.size(); ++i) {
            if (!touchVertically(bands[i], bands[i + 1])) continue;
            added = cutAtCornersOf(bands[i], bands[i + 1], cuts[i + 1], cuts[i]) || added;
            added = cutAtCornersOf(bands[i + 1], bands[i], cuts[i], cuts[i + 1]) || added;
        }
    }
    for (size_t i = 0; i < bands.size(); ++i) {
        const Rect& band = bands[i];
        std::vector<float>& edges = cuts[i];
        std::sort(edges.begin(), edges.end());
        edges.push_back(band.origin.x + band.size.width);
        float left = band.origin.x;
        for (float right : edges) {
            pieces.emplace_back(left, band.origin.y, right - left, band.size.height);
            left = right;
        }
    }
}

}  // namespace bb
