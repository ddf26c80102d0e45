#include "engine/render/ClippedArea.h"

#include <cmath>

namespace bb {
namespace {

struct Point {
    float x, y;
};

// A triangle clipped by four half-planes keeps at most 3 + 4 corners.
constexpr int kMaxCorners = 8;

struct Polygon {
    Point corners[kMaxCorners];
    int count = 0;
};

// Keeps the part of `in` where inside(p) >= 0 (Sutherland-Hodgman against one edge), where
// `inside` is linear along each side, so the crossing lies where it is zero.
template <typename Inside>
Polygon clip(const Polygon& in, Inside inside) {
    Polygon out;
    for (int i = 0; i < in.count; ++i) {
        const Point a = in.corners[i];
        const Point b = in.corners[(i + 1) % in.count];
        const float da = inside(a), db = inside(b);
        if (da >= 0) out.corners[out.count++] = a;
        if ((da >= 0) != (db >= 0)) {
            const float t = da / (da - db);
            out.corners[out.count++] = Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        }
    }
    return out;
}

float area(const Polygon& polygon) {
    float twice = 0;
    for (int i = 0; i < polygon.count; ++i) {
        const Point a = polygon.corners[i];
        const Point b = polygon.corners[(i + 1) % polygon.count];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) * 0.5f;
}

float clippedTriangleArea(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c, float left, float bottom,
                          float right, float top) {
    Polygon p;
    p.corners[0] = Point{a.x, a.y};
    p.corners[1] = Point{b.x, b.y};
    p.corners[2] = Point{c.x, c.y};
    p.count = 3;
    p = clip(p, [left](Point q) { return q.x - left; });
    p = clip(p, [right](Point q) { return right - q.x; });
    p = clip(p, [bottom](Point q) { return q.y - bottom; });
    p = clip(p, [top](Point q) { return top - q.y; });
    return p.count < 3 ? 0.f : area(p);
}

}  // namespace

float clippedQuadArea(const Quad& quad, float left, float bottom, float right, float top) {
    const QuadVertex* v = quad.corners;
    return clippedTriangleArea(v[0], v[1], v[2], left, bottom, right, top) +
           clippedTriangleArea(v[2], v[1], v[3], left, bottom, right, top);
}

}  // namespace bb
