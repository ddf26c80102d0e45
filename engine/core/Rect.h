#pragma once

#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

namespace bb {

// Axis-aligned rectangle: bottom-left origin plus size.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width * 0.5f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height * 0.5f; }
    float getMaxY() const { return origin.y + size.height; }
    Vec2 getCenter() const { return {getMidX(), getMidY()}; }

    // Edges count as inside.
    bool containsPoint(const Vec2& p) const;
    // Two rectangles are apart only when one lies strictly left of, right of, above or
    // below the other; touching edges intersect.
    bool intersectsRect(const Rect& other) const;
    Rect unionWithRect(const Rect& other) const;
    bool equals(const Rect& other) const { return origin == other.origin && size == other.size; }
    bool operator==(const Rect& other) const { return equals(other); }

    static const Rect ZERO;
};

inline const Rect Rect::ZERO{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace bb
