#pragma once

#include "engine/render/RenderDevice.h"

#include <vector>

namespace bb {

// A convex polygon of one colour drawn as quads (a turned sprite's box; a sprite's outline, a
// fan of quads) whose texture coordinates follow its positions affinely, clipped to
// axis-aligned rectangles and drawn as fans of quads.
//
// A clipped corner is either one of the polygon's own or where one of its edges meets a clip
// line, worked out from that edge's two corners in one order whichever way round it is walked,
// so pieces of it that meet on a clip line meet at the same point bit for bit. A fan is taken
// whole: cutting its quads one by one would split a diagonal two of them share at rounded
// points in one and not in the other, and a pixel whose centre lies on it would be filled
// twice or left out.
class ConvexQuad {
public:
    // The most corners taken (an outline's), and one more per clip line.
    static constexpr int kMostOwnCorners = 8;
    static constexpr int kMostCorners = kMostOwnCorners + 4;
    struct Polygon {
        float x[kMostCorners], y[kMostCorners];
        int edge[kMostCorners];   // what the side from corner i to the next lies on: kAlongX/Y or a quad's edge
        int own[kMostCorners];    // the own corner it is, or -1
        int count = 0;
        double area() const;
        int fanQuads() const { return count < 3 ? 0 : (count - 1) / 2; }
    };

    // The number of quads from `at` on (before `end`) drawn as one fan: each after the first
    // shares its first corner and the previous one's last (a sprite's outline); 1 when none.
    static int fanLength(const Quad* quads, int at, int end);
    // The `count` quads (one, or a fan) as one polygon. False (and nothing to clip) unless it is
    // convex, not flat, of one colour, and samples its texture by one affine map of its positions.
    bool take(const Quad* quads, int count);
    // The part of the quad inside x >= left, x <= right, y >= bottom, y <= top (design units;
    // an infinite bound clips nothing).
    void clip(float left, float bottom, float right, float top, Polygon& out) const;
    // Whether the rectangle (bounds as for clip) lies wholly inside the polygon (its edges
    // touching allowed; never with an infinite bound), or shares no area with it, found from the
    // own corners alone: no clipping needed either way.
    bool holds(float left, float bottom, float right, float top) const;
    bool misses(float left, float bottom, float right, float top) const;
    // The rectangle (inside the polygon) as one quad, sampling what the polygon samples there.
    void appendRectangle(float left, float bottom, float right, float top, std::vector<Quad>& quads) const;
    // The polygon as a fan of quads from its first corner, in the quad's colour, each new
    // corner sampling what the quad sampled there.
    void appendFan(const Polygon& polygon, std::vector<Quad>& quads) const;

private:
    static constexpr int kAlongX = -1, kAlongY = -2;   // a side along a vertical, a horizontal clip line
    bool addOwnCorner(const QuadVertex& corner);
    bool isConvex() const;
    bool findTextureMap();
    void clipBy(const Polygon& in, bool vertical, float at, bool keepAbove, Polygon& out) const;
    QuadVertex cornerAt(const Polygon& polygon, int i) const;
    QuadVertex cornerAt(float x, float y) const;
    // How far the point lies inside edge i (positive inside, whichever way the polygon turns).
    double inward(int i, double x, double y) const;

    QuadVertex own_[kMostOwnCorners];
    Polygon whole_;
    double turning_ = 1;   // 1 counter-clockwise, -1 clockwise
    float boxLeft_ = 0, boxBottom_ = 0, boxRight_ = 0, boxTop_ = 0;
    // Each edge's corners in one order (the lower x first, then the lower y), by edge number.
    float fromX_[kMostOwnCorners], fromY_[kMostOwnCorners], toX_[kMostOwnCorners], toY_[kMostOwnCorners];
    // u = uAt_[0] + uAt_[1] x + uAt_[2] y, and the same for v.
    double uAt_[3], vAt_[3];
};

}  // namespace bb
