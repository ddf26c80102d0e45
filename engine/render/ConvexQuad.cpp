#include "engine/render/ConvexQuad.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace bb {
namespace {

// How far a corner's texture coordinates may lie off the map the other three make: the rounding
// of the three to 16 bits, carried out to the fourth, and its own.
constexpr double kAffineSlack = 3.0 / TexCoord::kOne;

uint32_t colourOf(const QuadVertex& corner) {
    uint32_t colour;
    std::memcpy(&colour, &corner.r, sizeof colour);
    return colour;
}

// Twice the signed area of the triangle a, b, c (positive counter-clockwise).
double turn(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c) {
    return (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
}

bool samePlace(const QuadVertex& a, const QuadVertex& b) {
    return a.x == b.x && a.y == b.y;
}

}  // namespace

double ConvexQuad::Polygon::area() const {
    double twice = 0;
    for (int i = 0; i < count; ++i) {
        const int j = (i + 1) % count;
        twice += double(x[i]) * y[j] - double(x[j]) * y[i];
    }
    return std::fabs(twice) * 0.5;
}

int ConvexQuad::fanLength(const Quad* quads, int at, int end) {
    int length = 1;
    while (at + length < end && length < kMostOwnCorners) {
        const QuadVertex* next = quads[at + length].corners;
        if (!samePlace(next[1], quads[at].corners[1]) || !samePlace(next[0], quads[at + length - 1].corners[3])) break;
        ++length;
    }
    return length;
}

bool ConvexQuad::take(const Quad* quads, int count) {
    const uint32_t colour = colourOf(quads[0].corners[0]);
    for (int q = 0; q < count; ++q)
        for (const QuadVertex& corner : quads[q].corners)
            if (colourOf(corner) != colour) return false;
    // The renderer fills each quad's triangles (0, 1, 2) and (2, 1, 3): a fan from corner 1 of
    // the first, so the polygon 1, 0, 2, 3 and each further quad's 2 and 3, when that is convex.
    whole_.count = 0;
    const QuadVertex* first = quads[0].corners;
    for (const QuadVertex* corner : {&first[1], &first[0], &first[2], &first[3]})
        if (!addOwnCorner(*corner)) return false;
    for (int q = 1; q < count; ++q)
        if (!addOwnCorner(quads[q].corners[2]) || !addOwnCorner(quads[q].corners[3])) return false;
    if (whole_.count > 3 && samePlace(own_[0], own_[whole_.count - 1])) --whole_.count;
    if (whole_.count < 3 || !isConvex()) return false;
    const int n = whole_.count;
    double twiceSigned = 0;
    for (int i = 0; i < n; ++i) twiceSigned += turn(own_[0], own_[i], own_[(i + 1) % n]);
    turning_ = twiceSigned > 0 ? 1 : -1;
    boxLeft_ = *std::min_element(whole_.x, whole_.x + n), boxRight_ = *std::max_element(whole_.x, whole_.x + n);
    boxBottom_ = *std::min_element(whole_.y, whole_.y + n), boxTop_ = *std::max_element(whole_.y, whole_.y + n);
    for (int i = 0; i < n; ++i) {
        const QuadVertex &a = own_[i], &b = own_[(i + 1) % n];
        const bool aFirst = a.x != b.x ? a.x < b.x : a.y < b.y;
        const QuadVertex &from = aFirst ? a : b, &to = aFirst ? b : a;
        fromX_[i] = from.x, fromY_[i] = from.y, toX_[i] = to.x, toY_[i] = to.y;
        whole_.edge[i] = i;
    }
    return findTextureMap();
}

// Corners in a row at one place are one.
bool ConvexQuad::addOwnCorner(const QuadVertex& corner) {
    const int n = whole_.count;
    if (n > 0 && samePlace(own_[n - 1], corner)) return true;
    if (n == kMostOwnCorners) return false;
    own_[n] = corner;
    whole_.x[n] = corner.x;
    whole_.y[n] = corner.y;
    whole_.own[n] = n;
    whole_.count = n + 1;
    return true;
}

// Every corner turns the same way, or not at all, and the polygon has an area.
bool ConvexQuad::isConvex() const {
    const int n = whole_.count;
    bool left = false, right = false;
    for (int i = 0; i < n; ++i) {
        const double t = turn(own_[i], own_[(i + 1) % n], own_[(i + 2) % n]);
        left = left || t > 0;
        right = right || t < 0;
    }
    return left != right && whole_.area() > 0;
}

// The map from the fan's largest triangle; every other corner must follow it too.
bool ConvexQuad::findTextureMap() {
    const int n = whole_.count;
    int widest = 1;
    for (int i = 2; i + 1 < n; ++i)
        if (std::fabs(turn(own_[0], own_[i], own_[i + 1])) > std::fabs(turn(own_[0], own_[widest], own_[widest + 1])))
            widest = i;
    const QuadVertex &p0 = own_[0], &p1 = own_[widest], &p2 = own_[widest + 1];
    const double det = turn(p0, p1, p2);
    const double e1x = double(p1.x) - p0.x, e1y = double(p1.y) - p0.y;
    const double e2x = double(p2.x) - p0.x, e2y = double(p2.y) - p0.y;
    const auto solve = [&](double t0, double t1, double t2, double* at) {
        const double d1 = t1 - t0, d2 = t2 - t0;
        at[1] = (d1 * e2y - d2 * e1y) / det;
        at[2] = (e1x * d2 - e2x * d1) / det;
        at[0] = t0 - at[1] * p0.x - at[2] * p0.y;
    };
    solve(p0.u.value(), p1.u.value(), p2.u.value(), uAt_);
    solve(p0.v.value(), p1.v.value(), p2.v.value(), vAt_);
    for (int i = 0; i < n; ++i) {
        const QuadVertex& c = own_[i];
        if (std::fabs(uAt_[0] + uAt_[1] * c.x + uAt_[2] * c.y - c.u.value()) > kAffineSlack ||
            std::fabs(vAt_[0] + vAt_[1] * c.x + vAt_[2] * c.y - c.v.value()) > kAffineSlack)
            return false;
    }
    return true;
}

void ConvexQuad::clip(float left, float bottom, float right, float top, Polygon& out) const {
    Polygon a = whole_, b;
    if (std::isfinite(left)) clipBy(a, true, left, true, b), a = b;
    if (std::isfinite(right)) clipBy(a, true, right, false, b), a = b;
    if (std::isfinite(bottom)) clipBy(a, false, bottom, true, b), a = b;
    if (std::isfinite(top)) clipBy(a, false, top, false, b), a = b;
    out = a;
    if (out.count < 3) out.count = 0;
}

// Keeps the part on one side of the line x = at (vertical) or y = at (Sutherland-Hodgman). A
// crossing lies on the line exactly; along a quad's edge it is found from that edge's corners.
void ConvexQuad::clipBy(const Polygon& in, bool vertical, float at, bool keepAbove, Polygon& out) const {
    const auto inside = [&](int i) {
        const float c = vertical ? in.x[i] : in.y[i];
        return keepAbove ? c >= at : c <= at;
    };
    out.count = 0;
    for (int i = 0; i < in.count; ++i) {
        const int j = (i + 1) % in.count;
        const bool here = inside(i);
        if (here) {
            out.x[out.count] = in.x[i], out.y[out.count] = in.y[i];
            out.edge[out.count] = in.edge[i], out.own[out.count++] = in.own[i];
        }
        if (here == inside(j)) continue;
        const int side = in.edge[i];
        float x = at, y = at;
        if (side >= 0 && vertical)
            y = fromY_[side] + (at - fromX_[side]) / (toX_[side] - fromX_[side]) * (toY_[side] - fromY_[side]);
        else if (side >= 0)
            x = fromX_[side] + (at - fromY_[side]) / (toY_[side] - fromY_[side]) * (toX_[side] - fromX_[side]);
        else if (vertical)
            y = in.y[i];   // a side along a horizontal clip line
        else
            x = in.x[i];
        out.x[out.count] = x, out.y[out.count] = y;
        // Leaving, the polygon goes on along the clip line; entering, along the side it crossed.
        out.edge[out.count] = here ? (vertical ? kAlongX : kAlongY) : side;
        out.own[out.count++] = -1;
    }
}

double ConvexQuad::inward(int i, double x, double y) const {
    const QuadVertex &a = own_[i], &b = own_[(i + 1) % whole_.count];
    return turning_ * ((double(b.x) - a.x) * (y - a.y) - (double(b.y) - a.y) * (x - a.x));
}

bool ConvexQuad::holds(float left, float bottom, float right, float top) const {
    if (!std::isfinite(left) || !std::isfinite(bottom) || !std::isfinite(right) || !std::isfinite(top)) return false;
    for (int i = 0; i < whole_.count; ++i)
        for (const double x : {double(left), double(right)})
            for (const double y : {double(bottom), double(top)})
                if (inward(i, x, y) < 0) return false;
    return true;
}

// Outside the box, or some edge has the rectangle (cut to the box) on its outside or on it: a
// line between them, as both are convex.
bool ConvexQuad::misses(float left, float bottom, float right, float top) const {
    left = std::max(left, boxLeft_), right = std::min(right, boxRight_);
    bottom = std::max(bottom, boxBottom_), top = std::min(top, boxTop_);
    if (left >= right || bottom >= top) return true;
    for (int i = 0; i < whole_.count; ++i) {
        bool allOutside = true;
        for (const double x : {double(left), double(right)})
            for (const double y : {double(bottom), double(top)}) allOutside = allOutside && inward(i, x, y) <= 0;
        if (allOutside) return true;
    }
    return false;
}

void ConvexQuad::appendRectangle(float left, float bottom, float right, float top, std::vector<Quad>& quads) const {
    Quad quad;
    quad.corners[0] = cornerAt(left, bottom);
    quad.corners[1] = cornerAt(right, bottom);
    quad.corners[2] = cornerAt(left, top);
    quad.corners[3] = cornerAt(right, top);
    quads.push_back(quad);
}

QuadVertex ConvexQuad::cornerAt(const Polygon& polygon, int i) const {
    if (polygon.own[i] >= 0) return own_[polygon.own[i]];
    return cornerAt(polygon.x[i], polygon.y[i]);
}

QuadVertex ConvexQuad::cornerAt(float x, float y) const {
    QuadVertex corner = own_[0];
    corner.x = x;
    corner.y = y;
    corner.u = TexCoord(static_cast<float>(uAt_[0] + uAt_[1] * x + uAt_[2] * y));
    corner.v = TexCoord(static_cast<float>(vAt_[0] + vAt_[1] * x + vAt_[2] * y));
    return corner;
}

// Quad k holds corners k, 0, k + 1 and k + 2 (the last of an odd count repeats k + 1): the
// renderer's triangles (k, 0, k + 1) and (k + 1, 0, k + 2), sharing whole edges.
void ConvexQuad::appendFan(const Polygon& polygon, std::vector<Quad>& quads) const {
    const int n = polygon.count;
    for (int k = 1; k + 1 < n; k += 2) {
        Quad quad;
        quad.corners[0] = cornerAt(polygon, k);
        quad.corners[1] = cornerAt(polygon, 0);
        quad.corners[2] = cornerAt(polygon, k + 1);
        quad.corners[3] = cornerAt(polygon, std::min(k + 2, n - 1));
        quads.push_back(quad);
    }
}

}  // namespace bb
