// Not filling what a later sprite's opaque inside hides: the rectangle cut on a pixel grid, and
// the renderer cutting a background under sprites placed every way a sprite can be.

#include "engine/core/AutoreleasePool.h"
#include "engine/render/ClippedArea.h"
#include "engine/render/HiddenPixelCut.h"
#include "engine/render/RectangleCut.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace bb;

namespace {

bool contains(const PixelRect& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.bottom && y < r.top;
}

// Every pixel of the area is in exactly one piece when no hole covers it, in none otherwise;
// no piece reaches out of the area or is empty.
void expectPiecesAreAreaLessHoles(const PixelRect& area, const std::vector<PixelRect>& holes,
                                  const std::vector<PixelRect>& pieces, const std::string& label) {
    for (const PixelRect& piece : pieces) {
        EXPECT_FALSE(piece.isEmpty()) << label;
        EXPECT_TRUE(piece.left >= area.left && piece.right <= area.right && piece.bottom >= area.bottom &&
                    piece.top <= area.top)
            << label;
    }
    int wrong = 0;
    for (int y = area.bottom - 2; y < area.top + 2; ++y)
        for (int x = area.left - 2; x < area.right + 2; ++x) {
            bool hidden = false;
            for (const PixelRect& hole : holes) hidden = hidden || contains(hole, x, y);
            int times = 0;
            for (const PixelRect& piece : pieces) times += contains(piece, x, y) ? 1 : 0;
            const int expected = contains(area, x, y) && !hidden ? 1 : 0;
            if (times != expected && ++wrong <= 3)
                ADD_FAILURE() << label << ": pixel " << x << "," << y << " drawn " << times << " times, not "
                              << expected;
        }
}

}  // namespace

TEST(RectangleCutTest, PiecesCoverExactlyTheAreaLessTheHoles) {
    const PixelRect area{10, 20, 110, 90};
    std::vector<PixelRect> many;
    for (int i = 0; i < 40; ++i) {   // a crowd, overlapping and touching one another and the edges
        const int x = 5 + (i * 37) % 100, y = 15 + (i * 23) % 70;
        many.push_back(PixelRect{x, y, x + 6 + i % 9, y + 4 + (i * 7) % 11});
    }
    struct Case {
        const char* label;
        std::vector<PixelRect> holes;
        size_t pieces;   // 0: not checked
    } cases[] = {
        {"no hole", {}, 1},
        {"one inside", {{40, 40, 60, 70}}, 4},
        {"two overlapping", {{40, 40, 60, 70}, {50, 50, 80, 60}}, 0},
        {"two touching side by side", {{40, 40, 60, 70}, {60, 40, 80, 70}}, 4},
        {"touching the area's edges", {{10, 20, 30, 90}, {90, 20, 110, 40}}, 2},
        {"one reaching out of the area", {{100, 80, 200, 200}}, 2},
        {"one wholly outside", {{200, 200, 300, 300}}, 1},
        {"one covering everything", {{0, 0, 200, 200}}, 0},
        {"an empty one", {{50, 50, 50, 60}}, 1},
        {"a crowd", many, 0},
    };
    RectangleCut cut;
    std::vector<PixelRect> pieces;
    for (const Case& c : cases) {
        cut.cut(area, c.holes.data(), static_cast<int>(c.holes.size()), pieces);
        expectPiecesAreAreaLessHoles(area, c.holes, pieces, c.label);
        if (c.pieces) {
            EXPECT_EQ(c.pieces, pieces.size()) << c.label;
        }
    }
    cut.cut(PixelRect{5, 5, 5, 9}, nullptr, 0, pieces);
    EXPECT_TRUE(pieces.empty()) << "an empty area leaves nothing";
}

// The cut's own choice of holes, one pixel a design unit: occluders stacked in a column count as
// their union, a further occluder is used only in a cut of few holes and only where it pays, and
// a hole among few that does not pay for its pieces is left out. Whatever is chosen, every pixel
// of the quad is drawn once unless a kept hole covers it, and then not at all.
TEST(HiddenPixelCutChoiceTest, HolesAreKeptOnlyWhereTheyPayForTheirPieces) {
    struct Occluder {
        PixelRect rect;
        bool further;
    };
    std::vector<Occluder> stack;   // five sprites in a lane: a narrow inside and a further, wider bar each
    for (int i = 0; i < 5; ++i) {
        stack.push_back({{50, 50 + 25 * i, 130, 120 + 25 * i}, false});
        stack.push_back({{40, 60 + 25 * i, 140, 100 + 25 * i}, true});
    }
    std::vector<Occluder> crowd;   // seven insides apart, and a further one that would widen the first
    for (int i = 0; i < 7; ++i) crowd.push_back({{10 + 27 * i, 100, 30 + 27 * i, 190}, false});
    crowd.push_back({{5, 110, 35, 180}, true});
    struct Case {
        const char* label;
        std::vector<Occluder> occluders;
        std::vector<PixelRect> kept;   // the holes left in the quad
        size_t pieces;                 // 0: drawn whole
    } cases[] = {
        {"one inside", {{{60, 60, 140, 140}, false}}, {{60, 60, 140, 140}}, 4},
        {"a lane of stacked sprites: the wide bars' union, no slab for the narrow insides' ends",
         stack,
         {{40, 60, 140, 200}},
         3},
        {"a band under the next sprite: its wider further inside alone, though the inside reaches higher",
         {{{25, 64, 175, 300}, false}, {{20, 70, 180, 260}, true}},
         {{20, 70, 180, 260}},
         3},
        {"a further sliver that costs more pieces than it hides",
         {{{60, 60, 140, 140}, false}, {{58, 98, 142, 102}, true}},
         {{60, 60, 140, 140}},
         4},
        {"a small inside beside a large one: its three pieces cost more than it hides",
         {{{20, 20, 120, 120}, false}, {{150, 150, 191, 190}, false}},
         {{20, 20, 120, 120}},
         4},
        {"a crowd: the further one is left out",
         crowd,
         {{10, 100, 30, 190}, {37, 100, 57, 190}, {64, 100, 84, 190}, {91, 100, 111, 190}, {118, 100, 138, 190},
          {145, 100, 165, 190}, {172, 100, 192, 190}},
         10},
        {"only a further one", {{{60, 60, 140, 140}, true}}, {{60, 60, 140, 140}}, 4},
        {"too small to pay", {{{60, 60, 80, 80}, false}}, {}, 0},
    };
    const PixelRect area{0, 0, 200, 200};
    Quad quad;
    const float xs[4] = {0, 200, 0, 200}, ys[4] = {0, 0, 200, 200};
    for (int i = 0; i < 4; ++i) quad.corners[i] = QuadVertex{xs[i], ys[i], TexCoord(xs[i] / 200), TexCoord(1 - ys[i] / 200), 255, 255, 255, 255};
    HiddenPixelCut cut;
    for (const Case& c : cases) {
        cut.beginFrame(0, 0, 200, 200, 200, 200);
        for (const Occluder& o : c.occluders)
            cut.addOccluder(static_cast<float>(o.rect.left), static_cast<float>(o.rect.bottom),
                            static_cast<float>(o.rect.right), static_cast<float>(o.rect.top), 1, o.further);
        int taken = 0, count = 0;
        const Quad* pieces = cut.cut(&quad, 0, 1, taken, count);
        EXPECT_EQ(c.pieces, static_cast<size_t>(count)) << c.label;
        if (!pieces) continue;
        std::vector<PixelRect> rects;
        for (int p = 0; p < count; ++p) {
            const QuadVertex* v = pieces[p].corners;
            rects.push_back(PixelRect{static_cast<int>(v[0].x), static_cast<int>(v[0].y), static_cast<int>(v[1].x),
                                      static_cast<int>(v[2].y)});
        }
        expectPiecesAreAreaLessHoles(area, c.kept, rects, c.label);
    }
}

namespace {

constexpr int kFramebufferW = 512, kFramebufferH = 384;   // the 1024 x 768 design at half size

Texture2D* makePicture(int w, int h) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 255);
    return Texture2D::createWithRGBA(rgba.data(), w, h, Texture2D::Alpha::Straight);
}

// The world rectangle of the picture rectangle [u0, u1] x [v0, v1] (texture coordinates) that
// an axis-aligned quad shows: read from its own corners, so flips count as drawn.
struct WorldRect {
    float left, bottom, right, top;
};
WorldRect worldOf(const Quad& quad, float u0, float v0, float u1, float v1) {
    const QuadVertex* c = quad.corners;
    const auto x = [&](float u) { return c[0].x + (u - c[0].u.value()) / (c[1].u.value() - c[0].u.value()) * (c[1].x - c[0].x); };
    const auto y = [&](float v) { return c[0].y + (v - c[0].v.value()) / (c[2].v.value() - c[0].v.value()) * (c[2].y - c[0].y); };
    return WorldRect{std::min(x(u0), x(u1)), std::min(y(v0), y(v1)), std::max(x(u0), x(u1)), std::max(y(v0), y(v1))};
}

// Whether pixel column or row `pixel` lies wholly inside [from, to] design units (two a pixel).
bool wholeInside(int pixel, float from, float to) {
    return static_cast<float>(pixel) >= from / 2 && static_cast<float>(pixel + 1) <= to / 2;
}

class HiddenPixelCutTest : public ::testing::Test {
protected:
    void SetUp() override {
        renderer.setFramebufferSize(kFramebufferW, kFramebufferH);
        background = makePicture(64, 48);
        sheet = makePicture(100, 100);
        // A 40 x 30 picture kept as its 24 x 20 part at (8, 4), whose inside (3, 3, 14 x 12 in
        // the kept part, off the middle so flips move it) is opaque; the same picture whole, for where its points land.
        whole = SpriteFrame::create(sheet, Rect(kAtX - 8, kAtY - 4, 40, 30));
        framed = SpriteFrame::createTrimmed(sheet, Rect(kAtX, kAtY, 24, 20), Vec2(8, 4), Size(40, 30));
        framed->setOpaqueInsides({Rect(kAtX + 3, kAtY + 3, 14, 12)});
    }
    void TearDown() override {
        Director::getInstance()->reset();
        AutoreleasePool::getInstance()->clear();
    }

    // The background stretched a little past the screen's left, bottom and right (not at a whole
    // pixel), then `over` (not owned by the root beforehand).
    Node* sceneWith(Node* over) {
        Node* root = Node::create();
        Sprite* back = Sprite::createWithTexture(background);
        back->setAnchorPoint(Vec2(0, 0));
        back->setPosition(-3.3f, -5.1f);
        back->setScaleX(1030.7f / 64);
        back->setScaleY(760.4f / 48);
        root->addChild(back);
        if (over) root->addChild(over);
        return root;
    }

    void drawFrame(Node* root) {
        renderer.beginFrame(0, 0, 1024, 768);
        root->visit(renderer, AffineTransform::IDENTITY, false);
        renderer.endFrame();
    }

    // The background's quads of the last frame, and the one quad the same scene drew without the cut.
    std::vector<Quad> backgroundQuads() const {
        std::vector<Quad> quads;
        for (int run = 0; run < renderer.drawCallCount(); ++run)
            if (renderer.runTexture(run) == background)
                for (int q = renderer.runFirstQuad(run); q < renderer.runEndQuad(run); ++q) quads.push_back(renderer.quads()[q]);
        return quads;
    }

    double backgroundArea() const {
        double area = 0;
        for (const Quad& quad : backgroundQuads()) area += clippedQuadArea(quad, 0, 0, 1024, 768);
        return area;
    }

    // Every framebuffer pixel whose centre the whole background covered is filled by exactly one
    // of its pieces unless it lies wholly inside `hidden`, and then by none (nor any other); a
    // piece samples at each such centre what the whole quad sampled there.
    void expectBackgroundLessHidden(const Quad& wholeBackground, const WorldRect* hidden, const std::string& label) {
        const std::vector<Quad> pieces = backgroundQuads();
        int wrong = 0;
        for (int py = 0; py < kFramebufferH; ++py)
            for (int px = 0; px < kFramebufferW; ++px) {
                const float x = 2.f * static_cast<float>(px) + 1, y = 2.f * static_cast<float>(py) + 1;   // the centre, in design units
                const QuadVertex* w = wholeBackground.corners;
                const bool covered = x >= w[0].x && x < w[1].x && y >= w[0].y && y < w[2].y;
                const bool under = hidden && wholeInside(px, hidden->left, hidden->right) &&
                                   wholeInside(py, hidden->bottom, hidden->top);
                int times = 0;
                for (const Quad& piece : pieces) {
                    const QuadVertex* c = piece.corners;
                    if (x < std::min(c[0].x, c[1].x) || x >= std::max(c[0].x, c[1].x) || y < std::min(c[0].y, c[2].y) ||
                        y >= std::max(c[0].y, c[2].y))
                        continue;
                    ++times;
                    const float su = (x - c[0].x) / (c[1].x - c[0].x), sv = (y - c[0].y) / (c[2].y - c[0].y);
                    const float wu = (x - w[0].x) / (w[1].x - w[0].x), wv = (y - w[0].y) / (w[2].y - w[0].y);
                    const float u = c[0].u.value() + su * (c[1].u.value() - c[0].u.value());
                    const float v = c[0].v.value() + sv * (c[2].v.value() - c[0].v.value());
                    const float wholeU = w[0].u.value() + wu * (w[1].u.value() - w[0].u.value());
                    const float wholeV = w[0].v.value() + wv * (w[2].v.value() - w[0].v.value());
                    if ((std::fabs(u - wholeU) > 1.5f / TexCoord::kOne || std::fabs(v - wholeV) > 1.5f / TexCoord::kOne) &&
                        ++wrong <= 3)
                        ADD_FAILURE() << label << ": pixel " << px << "," << py << " samples another texel";
                }
                if (times != (covered && !under ? 1 : 0) && ++wrong <= 3)
                    ADD_FAILURE() << label << ": pixel " << px << "," << py << " filled " << times << " times";
            }
    }

    static constexpr float kAtX = 50, kAtY = 60;
    Renderer renderer;   // no device: what would be drawn
    Texture2D* background = nullptr;
    Texture2D* sheet = nullptr;
    SpriteFrame* whole = nullptr;
    SpriteFrame* framed = nullptr;
};

}  // namespace

// A sprite hides its frame's opaque inside from the background wherever it is and however
// flipped or scaled, unless it is turned, not at full opacity, added onto the frame, or shows
// another part of its texture: then the background is drawn whole.
TEST_F(HiddenPixelCutTest, TheBackgroundIsCutUnderASpritesOpaqueInsideOnlyWhereItHidesIt) {
    struct Case {
        const char* label;
        bool flipX, flipY;
        float scaleX, scaleY, rotation;
        uint8_t opacity;
        BlendMode blend;
        bool otherRect;
        bool hides;
    };
    const Case cases[] = {
        {"plain", false, false, 10, 10, 0, 255, BlendMode::Alpha, false, true},
        {"flipped horizontally", true, false, 10, 10, 0, 255, BlendMode::Alpha, false, true},
        {"flipped both ways", true, true, 10, 10, 0, 255, BlendMode::Alpha, false, true},
        {"scaled unevenly", false, true, 13.3f, 7.7f, 0, 255, BlendMode::Alpha, false, true},
        {"turned upside down by scale", false, false, -10, -10, 0, 255, BlendMode::Alpha, false, true},
        {"rotated", false, false, 4, 4, 30, 255, BlendMode::Alpha, false, false},
        {"a quarter turn", false, false, 4, 4, 90, 255, BlendMode::Alpha, false, false},
        {"not fully opaque", false, false, 4, 4, 0, 254, BlendMode::Alpha, false, false},
        {"added onto the frame", false, false, 4, 4, 0, 255, BlendMode::Additive, false, false},
        {"another rectangle of the texture", false, false, 4, 4, 0, 255, BlendMode::Alpha, true, false},
    };
    drawFrame(sceneWith(nullptr));
    ASSERT_EQ(1, renderer.quadCount());
    const Quad wholeBackground = renderer.quads()[0];
    const double wholeFilled = backgroundArea();
    for (const Case& c : cases) {
        Sprite* sprite = Sprite::createWithSpriteFrame(whole);
        sprite->setPosition(517.3f, 402.9f);
        sprite->setScaleX(c.scaleX);
        sprite->setScaleY(c.scaleY);
        sprite->setRotation(c.rotation);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        Node* root = sceneWith(sprite);
        drawFrame(root);
        ASSERT_EQ(2, renderer.quadCount()) << c.label;
        const Quad& wholeQuad = renderer.quads()[1];
        // The inside as the whole picture's quad shows it: (8 + 3, 4 + 3), 14 x 12 in the picture.
        const float s = 1.f / 100;
        const WorldRect hidden = worldOf(wholeQuad, (kAtX + 3) * s, (kAtY + 3) * s, (kAtX + 17) * s, (kAtY + 15) * s);

        sprite->setSpriteFrame(framed);
        sprite->setOpacity(c.opacity);
        sprite->setBlendMode(c.blend);
        if (c.otherRect) sprite->setTextureRect(Rect(kAtX, kAtY, 24, 20));
        drawFrame(root);
        expectBackgroundLessHidden(wholeBackground, c.hides ? &hidden : nullptr, c.label);
        if (c.hides) {
            // Less what is hidden, give or take the pixels its snapping leaves at its edges (2 units).
            const float w = hidden.right - hidden.left, h = hidden.top - hidden.bottom;
            EXPECT_NEAR(wholeFilled - w * h, backgroundArea(), 2 * 2 * (w + h))
                << c.label << ": the filled pixels count only the pieces";
        }
        renderer.setCutsHiddenPixels(false);
        drawFrame(root);
        renderer.setCutsHiddenPixels(true);
        EXPECT_EQ(2, renderer.quadCount()) << c.label << ": with the cut off every quad is drawn whole";
    }
}

// Only what was drawn before an occluder is cut: the sprite's own quad, and a picture drawn over
// it afterwards, stay whole; a sprite under another is cut around the upper one's inside too,
// and one wholly under it is not drawn at all (nor its run, so the sprites either side of it
// draw in one).
TEST_F(HiddenPixelCutTest, OnlyQuadsDrawnBeforeTheOccluderAreCut) {
    Sprite* lower = Sprite::createWithSpriteFrame(framed);
    lower->setPosition(500, 400);
    lower->setScale(8);
    Sprite* buried = Sprite::createWithTexture(background);   // 96 x 72 inside the upper's inside
    buried->setScale(1.5f);
    buried->setPosition(484, 416);
    Sprite* upper = Sprite::createWithSpriteFrame(framed);
    upper->setPosition(500, 400);
    upper->setScale(8);
    Node* root = sceneWith(lower);
    root->addChild(buried);
    root->addChild(upper);
    Sprite* after = Sprite::createWithTexture(background);
    after->setPosition(500, 400);
    after->setScale(4);
    root->addChild(after);
    drawFrame(root);
    int backgroundQuadsAfter = 0, sheetQuads = 0;
    for (int run = 0; run < renderer.drawCallCount(); ++run) {
        const int quads = renderer.runEndQuad(run) - renderer.runFirstQuad(run);
        if (renderer.runTexture(run) == sheet) sheetQuads += quads;
        if (renderer.runTexture(run) == background && run > 0) backgroundQuadsAfter += quads;
    }
    EXPECT_EQ(5, sheetQuads) << "the lower sprite in four pieces round the upper one's inside, the upper whole";
    EXPECT_EQ(3, renderer.drawCallCount()) << "the background, both sheet sprites in one run, the picture after";
    EXPECT_EQ(1, backgroundQuadsAfter) << "a quad drawn after the occluders stays whole";
    EXPECT_GT(renderer.runEndQuad(0), 1) << "the background under them is cut";
}

namespace {

// Whether the renderer's triangle a, b, c fills the pixel whose centre is (x, y): a centre on
// an edge goes to the triangle on one side of it only, decided by the edge's direction, so two
// triangles sharing an edge never both fill it nor both leave it.
bool fills(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c, double x, double y) {
    const QuadVertex* corners[3] = {&a, &b, &c};
    const double turn = (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
    if (turn == 0) return false;
    if (turn < 0) std::swap(corners[1], corners[2]);
    for (int i = 0; i < 3; ++i) {
        const QuadVertex &p = *corners[i], &q = *corners[(i + 1) % 3];
        const double dx = double(q.x) - p.x, dy = double(q.y) - p.y;
        const double side = dx * (y - p.y) - dy * (x - p.x);
        if (side < 0 || (side == 0 && !(dy < 0 || (dy == 0 && dx > 0)))) return false;
    }
    return true;
}

// The quad that fills the centre, counted once per triangle; `sampled` gets its texture
// coordinates there.
int timesFilled(const std::vector<Quad>& quads, double x, double y, float* sampled = nullptr) {
    int times = 0;
    for (const Quad& quad : quads) {
        const QuadVertex* v = quad.corners;
        const int triangles[2][3] = {{0, 1, 2}, {2, 1, 3}};
        for (const auto& tri : triangles) {
            const QuadVertex &a = v[tri[0]], &b = v[tri[1]], &c = v[tri[2]];
            if (!fills(a, b, c, x, y)) continue;
            ++times;
            if (!sampled) continue;
            const double det = (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
            const double wb = ((x - a.x) * (double(c.y) - a.y) - (y - a.y) * (double(c.x) - a.x)) / det;
            const double wc = ((double(b.x) - a.x) * (y - a.y) - (double(b.y) - a.y) * (x - a.x)) / det;
            const double wa = 1 - wb - wc;
            sampled[0] = static_cast<float>(wa * a.u.value() + wb * b.u.value() + wc * c.u.value());
            sampled[1] = static_cast<float>(wa * a.v.value() + wb * b.v.value() + wc * c.v.value());
        }
    }
    return times;
}

// A corner as the 200 x 200 picture stretched over the 200 x 200 frame samples it.
QuadVertex pictureCorner(float x, float y) {
    return QuadVertex{x, y, TexCoord(x / 200), TexCoord(1 - y / 200), 255, 255, 255, 255};
}

// A convex outline as a sprite draws it: a fan from its first corner, quad k holding corners
// k, 0, k + 1 and k + 2 (an odd count's last repeating k + 1).
std::vector<Quad> fanOf(const std::vector<Vec2>& outline) {
    std::vector<Quad> quads;
    const size_t n = outline.size();
    for (size_t k = 1; k + 1 < n; k += 2) {
        Quad quad;
        const size_t corners[4] = {k, 0, k + 1, std::min(k + 2, n - 1)};
        for (int i = 0; i < 4; ++i) quad.corners[i] = pictureCorner(outline[corners[i]].x, outline[corners[i]].y);
        quads.push_back(quad);
    }
    return quads;
}

// Whether the point lies within a hair of the outline's border, where the pieces' corners
// rounded onto it may take a centre the whole quad left, or leave one it took.
bool onBorder(const std::vector<Vec2>& outline, double x, double y) {
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
        if (std::fabs(dx * (y - a.y) - dy * (x - a.x)) / std::hypot(dx, dy) < 1e-3) return true;
    }
    return false;
}

}  // namespace

// Slanted quads cut under occluders, one pixel a design unit: an octagon drawn as a sprite's fan
// of three quads (its diagonals from (60, 20) to (180, 140) and to (59, 181), which two quads
// share, run through pixel centres), a turned box, and the box as two quads sharing an edge.
// Every pixel the whole quads filled is filled once by the pieces unless a hole hides it, and
// then by none, sampling the same texel; quads wholly under holes are dropped, and a hole that
// does not pay, or a lone quad sharing an edge, leaves the quads whole.
TEST(HiddenPixelCutSlantedTest, SlantedQuadsAreCutToExactlyWhatTheHolesLeave) {
    const std::vector<Vec2> octagon = {Vec2(60, 20),   Vec2(141, 20), Vec2(180, 61), Vec2(180, 140),
                                       Vec2(139, 181), Vec2(59, 181), Vec2(20, 140), Vec2(20, 61)};
    const float c = std::cos(0.5f), s = std::sin(0.5f);
    const auto turnedAt = [&](float x, float y) { return Vec2(100 + c * x - s * y, 100 + s * x + c * y); };
    // A 160 x 100 box turned about (100, 100), whole and in two halves.
    const std::vector<Vec2> box = {turnedAt(-80, -50), turnedAt(80, -50), turnedAt(80, 50), turnedAt(-80, 50)};
    const auto quadOf = [](Vec2 bottomLeft, Vec2 bottomRight, Vec2 topLeft, Vec2 topRight) {
        Quad quad;
        const Vec2 corners[4] = {bottomLeft, bottomRight, topLeft, topRight};
        for (int i = 0; i < 4; ++i) quad.corners[i] = pictureCorner(corners[i].x, corners[i].y);
        return quad;
    };
    const std::vector<Quad> halves = {quadOf(box[0], turnedAt(0, -50), box[3], turnedAt(0, 50)),
                                      quadOf(turnedAt(0, -50), box[1], turnedAt(0, 50), box[2])};
    struct Case {
        const char* label;
        std::vector<Vec2> outline;
        std::vector<Quad> quads;   // empty: the outline's fan
        std::vector<PixelRect> holes;
        bool cut;
    } cases[] = {
        {"a hole in the middle of the octagon", octagon, {}, {{60, 60, 140, 140}}, true},
        {"a hole across a shared diagonal", octagon, {}, {{90, 30, 170, 110}}, true},
        {"holes across both shared diagonals, one stacked on another", octagon, {},
         {{90, 30, 170, 110}, {30, 60, 90, 140}, {30, 120, 90, 181}}, true},
        {"a hole over a corner, reaching out of the octagon", octagon, {}, {{120, 110, 200, 200}}, true},
        {"the octagon wholly under a hole", octagon, {}, {{15, 15, 185, 185}}, true},
        {"a hole in a turned box", box, {}, {{60, 70, 140, 130}}, true},
        {"the halves of a turned box, which share an edge", box, halves, {{60, 70, 140, 130}}, false},
        {"a hole too small to pay", octagon, {}, {{95, 95, 135, 135}}, false},
    };
    HiddenPixelCut cut;
    for (const Case& c : cases) {
        const std::vector<Quad> whole = c.quads.empty() ? fanOf(c.outline) : c.quads;
        const int end = static_cast<int>(whole.size());
        cut.beginFrame(0, 0, 200, 200, 200, 200);
        for (const PixelRect& h : c.holes)
            cut.addOccluder(static_cast<float>(h.left), static_cast<float>(h.bottom), static_cast<float>(h.right),
                            static_cast<float>(h.top), end);
        std::vector<Quad> drawn, keptWhole, wereCut;
        for (int q = 0; q < end;) {
            int taken = 0, count = 0;
            const Quad* pieces = cut.cut(whole.data(), q, end, taken, count);
            for (int t = 0; t < taken; ++t) (pieces ? wereCut : keptWhole).push_back(whole[static_cast<size_t>(q + t)]);
            if (!pieces) drawn.insert(drawn.end(), whole.begin() + q, whole.begin() + q + taken);
            for (int p = 0; p < count; ++p) drawn.push_back(pieces[p]);
            q += taken;
        }
        EXPECT_EQ(c.cut ? whole.size() : 0u, wereCut.size()) << c.label << ": the quads cut (" << drawn.size() << " drawn)";
        int wrong = 0;
        for (int py = 0; py < 200; ++py)
            for (int px = 0; px < 200; ++px) {
                const double x = px + 0.5, y = py + 0.5;
                bool hidden = false;
                for (const PixelRect& h : c.holes) hidden = hidden || contains(h, px, py);
                const int expected = timesFilled(keptWhole, x, y) + (hidden ? 0 : timesFilled(wereCut, x, y));
                float sampled[2] = {0, 0};
                const int times = timesFilled(drawn, x, y, sampled);
                if (times != expected && (times > 1 || !onBorder(c.outline, x, y)) && ++wrong <= 3)
                    ADD_FAILURE() << c.label << ": pixel " << px << "," << py << " filled " << times << " times, not "
                                  << expected;
                if (times == 1 && (std::fabs(sampled[0] - x / 200) > 1.5 / TexCoord::kOne ||
                                   std::fabs(sampled[1] - (1 - y / 200)) > 1.5 / TexCoord::kOne) && ++wrong <= 3)
                    ADD_FAILURE() << c.label << ": pixel " << px << "," << py << " samples another texel";
            }
    }
}

// A rectangle the polygon holds whole or misses is told from its corners without clipping, and
// clipping agrees: the part is the rectangle itself, or has no area. The octagon is drawn both
// ways round; its corner (20, 61) to (60, 20) is cut off the box.
TEST(ConvexQuadTest, RectanglesHeldWholeOrMissedAreToldWithoutClipping) {
    const float none = std::numeric_limits<float>::infinity();
    std::vector<Vec2> octagon = {Vec2(60, 20),   Vec2(141, 20), Vec2(180, 61), Vec2(180, 140),
                                 Vec2(139, 181), Vec2(59, 181), Vec2(20, 140), Vec2(20, 61)};
    struct Case {
        const char* label;
        float left, bottom, right, top;
        bool held, missed;
    } cases[] = {
        {"inside", 60, 60, 140, 140, true, false},
        {"inside, touching an edge", 20, 61, 100, 140, true, false},
        {"across an edge", 10, 70, 100, 140, false, false},
        {"in the corner cut off the box", 21, 21, 35, 35, false, true},
        {"outside, touching the slanted edge at a corner", 20, 20, 40, 40.5f, false, true},
        {"beside the box", 181, 60, 190, 70, false, true},
        {"unbounded on the left, reaching in", -none, 60, 100, 100, false, false},
        {"unbounded below, under the corner", 21, -none, 30, 30, false, true},
    };
    for (const bool reversed : {false, true}) {
        if (reversed) std::reverse(octagon.begin() + 1, octagon.end());
        const std::vector<Quad> fan = fanOf(octagon);
        ConvexQuad polygon;
        ASSERT_TRUE(polygon.take(fan.data(), static_cast<int>(fan.size())));
        for (const Case& c : cases) {
            const char* way = reversed ? " (clockwise)" : "";
            EXPECT_EQ(c.held, polygon.holds(c.left, c.bottom, c.right, c.top)) << c.label << way;
            EXPECT_EQ(c.missed, polygon.misses(c.left, c.bottom, c.right, c.top)) << c.label << way;
            ConvexQuad::Polygon part;
            polygon.clip(c.left, c.bottom, c.right, c.top, part);
            const double expected = c.held ? double(c.right - c.left) * (c.top - c.bottom) : 0.0;
            if (c.held || c.missed) {
                EXPECT_NEAR(expected, part.area(), 1e-9) << c.label << way;
            }
        }
    }
}
