/*
 * Maps rectangles through a 2D affine transform, inverts the transform and builds rotations.
 */
#include "engine/core/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace bb {

// A rotation or skew can turn any of the four corners into an extreme one, so mapping just two
// opposite corners would not be enough.
Rect AffineTransform::applyToRect(const Rect& r) const {
    Vec2 p0 = apply({r.getMinX(), r.getMinY()});
    Vec2 p1 = apply({r.getMaxX(), r.getMinY()});
    Vec2 p2 = apply({r.getMinX(), r.getMaxY()});
    Vec2 p3 = apply({r.getMaxX(), r.getMaxY()});
    float minX = std::min(std::min(p0.x, p1.x), std::min(p2.x, p3.x));
    float maxX = std::max(std::max(p0.x, p1.x), std::max(p2.x, p3.x));
    float minY = std::min(std::min(p0.y, p1.y), std::min(p2.y, p3.y));
    float maxY = std::max(std::max(p0.y, p1.y), std::max(p2.y, p3.y));
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::inverted() const {
    float det = a * d - b * c;
    // A map that flattens the plane, such as scaling(0, 1), has determinant 0 and would divide by
    // zero below.
    if (det == 0.0f) return IDENTITY;
    float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

AffineTransform AffineTransform::rotationClockwise(float degrees) {
    float radians = degrees * 3.14159265358979f / 180.0f;
    float cs = std::cos(radians), sn = std::sin(radians);
    // For 90 degrees this is about {0, -1, 1, 0}, so (1, 0) maps to (0, -1): clockwise with y
    // pointing up.
    return {cs, -sn, sn, cs, 0, 0};
}

}  // namespace bb
