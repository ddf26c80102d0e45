// The opaque insides of a picture outside a sheet: found a texel in from anything not opaque,
// the same band by band as whole, and kept by the texture that shows the picture.

#include "engine/core/AutoreleasePool.h"
#include "engine/render/OpaqueInsideFinder.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace bb;

namespace {

using Shape = std::function<bool(int x, int y)>;   // opaque at (x, y), top-left origin

std::vector<uint8_t> picture(int w, int h, const Shape& opaque) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[static_cast<size_t>(y * w + x) * 4];
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[3] = opaque(x, y) ? 255 : 200;   // not quite opaque is not opaque
        }
    return rgba;
}

// Every texel of every inside and its eight neighbours lie in the picture and are opaque.
void expectDeepInside(const std::vector<Rect>& insides, int w, int h, const Shape& opaque, const std::string& label) {
    for (const Rect& r : insides) {
        const int x0 = static_cast<int>(r.origin.x), y0 = static_cast<int>(r.origin.y);
        const int x1 = x0 + static_cast<int>(r.size.width), y1 = y0 + static_cast<int>(r.size.height);
        bool deep = x0 >= 1 && y0 >= 1 && x1 <= w - 1 && y1 <= h - 1;
        for (int y = y0 - 1; deep && y <= y1; ++y)
            for (int x = x0 - 1; deep && x <= x1; ++x) deep = opaque(x, y);
        EXPECT_TRUE(deep) << label << ": inside at " << x0 << "," << y0 << " reaches a texel that is not opaque";
    }
}

long coveredTexels(const std::vector<Rect>& insides, int w, int h) {
    long covered = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            covered += std::any_of(insides.begin(), insides.end(), [&](const Rect& r) {
                const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
                return cx > r.origin.x && cx < r.getMaxX() && cy > r.origin.y && cy < r.getMaxY();
            });
    return covered;
}

}  // namespace

// A table of shapes: what is found is deep inside the opaque texels, as many rectangles as pay,
// and covers what the shape lets it.
TEST(OpaqueInsideFinderTest, FindsTheRectanglesAShapeHidesATexelIn) {
    struct Case {
        const char* label;
        int w, h;
        Shape opaque;
        std::vector<Rect> exactly;   // when the answer is one obvious set
        size_t count;
        long leastCovered;
    };
    const auto disc = [](int cx, int cy, int r) {
        return [=](int x, int y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
    };
    const Case cases[] = {
        {"all clear", 80, 60, [](int, int) { return false; }, {}, 0, 0},
        {"all opaque: its edge counts as clear", 80, 60, [](int, int) { return true; }, {Rect(1, 1, 78, 58)}, 1, 78 * 58},
        {"opaque part touching the left, top and bottom edges", 100, 50, [](int x, int) { return x < 60; },
         {Rect(1, 1, 58, 48)}, 1, 58 * 48},
        {"too small to pay for its quads", 50, 50, [](int x, int y) { return x >= 5 && x < 45 && y >= 5 && y < 45; },
         {}, 0, 0},
        // These two as the sheet packer finds them (ties kept alike).
        {"a ring: three of its four sides", 120, 120,
         [](int x, int y) {
             const bool outer = x >= 2 && x < 118 && y >= 2 && y < 118;
             return outer && !(x >= 32 && x < 88 && y >= 32 && y < 88);
         },
         {Rect(89, 3, 28, 114), Rect(3, 3, 28, 114), Rect(3, 89, 114, 28)}, 3, 3 * 114 * 28 - 2 * 28 * 28},
        {"a disc: a cross over it", 200, 180, disc(100, 90, 85),
         {Rect(41, 31, 119, 119), Rect(65, 14, 71, 153), Rect(24, 55, 153, 71)}, 3, 0},
        {"a disc too small for more than its square", 110, 116, disc(55, 58, 50), {Rect(21, 24, 69, 69)}, 1, 0},
        {"two blobs apart", 200, 60,
         [](int x, int y) { return y >= 5 && y < 55 && ((x >= 5 && x < 60) || (x >= 120 && x < 195)); },
         {Rect(121, 6, 73, 48), Rect(6, 6, 53, 48)}, 2, 0},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> rgba = picture(c.w, c.h, c.opaque);
        const std::vector<Rect> insides = OpaqueInsideFinder::find(rgba.data(), c.w, c.h);
        EXPECT_EQ(c.count, insides.size()) << c.label;
        if (!c.exactly.empty()) {
            ASSERT_EQ(c.exactly.size(), insides.size()) << c.label;
            for (size_t i = 0; i < insides.size(); ++i) EXPECT_TRUE(c.exactly[i].equals(insides[i])) << c.label << " #" << i;
        }
        expectDeepInside(insides, c.w, c.h, c.opaque, c.label);
        EXPECT_GE(coveredTexels(insides, c.w, c.h), c.leastCovered) << c.label;
    }
}

// Given band by band (as a decoder hands rows to a texture on the device), the same rectangles
// are found as from the whole picture; rows out of order or too few find none.
TEST(OpaqueInsideFinderTest, BandsFindWhatTheWholePictureFinds) {
    const int w = 110, h = 116;
    const std::vector<uint8_t> rgba = picture(w, h, [](int x, int y) { return (x - 55) * (x - 55) + (y - 58) * (y - 58) <= 2500; });
    const std::vector<Rect> whole = OpaqueInsideFinder::find(rgba.data(), w, h);
    ASSERT_FALSE(whole.empty());
    for (int band : {1, 2, 3, 7, 64, h}) {
        OpaqueInsideFinder finder(w, h);
        for (int row = 0; row < h; row += band)
            finder.addRows(row, std::min(band, h - row), &rgba[static_cast<size_t>(row) * w * 4]);
        const std::vector<Rect> banded = finder.insides();
        ASSERT_EQ(whole.size(), banded.size()) << "bands of " << band;
        for (size_t i = 0; i < whole.size(); ++i) EXPECT_TRUE(whole[i].equals(banded[i])) << "bands of " << band;
    }
    OpaqueInsideFinder skipping(w, h);
    skipping.addRows(0, 50, rgba.data());
    skipping.addRows(60, h - 60, &rgba[static_cast<size_t>(60) * w * 4]);
    EXPECT_TRUE(skipping.insides().empty()) << "rows skipped";
    OpaqueInsideFinder shortOfRows(w, h);
    shortOfRows.addRows(0, h - 1, rgba.data());
    EXPECT_TRUE(shortOfRows.insides().empty()) << "the last row missing";
}

// A texture keeps what its picture hides when it is small enough to be searched and not opaque
// all over; a larger one (a sheet, a background) and a photo are not searched.
TEST(OpaqueInsideFinderTest, ATextureKeepsTheInsidesOfASmallPictureOnly) {
    const Shape square = [](int x, int y) { return x >= 10 && x < 90 && y >= 10 && y < 70; };
    std::vector<uint8_t> small = picture(100, 80, square);
    Texture2D* searched = Texture2D::createWithRGBA(small.data(), 100, 80, Texture2D::Alpha::Straight);
    ASSERT_EQ(1u, searched->getOpaqueInsides().size());
    EXPECT_TRUE(Rect(11, 11, 78, 58).equals(searched->getOpaqueInsides()[0]));
    std::vector<uint8_t> prepared = small;
    const bool opaque = Texture2D::premultiplyStraight(prepared);
    Texture2D* fromWorker = Texture2D::createWithPrepared(std::move(prepared), 100, 80, opaque);
    ASSERT_EQ(1u, fromWorker->getOpaqueInsides().size()) << "premultiplied pixels keep their alpha";
    EXPECT_TRUE(Rect(11, 11, 78, 58).equals(fromWorker->getOpaqueInsides()[0]));
    std::vector<uint8_t> photo = picture(100, 80, [](int, int) { return true; });
    EXPECT_TRUE(Texture2D::createWithRGBA(photo.data(), 100, 80, Texture2D::Alpha::Straight)->getOpaqueInsides().empty());
    const int big = 260;
    static_assert(260L * 260L > Texture2D::kMostTexelsSearched, "the big picture is past the bound");
    std::vector<uint8_t> large = picture(big, big, square);
    EXPECT_TRUE(Texture2D::createWithRGBA(large.data(), big, big, Texture2D::Alpha::Straight)->getOpaqueInsides().empty());
    AutoreleasePool::getInstance()->clear();
}

// A sprite showing such a picture whole hides its insides from the background under it; one
// showing only a part of the texture does not (the insides are the whole picture's).
TEST(OpaqueInsideFinderTest, ASpriteShowingThePictureWholeHidesItsInsides) {
    std::vector<uint8_t> back(static_cast<size_t>(64) * 48 * 4, 255);
    Texture2D* backTexture = Texture2D::createWithRGBA(back.data(), 64, 48, Texture2D::Alpha::Straight);
    std::vector<uint8_t> button = picture(100, 80, [](int x, int y) { return x >= 10 && x < 90 && y >= 10 && y < 70; });
    Texture2D* buttonTexture = Texture2D::createWithRGBA(button.data(), 100, 80, Texture2D::Alpha::Straight);
    Renderer renderer;
    renderer.setFramebufferSize(1024, 768);
    const auto backgroundQuads = [&](bool wholeButton) {
        Node* root = Node::create();
        Sprite* background = Sprite::createWithTexture(backTexture);
        background->setAnchorPoint(Vec2(0, 0));
        background->setScale(16);
        root->addChild(background);
        Sprite* over = Sprite::createWithTexture(buttonTexture);
        if (!wholeButton) over->setTextureRect(Rect(0, 0, 100, 79));
        over->setPosition(400.5f, 300.5f);
        over->setScale(2);
        root->addChild(over);
        renderer.beginFrame(0, 0, 1024, 768);
        root->visit(renderer, AffineTransform::IDENTITY, false);
        renderer.endFrame();
        return renderer.runEndQuad(0);
    };
    EXPECT_EQ(4, backgroundQuads(true)) << "the background drawn round the button's inside";
    EXPECT_EQ(1, backgroundQuads(false)) << "a part of the picture hides nothing";
    Director::getInstance()->reset();
    AutoreleasePool::getInstance()->clear();
}
