#pragma once

#include "engine/render/RenderDevice.h"

namespace bb {

// The area of a quad that falls inside the rectangle [left, right] x [bottom, top], in the
// units of its positions: what the rasteriser fills for it on a target of that rectangle.
// A quad is drawn as the triangles (0, 1, 2) and (2, 1, 3) of its corners, so that is what is
// measured, whatever its shape (rotated, flipped, sheared or folded over itself).
float clippedQuadArea(const Quad& quad, float left, float bottom, float right, float top);

}  // namespace bb
