#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"

namespace bb {

// 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Rect applyToRect(const Rect& r) const;   // bounding box of the four mapped corners
    AffineTransform inverted() const;        // identity when not invertible
    bool operator==(const AffineTransform& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }

    // `first` applied, then `then`: concat(first, then).apply(p) == then.apply(first.apply(p)).
    // Inline: it runs once per moving node per frame.
    static AffineTransform concat(const AffineTransform& first, const AffineTransform& then) {
        return {first.a * then.a + first.b * then.c,  first.a * then.b + first.b * then.d,
                first.c * then.a + first.d * then.c,  first.c * then.b + first.d * then.d,
                first.tx * then.a + first.ty * then.c + then.tx, first.tx * then.b + first.ty * then.d + then.ty};
    }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static AffineTransform rotationClockwise(float degrees);

    static const AffineTransform IDENTITY;
};

inline const AffineTransform AffineTransform::IDENTITY{1, 0, 0, 1, 0, 0};

}  // namespace bb
