// The CPU half of drawing, without a GPU: what the Renderer batches, and the quads that
// sprites, colour layers and labels hand it.

#include "engine/actions/Animate.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Trig.h"
#include "engine/render/ClippedArea.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/runtime/Director.h"
#include "engine/resources/Animation.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/resources/BandPieces.h"
#include "engine/resources/SpriteFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace bb;

namespace {

// Texture coordinates are kept in 16 bits: within half a step of the exact value.
constexpr float kTexCoordStep = 0.5f / TexCoord::kOne + 1e-6f;

Texture2D* makeTexture(int w, int h, uint8_t r = 255, uint8_t g = 255, uint8_t b = 255, uint8_t a = 255) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r; rgba[i + 1] = g; rgba[i + 2] = b; rgba[i + 3] = a;
    }
    return Texture2D::createWithRGBA(rgba.data(), w, h, Texture2D::Alpha::Straight);
}

class DrawingTest : public ::testing::Test {
protected:
    void TearDown() override {
        Director::getInstance()->reset();
        SpriteFrameCache::destroyInstance();
        AnimationCache::destroyInstance();
        AutoreleasePool::getInstance()->clear();
    }

    // Visits `root` into a fresh frame of the 1024 x 768 design.
    void drawFrame(Node* root) {
        renderer.beginFrame(0, 0, 1024, 768);
        root->visit(renderer, AffineTransform::IDENTITY, false);
        renderer.endFrame();
    }

    Renderer renderer;  // no device: batches and counts only
};

TEST_F(DrawingTest, RendererStartsARunOnlyWhenTextureOrBlendChanges) {
    Texture2D* a = makeTexture(1, 1);
    Texture2D* b = makeTexture(1, 1);
    struct Submit {
        Texture2D* texture;
        BlendMode blend;
    };
    const BlendMode N = BlendMode::Alpha, ADD = BlendMode::Additive;
    struct Case {
        const char* label;
        std::vector<Submit> submits;
        int drawCalls;
    } cases[] = {
        {"nothing drawn", {}, 0},
        {"one texture, many quads", {{a, N}, {a, N}, {a, N}, {a, N}}, 1},
        {"alternating textures", {{a, N}, {b, N}, {a, N}, {b, N}}, 4},
        {"two runs of one texture each", {{a, N}, {a, N}, {b, N}, {b, N}}, 2},
        {"same texture, blend changes", {{a, N}, {a, ADD}, {a, N}}, 3},
        {"null texture joins the white texture's run", {{nullptr, N}, {renderer.whiteTexture(), N}, {nullptr, N}}, 1},
    };
    for (const Case& c : cases) {
        renderer.beginFrame(0, 0, 1024, 768);
        QuadVertex corners[4] = {};
        for (const Submit& s : c.submits) renderer.submitQuad(s.texture, corners, s.blend);
        renderer.endFrame();
        EXPECT_EQ(c.drawCalls, renderer.drawCallCount()) << c.label;
        EXPECT_EQ(static_cast<int>(c.submits.size()), renderer.quadCount()) << c.label;
    }
}

TEST_F(DrawingTest, RendererKeepsQuadsPastItsFirstCapacity) {
    Texture2D* a = makeTexture(1, 1);
    renderer.beginFrame(0, 0, 1024, 768);
    for (int i = 0; i < 5000; ++i) {
        QuadVertex* v = renderer.allocateQuad(a);
        for (int k = 0; k < 4; ++k) v[k] = QuadVertex{static_cast<float>(i), 0, 0, 0, 1, 2, 3, 4};
    }
    renderer.endFrame();
    ASSERT_EQ(5000, renderer.quadCount());
    EXPECT_EQ(1, renderer.drawCallCount());
    EXPECT_EQ(0.f, renderer.quads()[0].corners[0].x);
    EXPECT_EQ(4999.f, renderer.quads()[4999].corners[3].x);  // the early quads survived growing
}

// Blending off and the sample-only shader are taken only where they give the same pixels: an
// Alpha run of an opaque picture at full opacity, and a run whose every colour is opaque white.
TEST_F(DrawingTest, RunsDrawWithoutBlendingOrMultiplyOnlyWhereThePixelsStayTheSame) {
    Texture2D* opaque = makeTexture(4, 4);
    Texture2D* translucent = makeTexture(4, 4, 255, 255, 255, 200);
    const BlendMode ALPHA = BlendMode::Alpha, ADD = BlendMode::Additive, OPAQUE = BlendMode::Opaque;
    const Shading PLAIN = Shading::Plain, TINTED = Shading::Tinted;
    struct Case {
        const char* label;
        Texture2D* texture;
        BlendMode blend;
        std::vector<std::pair<uint8_t, Color3B>> sprites;  // opacity and colour of each sprite of the run
        BlendMode drawn;
        Shading shading;
    } cases[] = {
        {"opaque picture, full opacity, white", opaque, ALPHA, {{255, Color3B::WHITE}, {255, Color3B::WHITE}}, OPAQUE, PLAIN},
        {"opaque picture, tinted", opaque, ALPHA, {{255, Color3B(50, 50, 50)}}, OPAQUE, TINTED},
        {"opaque picture, one sprite of the run faded", opaque, ALPHA, {{255, Color3B::WHITE}, {254, Color3B::WHITE}}, ALPHA, TINTED},
        {"opaque picture, one sprite of the run tinted", opaque, ALPHA, {{255, Color3B::WHITE}, {255, Color3B(255, 255, 254)}}, OPAQUE, TINTED},
        {"picture with transparency", translucent, ALPHA, {{255, Color3B::WHITE}}, ALPHA, PLAIN},
        {"additive stays additive", opaque, ADD, {{255, Color3B::WHITE}}, ADD, PLAIN},
    };
    for (const Case& c : cases) {
        Scene* scene = Scene::create();
        for (const auto& [opacity, colour] : c.sprites) {
            Sprite* sprite = Sprite::createWithTexture(c.texture);
            sprite->setBlendMode(c.blend);
            sprite->setOpacity(opacity);
            sprite->setColor(colour);
            scene->addChild(sprite);
        }
        drawFrame(scene);
        ASSERT_EQ(1, renderer.drawCallCount()) << c.label;
        EXPECT_EQ(c.drawn, renderer.runBlend(0)) << c.label;
        EXPECT_EQ(c.shading, renderer.runShading(0)) << c.label;
    }
    // A solid colour layer: opaque black drawn without blending, a veil blended.
    Scene* scene = Scene::create();
    LayerColor* black = LayerColor::create(Color4B(0, 0, 0, 255));
    scene->addChild(black);
    drawFrame(scene);
    EXPECT_EQ(OPAQUE, renderer.runBlend(0));
    EXPECT_EQ(TINTED, renderer.runShading(0));
    black->setOpacity(180);
    drawFrame(scene);
    EXPECT_EQ(ALPHA, renderer.runBlend(0));
}

TEST_F(DrawingTest, TextureIsOpaqueOnlyWhenEveryPixelIsGivenFullAlpha) {
    std::vector<uint8_t> rgba(4 * 4 * 4, 255);
    Texture2D* texture = Texture2D::createWithRGBA(rgba.data(), 4, 4, Texture2D::Alpha::Straight);
    EXPECT_TRUE(texture->isOpaque());
    rgba[15 * 4 + 3] = 254;  // the last pixel
    texture->updateWithRGBA(rgba.data(), 4, 4, Texture2D::Alpha::Straight);
    EXPECT_FALSE(texture->isOpaque());
    EXPECT_EQ(254, texture->getPixels()[15 * 4]) << "still premultiplied where it is not opaque";
    rgba[15 * 4 + 3] = 255;
    texture->updateWithRGBA(rgba.data(), 4, 4, Texture2D::Alpha::Premultiplied);
    EXPECT_TRUE(texture->isOpaque());
    EXPECT_FALSE(makeTexture(2, 2, 0, 0, 0, 0)->isOpaque());
}

// Filled pixels are what the rasteriser covers: each quad's two triangles clipped to the frame.
TEST_F(DrawingTest, FilledPixelsAreQuadAreasClippedToTheFrame) {
    auto quad = [](std::initializer_list<float> xy) {
        Quad q = {};
        const float* p = xy.begin();
        for (QuadVertex& corner : q.corners) {
            corner.x = *p++;
            corner.y = *p++;
        }
        return q;
    };
    const float h = 50 * std::sqrt(2.f);  // half the diagonal of a 100 x 100 square
    struct Case {
        const char* label;
        Quad quad;
        float area;  // in the 1024 x 768 frame
    } cases[] = {
        {"inside", quad({10, 10, 110, 10, 10, 110, 110, 110}), 10000},
        {"half off the left edge", quad({-50, 10, 50, 10, -50, 110, 50, 110}), 5000},
        {"over a corner", quad({-50, -50, 50, -50, -50, 50, 50, 50}), 2500},
        {"outside", quad({2000, 10, 2100, 10, 2000, 110, 2100, 110}), 0},
        {"larger than the frame", quad({-100, -100, 2000, -100, -100, 2000, 2000, 2000}), 1024 * 768},
        {"flipped in x", quad({110, 10, 10, 10, 110, 110, 10, 110}), 10000},
        {"turned 45 degrees", quad({500, 400 - h, 500 + h, 400, 500 - h, 400, 500, 400 + h}), 10000},
        {"folded over itself", quad({0, 0, 100, 0, 100, 100, 0, 100}), 10000},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.area, clippedQuadArea(c.quad, 0, 0, 1024, 768), 0.5f) << c.label;

    // Counted in framebuffer pixels (here a quarter of the design each way), split by blending.
    renderer.setFramebufferSize(512, 384);
    Scene* scene = Scene::create();
    LayerColor* ground = LayerColor::create(Color4B(0, 0, 0, 255));
    Sprite* veil = Sprite::createWithTexture(makeTexture(4, 4, 0, 0, 0, 100));
    veil->setScale(128, 192);   // 512 x 768, over the left half
    veil->setPosition(256, 384);
    scene->addChild(ground);
    scene->addChild(veil);
    drawFrame(scene);
    const FilledPixels filled = renderer.filledPixels();
    EXPECT_DOUBLE_EQ(512.0 * 384, renderer.screenPixels());
    EXPECT_NEAR(512.0 * 384, filled.opaque, 1);
    EXPECT_NEAR(256.0 * 384, filled.blended, 1);
}

TEST(TrigTest, SineAndCosineOfDegreesAreExactAtQuarterTurnsAndCloseElsewhere) {
    struct Case {
        float degrees, sine, cosine;
    } exact[] = {{0, 0, 1}, {90, 1, 0}, {180, 0, -1}, {270, -1, 0}, {-90, -1, 0}, {360, 0, 1}, {-720, 0, 1}, {450, 1, 0}};
    for (const Case& c : exact) {
        float s = 2, co = 2;
        sinCosDegrees(c.degrees, s, co);
        EXPECT_EQ(c.sine, s) << c.degrees;
        EXPECT_EQ(c.cosine, co) << c.degrees;
    }
    double worst = 0;
    for (float d = -1000.f; d <= 1000.f; d += 0.37f) {
        float s = 0, co = 0;
        sinCosDegrees(d, s, co);
        const double r = d * 3.14159265358979323846 / 180.0;
        worst = std::max({worst, std::fabs(s - std::sin(r)), std::fabs(co - std::cos(r))});
    }
    EXPECT_LT(worst, 1e-6);
}

struct Corner {
    float x, y, u, v;
};

// The four corners (bottom-left, bottom-right, top-left, top-right) of a 40 x 20 sprite.
TEST_F(DrawingTest, SpriteQuadFollowsPositionAnchorRotationScaleAndFlips) {
    Texture2D* texture = makeTexture(40, 20);
    struct Case {
        const char* label;
        float x, y, rotation, scale;
        Vec2 anchor;
        bool flipX, flipY;
        Corner expected[4];
    } cases[] = {
        {"centred on its position", 100, 50, 0, 1, {0.5f, 0.5f}, false, false,
         {{80, 40, 0, 1}, {120, 40, 1, 1}, {80, 60, 0, 0}, {120, 60, 1, 0}}},
        {"anchor at the bottom-left", 100, 50, 0, 1, {0, 0}, false, false,
         {{100, 50, 0, 1}, {140, 50, 1, 1}, {100, 70, 0, 0}, {140, 70, 1, 0}}},
        {"doubled", 0, 0, 0, 2, {0.5f, 0.5f}, false, false,
         {{-40, -20, 0, 1}, {40, -20, 1, 1}, {-40, 20, 0, 0}, {40, 20, 1, 0}}},
        // Clockwise: the picture's right edge ends up at the bottom.
        {"a quarter turn clockwise", 0, 0, 90, 1, {0.5f, 0.5f}, false, false,
         {{-10, 20, 0, 1}, {-10, -20, 1, 1}, {10, 20, 0, 0}, {10, -20, 1, 0}}},
        {"flipped horizontally", 100, 50, 0, 1, {0.5f, 0.5f}, true, false,
         {{80, 40, 1, 1}, {120, 40, 0, 1}, {80, 60, 1, 0}, {120, 60, 0, 0}}},
        {"flipped vertically", 100, 50, 0, 1, {0.5f, 0.5f}, false, true,
         {{80, 40, 0, 0}, {120, 40, 1, 0}, {80, 60, 0, 1}, {120, 60, 1, 1}}},
    };
    for (const Case& c : cases) {
        Node* root = Node::create();
        Sprite* sprite = Sprite::createWithTexture(texture);
        ASSERT_TRUE(sprite);
        sprite->setPosition(c.x, c.y);
        sprite->setAnchorPoint(c.anchor);
        sprite->setRotation(c.rotation);
        sprite->setScale(c.scale);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        root->addChild(sprite);
        drawFrame(root);
        ASSERT_EQ(1, renderer.quadCount()) << c.label;
        for (int k = 0; k < 4; ++k) {
            const QuadVertex& v = renderer.quads()[0].corners[k];
            EXPECT_NEAR(c.expected[k].x, v.x, 1e-3) << c.label << " corner " << k;
            EXPECT_NEAR(c.expected[k].y, v.y, 1e-3) << c.label << " corner " << k;
            EXPECT_NEAR(c.expected[k].u, v.u.value(), kTexCoordStep) << c.label << " corner " << k;
            EXPECT_NEAR(c.expected[k].v, v.v.value(), kTexCoordStep) << c.label << " corner " << k;
        }
    }
}

// Where a quad shows a point of its texture (u, v): the affine map its corners span.
Vec2 worldOfTexturePoint(const Quad& quad, float u, float v) {
    const QuadVertex &o = quad.corners[0], &ex = quad.corners[1], &ey = quad.corners[2];
    const float s = (u - o.u.value()) / (ex.u.value() - o.u.value());
    const float t = (v - o.v.value()) / (ey.v.value() - o.v.value());
    return Vec2(o.x + s * (ex.x - o.x) + t * (ey.x - o.x), o.y + s * (ex.y - o.y) + t * (ey.y - o.y));
}

// How a sprite may be placed: every way its quad's corners are worked out differs.
struct Placement {
    const char* label;
    Vec2 anchor;
    float rotation, scaleX, scaleY;
    bool flipX, flipY;
    Size stretchedTo;  // zero: the frame's own size
};
const Placement kPlacements[] = {
    {"plain", {0.5f, 0.5f}, 0, 1, 1, false, false, {}},
    {"flipped horizontally", {0.5f, 0.5f}, 0, 1, 1, true, false, {}},
    {"flipped vertically", {0.5f, 0.5f}, 0, 1, 1, false, true, {}},
    {"flipped both ways", {0.5f, 0.5f}, 0, 1, 1, true, true, {}},
    {"anchor at the bottom-left", {0, 0}, 0, 1, 1, false, false, {}},
    {"anchor off the picture", {1.5f, -0.25f}, 0, 1, 1, true, false, {}},
    {"scaled unevenly", {0.5f, 0.5f}, 0, 2, 0.5f, false, false, {}},
    {"rotated and scaled", {0.3f, 0.7f}, 30, 1.5f, 1.5f, false, true, {}},
    {"stretched by its content size", {0.5f, 0.5f}, 0, 1, 1, true, false, {80, 45}},
};

Sprite* placedSprite(SpriteFrame* frame, const Placement& c) {
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    if (!sprite) return nullptr;
    sprite->setPosition(300, 200);
    sprite->setAnchorPoint(c.anchor);
    sprite->setRotation(c.rotation);
    sprite->setScaleX(c.scaleX);
    sprite->setScaleY(c.scaleY);
    sprite->setFlippedX(c.flipX);
    sprite->setFlippedY(c.flipY);
    if (c.stretchedTo.width > 0) sprite->setContentSize(c.stretchedTo);
    return sprite;
}

// A root holding a sprite of `frame` placed so; the sprite keeps the whole picture's size
// (or the one it is stretched to).
Node* placedRoot(SpriteFrame* frame, const Placement& c) {
    Node* root = Node::create();
    Sprite* sprite = placedSprite(frame, c);
    EXPECT_TRUE(sprite) << c.label;
    if (!sprite) return root;
    EXPECT_EQ(c.stretchedTo.width > 0 ? c.stretchedTo : Size(40, 30), sprite->getContentSize()) << c.label;
    root->addChild(sprite);
    return root;
}

// Every corner of `part` (a quad drawn from a part of the picture at `partAt` in the sheet,
// which lies at `partInPicture` in the picture) lands where `whole` (the whole picture's quad,
// from the sheet's origin) draws the same picture point.
void expectSamePicturePoints(const Quad& whole, const Quad& part, Vec2 partAt, Vec2 partInPicture, float sheet,
                             const std::string& label) {
    for (int k = 0; k < 4; ++k) {
        const QuadVertex& corner = part.corners[k];
        const float u = (corner.u.value() * sheet - partAt.x + partInPicture.x) / sheet;
        const float v = (corner.v.value() * sheet - partAt.y + partInPicture.y) / sheet;
        const Vec2 expected = worldOfTexturePoint(whole, u, v);
        EXPECT_NEAR(expected.x, corner.x, 0.02) << label << " corner " << k;
        EXPECT_NEAR(expected.y, corner.y, 0.02) << label << " corner " << k;
    }
}

// A 40 x 30 picture whose kept part is 12 x 20 at (10, 5) of it: drawn from a trimmed sheet
// frame, every point of the kept part lands where the whole picture's frame draws it, and
// the sprite keeps the whole picture's size.
TEST_F(DrawingTest, TrimmedFrameDrawsItsKeptPartWhereTheWholePictureShowsIt) {
    constexpr float kSheet = 100, keptX = 10, keptY = 5, keptW = 12, keptH = 20, atX = 50, atY = 60;
    Texture2D* sheet = makeTexture(static_cast<int>(kSheet), static_cast<int>(kSheet));
    SpriteFrame* whole = SpriteFrame::create(sheet, Rect(0, 0, 40, 30));
    SpriteFrame* trimmed = SpriteFrame::createTrimmed(sheet, Rect(atX, atY, keptW, keptH), Vec2(keptX, keptY), Size(40, 30));
    for (const Placement& c : kPlacements) {
        Quad drawn[2];
        for (int i = 0; i < 2; ++i) {
            drawFrame(placedRoot(i == 0 ? whole : trimmed, c));
            ASSERT_EQ(1, renderer.quadCount()) << c.label;
            drawn[i] = renderer.quads()[0];
        }
        expectSamePicturePoints(drawn[0], drawn[1], Vec2(atX, atY), Vec2(keptX, keptY), kSheet, c.label);
    }
}

bool onEdgeOf(const QuadVertex& p, const QuadVertex& a, const QuadVertex& b) {
    const float ex = b.x - a.x, ey = b.y - a.y;
    const float length = std::sqrt(ex * ex + ey * ey);
    const float t = ((p.x - a.x) * ex + (p.y - a.y) * ey) / (length * length);
    const float off = std::fabs((p.x - a.x) * ey - (p.y - a.y) * ex) / length;
    return t >= -1e-4f && t <= 1 + 1e-4f && off < 1e-3f;
}

// Where one quad's corner touches another quad's edge it must be one of that quad's corners, bit
// for bit, or lie on an edge along a pixel row or column with the very same coordinate: a corner a
// hair off the other's edge leaves pixels that neither quad fills.
void expectNoCrackBetween(const Quad* pieces, int count, const std::string& label) {
    const int edges[4][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};
    for (int p = 0; p < count; ++p)
        for (int q = 0; q < count; ++q) {
            if (p == q) continue;
            for (const QuadVertex& corner : pieces[p].corners) {
                bool touches = false, onAStraightEdge = false, shared = false;
                for (const auto& e : edges) {
                    const QuadVertex &a = pieces[q].corners[e[0]], &b = pieces[q].corners[e[1]];
                    if (!onEdgeOf(corner, a, b)) continue;
                    touches = true;
                    onAStraightEdge = onAStraightEdge || (a.y == b.y && corner.y == a.y) || (a.x == b.x && corner.x == a.x);
                }
                for (const QuadVertex& other : pieces[q].corners)
                    shared = shared || (corner.x == other.x && corner.y == other.y);
                EXPECT_TRUE(!touches || shared || onAStraightEdge) << label << ": quad " << p << " on quad " << q;
            }
        }
}

// The same picture's kept part cut into three bands (a clear gap before the last, a narrow one
// on a wide one): unturned, one quad per band; turned, one per piece (the wide band in three
// under the narrow one). Each shows its part where the whole picture shows it and meets its
// neighbours without a crack; colour and opacity reach every quad, and a sprite given a frame
// without bands draws one quad again.
TEST_F(DrawingTest, BandedFrameDrawsEachPieceWhereTheWholePictureShowsIt) {
    constexpr float kSheet = 100, keptX = 10, keptY = 5, atX = 50, atY = 60;
    Texture2D* sheet = makeTexture(static_cast<int>(kSheet), static_cast<int>(kSheet));
    SpriteFrame* whole = SpriteFrame::create(sheet, Rect(0, 0, 40, 30));
    SpriteFrame* banded = SpriteFrame::createTrimmed(sheet, Rect(atX, atY, 12, 20), Vec2(keptX, keptY), Size(40, 30));
    banded->setBands({Rect(atX + 4, atY, 4, 6), Rect(atX, atY + 6, 12, 8), Rect(atX + 2, atY + 16, 7, 4)});
    ASSERT_EQ(5u, banded->getPieces().size()) << "the wide band in three under the narrow one";
    for (const Placement& c : kPlacements) {
        drawFrame(placedRoot(whole, c));
        ASSERT_EQ(1, renderer.quadCount()) << c.label;
        const Quad wholeQuad = renderer.quads()[0];
        drawFrame(placedRoot(banded, c));
        const std::vector<Rect>& pieces = c.rotation != 0 ? banded->getPieces() : banded->getBands();
        ASSERT_EQ(static_cast<int>(pieces.size()), renderer.quadCount()) << c.label;
        for (size_t b = 0; b < pieces.size(); ++b) {
            const Vec2 inPicture = Vec2(keptX, keptY) + (pieces[b].origin - Vec2(atX, atY));
            expectSamePicturePoints(wholeQuad, renderer.quads()[b], pieces[b].origin, inPicture, kSheet,
                                    std::string(c.label) + ", piece " + std::to_string(b));
        }
        expectNoCrackBetween(renderer.quads(), renderer.quadCount(), c.label);
    }

    Sprite* sprite = Sprite::createWithSpriteFrame(banded);
    sprite->setColor(Color3B(50, 50, 50));
    sprite->setOpacity(128);
    Node* root = Node::create();
    root->addChild(sprite);
    drawFrame(root);
    ASSERT_EQ(3, renderer.quadCount());
    for (int q = 0; q < 3; ++q)
        for (const QuadVertex& corner : renderer.quads()[q].corners) {
            EXPECT_EQ(128, corner.a) << "piece " << q;
            EXPECT_EQ(25, corner.r) << "piece " << q;
        }
    sprite->setSpriteFrame(whole);
    drawFrame(root);
    EXPECT_EQ(1, renderer.quadCount()) << "a frame without bands draws one quad";
    sprite->setSpriteFrame(banded);
    sprite->setTexture(sheet);
    drawFrame(root);
    EXPECT_EQ(1, renderer.quadCount()) << "a whole texture draws one quad";
}

// The kept part of a trimmed frame with a five-cornered outline: a fan of two quads (the second
// a triangle, its last corner repeated) whose every corner shows its texel where the whole
// picture shows it, placed, flipped and turned. A sprite told not to, or a renderer switched off,
// draws the bands instead.
TEST_F(DrawingTest, OutlinedFrameDrawsAFanWhereTheWholePictureShowsIt) {
    constexpr float kSheet = 100, keptX = 10, keptY = 5, atX = 50, atY = 60;
    Texture2D* sheet = makeTexture(static_cast<int>(kSheet), static_cast<int>(kSheet));
    SpriteFrame* whole = SpriteFrame::create(sheet, Rect(0, 0, 40, 30));
    SpriteFrame* outlined = SpriteFrame::createTrimmed(sheet, Rect(atX, atY, 12, 20), Vec2(keptX, keptY), Size(40, 30));
    const std::vector<Vec2> corners = {Vec2(atX + 4, atY), Vec2(atX, atY + 8.5f), Vec2(atX + 3, atY + 20),
                                       Vec2(atX + 12, atY + 14.25f), Vec2(atX + 9, atY)};
    outlined->setOutline(corners);
    outlined->setBands({Rect(atX, atY, 12, 10), Rect(atX, atY + 10, 12, 10)});
    // The fan's quads in the renderer's corner order: (k, 0, k + 1, k + 2).
    const int fan[2][4] = {{1, 0, 2, 3}, {3, 0, 4, 4}};
    for (const Placement& c : kPlacements) {
        drawFrame(placedRoot(whole, c));
        const Quad wholeQuad = renderer.quads()[0];
        drawFrame(placedRoot(outlined, c));
        ASSERT_EQ(2, renderer.quadCount()) << c.label;
        for (int q = 0; q < 2; ++q)
            for (int k = 0; k < 4; ++k) {
                const QuadVertex& corner = renderer.quads()[q].corners[k];
                const Vec2 texel = corners[static_cast<size_t>(fan[q][k])];
                EXPECT_NEAR(texel.x / kSheet, corner.u.value(), 1e-4) << c.label;
                EXPECT_NEAR(texel.y / kSheet, corner.v.value(), 1e-4) << c.label;
                const Vec2 inPicture = Vec2(keptX, keptY) + (texel - Vec2(atX, atY));
                const Vec2 expected = worldOfTexturePoint(wholeQuad, inPicture.x / kSheet, inPicture.y / kSheet);
                EXPECT_NEAR(expected.x, corner.x, 0.02) << c.label << " quad " << q << " corner " << k;
                EXPECT_NEAR(expected.y, corner.y, 0.02) << c.label << " quad " << q << " corner " << k;
            }
        // A corner two quads share comes out bit for bit the same in both.
        EXPECT_EQ(renderer.quads()[0].corners[3].x, renderer.quads()[1].corners[0].x) << c.label;
        EXPECT_EQ(renderer.quads()[0].corners[3].y, renderer.quads()[1].corners[0].y) << c.label;
    }

    Sprite* sprite = Sprite::createWithSpriteFrame(outlined);
    Node* root = Node::create();
    root->addChild(sprite);
    sprite->setDrawsOutline(false);
    drawFrame(root);
    EXPECT_EQ(2, renderer.quadCount()) << "told not to, the sprite draws the bands";
    sprite->setDrawsOutline(true);
    renderer.setDrawsOutlines(false);
    drawFrame(root);
    EXPECT_EQ(2, renderer.quadCount()) << "the renderer switched off, the bands";
    EXPECT_TRUE(renderer.quads()[0].corners[0].y == renderer.quads()[0].corners[1].y) << "a band, not a fan quad";
    renderer.setDrawsOutlines(true);
    sprite->setTexture(sheet);
    drawFrame(root);
    EXPECT_EQ(1, renderer.quadCount()) << "a whole texture draws one quad";
}

// Bands that touch are cut where their neighbour above or below has a corner (its sides and its
// own cuts); bands apart (a clear gap) and the sides of the widest stay whole.
TEST(BandPiecesTest, TouchingBandsAreCutWhereTheirNeighboursEdgesAre) {
    struct Case {
        const char* label;
        std::vector<Rect> bands;
        std::vector<Rect> pieces;
    } cases[] = {
        {"none", {}, {}},
        {"one band", {Rect(2, 0, 8, 4)}, {Rect(2, 0, 8, 4)}},
        {"narrow on wide", {Rect(4, 0, 4, 2), Rect(0, 2, 12, 3)},
         {Rect(4, 0, 4, 2), Rect(0, 2, 4, 3), Rect(4, 2, 4, 3), Rect(8, 2, 4, 3)}},
        {"wide on narrow", {Rect(0, 0, 12, 3), Rect(4, 3, 4, 2)},
         {Rect(0, 0, 4, 3), Rect(4, 0, 4, 3), Rect(8, 0, 4, 3), Rect(4, 3, 4, 2)}},
        {"offset, each cut once", {Rect(0, 0, 6, 2), Rect(3, 2, 6, 2)},
         {Rect(0, 0, 3, 2), Rect(3, 0, 3, 2), Rect(3, 2, 3, 2), Rect(6, 2, 3, 2)}},
        {"same width", {Rect(1, 0, 5, 2), Rect(1, 2, 5, 2)}, {Rect(1, 0, 5, 2), Rect(1, 2, 5, 2)}},
        {"a gap between", {Rect(4, 0, 4, 2), Rect(0, 3, 12, 3)}, {Rect(4, 0, 4, 2), Rect(0, 3, 12, 3)}},
        {"cut from above and below", {Rect(2, 0, 2, 1), Rect(0, 1, 10, 1), Rect(6, 2, 3, 1)},
         {Rect(2, 0, 2, 1), Rect(0, 1, 2, 1), Rect(2, 1, 2, 1), Rect(4, 1, 2, 1), Rect(6, 1, 3, 1), Rect(9, 1, 1, 1),
          Rect(6, 2, 3, 1)}},
        {"a cut for the band below carried up", {Rect(0, 0, 20, 1), Rect(0, 1, 20, 1), Rect(8, 2, 4, 1)},
         {Rect(0, 0, 8, 1), Rect(8, 0, 4, 1), Rect(12, 0, 8, 1), Rect(0, 1, 8, 1), Rect(8, 1, 4, 1), Rect(12, 1, 8, 1),
          Rect(8, 2, 4, 1)}},
        {"a cut for the band above carried down", {Rect(4, 0, 2, 1), Rect(0, 1, 10, 1), Rect(2, 2, 6, 1)},
         {Rect(4, 0, 2, 1), Rect(0, 1, 2, 1), Rect(2, 1, 2, 1), Rect(4, 1, 2, 1), Rect(6, 1, 2, 1), Rect(8, 1, 2, 1),
          Rect(2, 2, 2, 1), Rect(4, 2, 2, 1), Rect(6, 2, 2, 1)}},
    };
    for (const Case& c : cases) {
        std::vector<Rect> pieces = {Rect(9, 9, 9, 9)};   // what was there before goes
        cutBandsIntoPieces(c.bands, pieces);
        EXPECT_EQ(c.pieces, pieces) << c.label;
    }
}

TEST_F(DrawingTest, SpriteColourIsDisplayedColourTimesOpacityPremultiplied) {
    Texture2D* texture = makeTexture(4, 4);
    Node* root = Node::create();
    Node* parent = Node::create();
    root->addChild(parent);
    Sprite* sprite = Sprite::createWithTexture(texture);
    parent->addChild(sprite);
    sprite->setColor(Color3B(50, 50, 50));
    parent->setOpacity(128);  // cascades: displayed opacity 128
    drawFrame(root);
    ASSERT_EQ(1, renderer.quadCount());
    const QuadVertex& v = renderer.quads()[0].corners[0];
    EXPECT_EQ(128, v.a);
    EXPECT_EQ(25, v.r);  // 50 * 128 / 255, premultiplied
    parent->setOpacity(0);
    drawFrame(root);
    EXPECT_EQ(0, renderer.quadCount()) << "a fully transparent sprite costs nothing";
}

TEST_F(DrawingTest, SpriteTextureRectCutsTheFrameAndSetsTheContentSize) {
    Texture2D* sheet = makeTexture(100, 50);
    Sprite* sprite = Sprite::createWithTexture(sheet, Rect(10, 5, 20, 40));  // top-left origin
    ASSERT_TRUE(sprite);
    EXPECT_EQ(Size(20, 40), sprite->getContentSize());
    Node* root = Node::create();
    root->addChild(sprite);
    drawFrame(root);
    const QuadVertex& bottomLeft = renderer.quads()[0].corners[0];
    const QuadVertex& topRight = renderer.quads()[0].corners[3];
    EXPECT_NEAR(0.1f, bottomLeft.u.value(), kTexCoordStep);
    EXPECT_NEAR(0.9f, bottomLeft.v.value(), kTexCoordStep);  // (5 + 40) / 50
    EXPECT_NEAR(0.3f, topRight.u.value(), kTexCoordStep);
    EXPECT_NEAR(0.1f, topRight.v.value(), kTexCoordStep);
}

TEST_F(DrawingTest, SpritesOfOneTextureDrawInOneCallEvenAcrossParentsAndZ) {
    Texture2D* sheet = makeTexture(64, 64);
    Texture2D* other = makeTexture(8, 8);
    Node* root = Node::create();
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(sheet);
    root->addChild(batch);
    for (int i = 0; i < 10; ++i) batch->addChild(Sprite::createWithTexture(sheet, Rect(0, 0, 8, 8)), 10 - i);
    batch->addChild(Sprite::createWithTexture(other));  // refused: another texture
    EXPECT_EQ(10u, batch->getChildrenCount());
    drawFrame(root);
    EXPECT_EQ(10, renderer.quadCount());
    EXPECT_EQ(1, renderer.drawCallCount());

    Sprite* between = Sprite::createWithTexture(other);
    root->addChild(between);
    Sprite* after = Sprite::createWithTexture(sheet);
    root->addChild(after);
    drawFrame(root);
    EXPECT_EQ(3, renderer.drawCallCount()) << "sheet, other, sheet again";
    between->setVisible(false);
    drawFrame(root);
    EXPECT_EQ(1, renderer.drawCallCount()) << "an invisible sprite does not split the run";
}

// Sprites append to the current run without a call and only step aside to start a run or grow
// the renderer's array: many sprites in blocks of two textures, past the first capacity, must
// each land in their own slot with their own position and the runs must follow the blocks.
TEST_F(DrawingTest, ManySpritesKeepTheirQuadsAcrossRunsAndGrowing) {
    Texture2D* sheets[2] = {makeTexture(4, 4), makeTexture(2, 2)};
    Node* root = Node::create();
    constexpr int kCount = 3000, kBlock = 700;   // more than the renderer first holds
    for (int i = 0; i < kCount; ++i) {
        Sprite* sprite = Sprite::createWithTexture(sheets[(i / kBlock) % 2]);
        sprite->setAnchorPoint(Vec2::ZERO);
        sprite->setPosition(static_cast<float>(i), 1.0f);
        root->addChild(sprite);
    }
    for (int frame = 0; frame < 2; ++frame) {   // the second frame starts with room to spare
        drawFrame(root);
        ASSERT_EQ(kCount, renderer.quadCount());
        EXPECT_EQ((kCount + kBlock - 1) / kBlock, renderer.drawCallCount());
        int wrong = 0;
        for (int i = 0; i < kCount; ++i) {
            const QuadVertex* v = renderer.quads()[i].corners;
            const float x = static_cast<float>(i);
            const float size = (i / kBlock) % 2 ? 2.0f : 4.0f;
            wrong += v[0].x != x || v[0].y != 1 || v[3].x != x + size || v[3].y != 1 + size;
        }
        EXPECT_EQ(0, wrong) << "frame " << frame;
    }
}

TEST_F(DrawingTest, ColourLayerFillsTheVisibleSizeAndDoesNotFadeItsChildren) {
    Scene* scene = Scene::create();
    LayerColor* veil = LayerColor::create();
    ASSERT_TRUE(veil);
    EXPECT_EQ(Director::getInstance()->getVisibleSize(), veil->getContentSize());
    veil->setOpacity(180);
    Sprite* panel = Sprite::createWithTexture(makeTexture(10, 10));
    veil->addChild(panel);
    scene->addChild(veil);
    drawFrame(scene);
    ASSERT_EQ(2, renderer.quadCount());
    const Quad& layer = renderer.quads()[0];
    EXPECT_EQ(0.f, layer.corners[0].x);
    EXPECT_EQ(1024.f, layer.corners[3].x);
    EXPECT_EQ(768.f, layer.corners[3].y);
    EXPECT_EQ(180, layer.corners[0].a);
    EXPECT_EQ(0, layer.corners[0].r) << "black";
    EXPECT_EQ(255, renderer.quads()[1].corners[0].a) << "the panel on the veil stays opaque";
    EXPECT_EQ(2, renderer.drawCallCount()) << "the veil (white texture), then the panel's texture";
}

TEST_F(DrawingTest, AnimateShowsEachFrameInTurnAndCanRestoreTheFirst) {
    Texture2D* sheet = makeTexture(40, 10);
    std::vector<SpriteFrame*> frames;
    for (int i = 0; i < 4; ++i) frames.push_back(SpriteFrame::create(sheet, Rect(static_cast<float>(i) * 10.f, 0, 10, 10)));
    Animation* animation = Animation::createWithSpriteFrames(frames, 0.1f, 2);
    AnimationCache::getInstance()->addAnimation(animation, "walk");
    ASSERT_EQ(animation, AnimationCache::getInstance()->getAnimation("walk"));

    Scene* scene = Scene::create();
    Texture2D* still = makeTexture(12, 12);
    still->retain();  // the sprite lets go of it while it animates
    Sprite* sprite = Sprite::createWithTexture(still);
    scene->addChild(sprite);
    Director* director = Director::getInstance();
    director->runWithScene(scene);
    Animate* animate = Animate::create(animation);
    ASSERT_TRUE(animate);
    EXPECT_FLOAT_EQ(0.8f, animate->getDuration());  // 4 frames x 0.1 s x 2 loops
    sprite->runAction(animate);

    // Frames of 0.05 s: each picture shows for two frames, twice over.
    std::vector<float> shownX;
    for (int step = 0; step < 16; ++step) {
        director->stepFrame(0.05f);
        shownX.push_back(sprite->getTextureRect().origin.x);
    }
    const std::vector<float> expected = {0, 10, 10, 20, 20, 30, 30, 0, 0, 10, 10, 20, 20, 30, 30, 30};
    EXPECT_EQ(expected, shownX);
    EXPECT_EQ(sheet, sprite->getTexture());

    animation->setRestoreOriginalFrame(true);
    sprite->setTexture(still);
    sprite->runAction(Animate::create(animation));
    for (int step = 0; step < 17; ++step) director->stepFrame(0.05f);
    EXPECT_EQ(still, sprite->getTexture()) << "back to the picture it had before";
    EXPECT_EQ(Size(12, 12), sprite->getContentSize());
    still->release();
}

// How the mini-games build their flip-books: frame names from a dictionary array.
TEST_F(DrawingTest, AnimationFromFrameNamesKeepsTheirOrderAndLeavesOutWhatIsNotThere) {
    Texture2D* sheet = makeTexture(30, 10);
    for (int i = 0; i < 3; ++i)
        SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(sheet, Rect(static_cast<float>(i) * 10.f, 0, 10, 10)),
                                                        "f" + std::to_string(i) + ".png");
    const ValueVector names{Value("f2.png"), Value("missing.png"), Value(7), Value("f0.png"), Value("f1.png")};
    for (bool restore : {false, true}) {
        Animation* animation = Animation::createWithSpriteFrameNames(names, 0.25f, restore, 2);
        ASSERT_NE(animation, nullptr);
        ASSERT_EQ(animation->getFrames().size(), 3u);
        EXPECT_EQ(animation->getFrames().at(0)->getRect().origin.x, 20.f);
        EXPECT_EQ(animation->getFrames().at(1)->getRect().origin.x, 0.f);
        EXPECT_EQ(animation->getFrames().at(2)->getRect().origin.x, 10.f);
        EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.25f);
        EXPECT_EQ(animation->getLoops(), 2u);
        EXPECT_EQ(animation->getRestoreOriginalFrame(), restore);
    }
    // The same from names a reader has already turned into strings.
    Animation* fromStrings = Animation::createWithSpriteFrameNames(
        std::vector<std::string>{"f1.png", "missing.png", "f0.png"}, 0.1f, false);
    ASSERT_EQ(fromStrings->getFrames().size(), 2u);
    EXPECT_EQ(fromStrings->getFrames().at(0)->getRect().origin.x, 10.f);
    Animation* none = Animation::createWithSpriteFrameNames(ValueVector{}, 0.1f, false);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(Animate::create(none), nullptr) << "nothing to play";
}

TEST_F(DrawingTest, AnimationBadInputsAreRefusedNotFatal) {
    EXPECT_EQ(nullptr, Animate::create(nullptr));
    EXPECT_EQ(nullptr, Animate::create(Animation::create())) << "no frames";
    Animation* animation = Animation::create();
    EXPECT_FALSE(animation->addSpriteFrameWithName("no such frame"));
    EXPECT_TRUE(animation->getFrames().empty());
    // Played on a node that is not a sprite, an animation just runs out.
    Texture2D* sheet = makeTexture(10, 10);
    animation->addSpriteFrame(SpriteFrame::createWithTexture(sheet));
    Scene* scene = Scene::create();
    Node* plain = Node::create();
    scene->addChild(plain);
    Director::getInstance()->runWithScene(scene);
    plain->runAction(Animate::create(animation));
    for (int i = 0; i < 5; ++i) Director::getInstance()->stepFrame(0.05f);
    EXPECT_EQ(0u, plain->getNumberOfRunningActions());
}

}  // namespace
