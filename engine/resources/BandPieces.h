#pragma once

#include "engine/core/Rect.h"

#include <vector>

namespace bb {

// Cuts a frame's bands (texture pixels, top-left origin, top to bottom, not overlapping) into
// the rectangles a sprite draws, so that two pieces that touch always share a whole edge.
//
// Why: where a narrow band sits on a wide one, the narrow one's corners would lie in the middle
// of the wide one's edge (a T-junction). Rounding puts such a corner a hair off that edge, and a
// pixel whose centre falls in the hair is filled by neither quad: a hole in the picture. So a band
// is cut into columns wherever a band touching it above or below has a corner: where that band
// starts or ends, and where it was cut itself (a cut runs through a whole band, so a cut for the
// band below puts corners on the band above). Every corner then is a corner of each piece it
// touches, and pieces whose corners are worked out the same way from the same pixel coordinates
// meet without a gap or an overlap. Only a turned sprite needs them: unturned, a corner on a
// neighbour's edge lies on it exactly (both have the same y, and the edge has no slope).
void cutBandsIntoPieces(const std::vector<Rect>& bands, std::vector<Rect>& pieces);

}  // namespace bb
