/*
 * Tests and combines rectangles through their minimum and maximum edges.
 */
#include "engine/core/Rect.h"

#include <algorithm>

namespace bb {

bool Rect::containsPoint(const Vec2& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& other) const {
    return !(getMaxX() < other.getMinX() || other.getMaxX() < getMinX() ||
             getMaxY() < other.getMinY() || other.getMaxY() < getMinY());
}

// The result also covers any gap: (0, 0, 2, 2) with (5, 5, 1, 1) gives (0, 0, 6, 6). A zero-sized
// rectangle still pulls the result out to its origin.
Rect Rect::unionWithRect(const Rect& other) const {
    float minX = std::min(getMinX(), other.getMinX());
    float minY = std::min(getMinY(), other.getMinY());
    float maxX = std::max(getMaxX(), other.getMaxX());
    float maxY = std::max(getMaxY(), other.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace bb
