// Golden screenshots of the drawing path: the real GL device in the offscreen view (SDL's
// offscreen driver), the Director's frame, PNG read-back. Each picture is also probed at a few
// pixels whose colour follows from the rules (colour multiply, opacity, rotation direction), so
// a golden written from a wrong frame would not pass by itself. Every test runs on both paths of
// the device (ES 3 where the context offers it, and ES 2) against the same golden pictures.

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Backend.h"
#include "engine/render/ClippedArea.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "app/VideoBackends.h"
#include "engine/video/sdl/SdlView.h"
#include "engine/resources/sdl/SdlImageDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "tests/backends/GoldenImage.h"
#include "tests/support/TempDir.h"

using namespace bb;

namespace {

constexpr int kFrameW = 256;  // the 1024 x 768 design drawn at a quarter of its size
constexpr int kFrameH = 192;
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct Rgba {
    int r, g, b, a;
};

// A 64 x 32 picture whose halves and top band tell orientation apart: left half red, right
// half blue, top 8 rows green, opaque.
std::vector<uint8_t> orientationPicture(int& w, int& h) {
    w = 64;
    h = 32;
    std::vector<uint8_t> rgba(w * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(y * w + x) * 4];
            const bool top = y < 8, left = x < w / 2;
            p[0] = top ? 0 : (left ? 230 : 20);
            p[1] = top ? 200 : 30;
            p[2] = top ? 0 : (left ? 20 : 230);
            p[3] = 255;
        }
    return rgba;
}

// A 160 x 100 "button" picture: orange with a lighter top half; and a checker "photo".
std::vector<uint8_t> buttonPicture(int w, int h) {
    std::vector<uint8_t> rgba(w * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(y * w + x) * 4];
            const bool upper = y < h / 2;
            p[0] = 250; p[1] = upper ? 200 : 140; p[2] = upper ? 80 : 20; p[3] = 255;
        }
    return rgba;
}

std::vector<uint8_t> checkerPicture(int w, int h) {
    std::vector<uint8_t> rgba(w * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(y * w + x) * 4];
            const bool light = ((x / 32) + (y / 32)) % 2 == 0;
            p[0] = light ? 240 : 40; p[1] = light ? 220 : 120; p[2] = light ? 60 : 200; p[3] = 255;
        }
    return rgba;
}

class RenderGoldenTest : public ::testing::TestWithParam<GlLevel> {
protected:
    void SetUp() override {
        view = SdlView::createOffscreen(kFrameW, kFrameH, {}, GetParam());
        director = Director::getInstance();
        director->reset();
        if (view) VideoBackends::drawThrough(*view);
        ASSERT_TRUE(view) << "no offscreen GL view (SDL_VIDEODRIVER=offscreen needs EGL + Mesa)";
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setResourceRoot(dir.path());
        TextureCache::destroyInstance();
        scene = Scene::create();
    }
    void TearDown() override {
        director->reset();
        TextureCache::destroyInstance();
        FileUtils::destroyInstance();
        view.reset();
    }

    void writePicture(const std::string& name, int w, int h, const std::vector<uint8_t>& rgba) {
        ASSERT_TRUE(savePng(dir / name, w, h, rgba.data()));
    }

    // Draws two frames (the first enters the scene) and reads the last one back.
    void drawAndRead() {
        director->runWithScene(scene);
        director->stepFrame(1.0f / 60);
        stepAndRead();
    }
    void stepAndRead() {
        director->stepFrame(1.0f / 60);
        ASSERT_TRUE(view->readPixels(width, height, pixels));
        ASSERT_EQ(kFrameW, width);
        ASSERT_EQ(kFrameH, height);
    }

    // The pixel under a design point (origin bottom-left, y up).
    Rgba at(float designX, float designY) const {
        const int px = static_cast<int>(designX * kFrameW / 1024.f);
        const int py = kFrameH - 1 - static_cast<int>(designY * kFrameH / 768.f);
        const uint8_t* p = &pixels[(py * width + px) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    void expectNear(const Rgba& actual, const Rgba& expected, int tolerance, const char* what) const {
        EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
        EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
        EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
    }

    // The largest channel difference between `sprite` alpha-blended over grey as it is and drawn
    // from `whole` instead: a frame drawn from its parts against the same picture drawn whole.
    int largestDifferenceFromWhole(Sprite* sprite, SpriteFrame* whole) {
        scene->removeAllChildren();
        scene->addChild(LayerColor::create(Color4B(90, 90, 90, 255)));
        scene->addChild(sprite);
        stepAndRead();
        const std::vector<uint8_t> fromParts = pixels;
        sprite->setSpriteFrame(whole);
        stepAndRead();
        int worst = 0;
        for (size_t i = 0; i < pixels.size(); ++i) worst = std::max(worst, std::abs(int(pixels[i]) - int(fromParts[i])));
        return worst;
    }

    void expectGolden(const std::string& name) const {
        GoldenResult result = compareWithGolden(name, width, height, pixels);
        EXPECT_TRUE(result.matches) << result.message;
    }

    TempDir dir;
    std::unique_ptr<SdlView> view;
    Director* director = nullptr;
    Scene* scene = nullptr;
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

TEST_P(RenderGoldenTest, RotatedAndScaledSprite) {
    int w = 0, h = 0;
    std::vector<uint8_t> picture = orientationPicture(w, h);
    writePicture("orientation.png", w, h, picture);
    Sprite* sprite = Sprite::create("orientation.png");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(Size(64, 32), sprite->getContentSize());
    // Turned a quarter clockwise and doubled: the 128 x 64 picture stands 64 wide and 128 high,
    // its left (red) half on top, right (blue) half below, green band on the right.
    sprite->setPosition(512, 384);
    sprite->setRotation(90);
    sprite->setScale(2.0f);
    scene->addChild(sprite);
    // A second, unrotated copy at half size for reference, upper left.
    Sprite* plain = Sprite::create("orientation.png");
    plain->setPosition(200, 600);
    plain->setScale(1.5f);
    plain->setRotation(-30);
    scene->addChild(plain);
    drawAndRead();

    expectNear(at(512, 384 + 40), {230, 30, 20, 255}, 12, "red half on top after a clockwise quarter turn");
    expectNear(at(512, 384 - 40), {20, 30, 230, 255}, 12, "blue half below");
    expectNear(at(512 + 26, 384 + 40), {0, 200, 0, 255}, 12, "green band on the right");
    expectNear(at(512 + 60, 384), {0, 0, 0, 255}, 4, "nothing beyond the turned picture");
    expectGolden("sprite_rotated_scaled");
}

TEST_P(RenderGoldenTest, ButtonGreyedByColour) {
    writePicture("button.png", 160, 100, buttonPicture(160, 100));
    Button* normal = Button::create("button.png");
    Button* greyed = Button::create("button.png");
    ASSERT_TRUE(normal && greyed);
    normal->setPosition(300, 384);
    greyed->setPosition(724, 384);
    greyed->setColor(Color3B(50, 50, 50));
    scene->addChild(normal);
    scene->addChild(greyed);
    drawAndRead();

    expectNear(at(300, 384 + 25), {250, 200, 80, 255}, 4, "normal button, upper half");
    // Colour multiplies: 250 * 50 / 255 = 49, 200 * 50 / 255 = 39, 80 * 50 / 255 = 16.
    expectNear(at(724, 384 + 25), {49, 39, 16, 255}, 4, "greyed button, upper half");
    expectNear(at(724, 384 - 25), {49, 27, 4, 255}, 4, "greyed button, lower half");
    expectGolden("button_greyed");
}

TEST_P(RenderGoldenTest, BlackVeilAtOpacity180OverAPicture) {
    writePicture("photo.png", 1024, 768, checkerPicture(1024, 768));
    Sprite* photo = Sprite::create("photo.png");
    ASSERT_TRUE(photo);
    photo->setPosition(512, 384);
    scene->addChild(photo);
    LayerColor* veil = LayerColor::create();  // black, transparent, the visible size
    veil->setOpacity(180);
    // Only the right half is veiled so the picture shows for comparison on the left.
    veil->setPosition(512, 0);
    scene->addChild(veil);
    drawAndRead();

    // Left: the picture as is. Right: picture x (1 - 180/255) = x 0.294.
    expectNear(at(16, 16), {40, 120, 200, 255}, 3, "unveiled dark square");
    expectNear(at(48, 16), {240, 220, 60, 255}, 3, "unveiled light square");
    expectNear(at(528, 16), {12, 35, 59, 255}, 3, "veiled dark square");
    expectNear(at(560, 16), {71, 65, 18, 255}, 3, "veiled light square");
    expectGolden("veil_opacity_180");

    // The same frame saved as a PNG file reads back unchanged.
    ASSERT_TRUE(view->saveScreenshot(dir / "shot.png"));
    DecodedImage shot = loadImageFile(dir / "shot.png");
    ASSERT_EQ(kFrameW, shot.width);
    ASSERT_EQ(kFrameH, shot.height);
    EXPECT_EQ(pixels, shot.rgba);
}

TEST_P(RenderGoldenTest, TrueTypeText) {
    LayerColor* backdrop = LayerColor::create(Color4B(40, 60, 120, 255));
    scene->addChild(backdrop);
    Label* title = Label::createWithTTF("Boltbrawl 123", kFont, 96);
    ASSERT_TRUE(title);
    ASSERT_GT(title->getContentSize().width, 400);
    title->setTextColor(Color4B(255, 220, 40, 255));
    title->enableShadow(Color4B(0, 0, 0, 200), Size(6, -6));
    title->setPosition(512, 500);
    scene->addChild(title);
    Label* second = Label::createWithTTF("two\nlines", kFont, 64);
    second->setPosition(512, 220);
    second->setOpacity(128);
    scene->addChild(second);
    drawAndRead();

    // Somewhere inside the title the text colour shows, and outside the text the backdrop.
    bool sawText = false;
    for (float x = 512 - title->getContentSize().width / 2; x < 512 + title->getContentSize().width / 2; x += 2) {
        const Rgba p = at(x, 500);
        if (p.r > 240 && p.g > 200 && p.b < 80) sawText = true;
    }
    EXPECT_TRUE(sawText) << "no pixel in the text colour along the title's middle line";
    expectNear(at(40, 740), {40, 60, 120, 255}, 2, "backdrop");
    expectGolden("text_ttf");
}

// The ES 3 path keeps several frames in one vertex ring and starts each run by its offset in it;
// frames that grow, wrap the ring and alternate textures must each show exactly their sprites.
TEST_P(RenderGoldenTest, EveryFrameShowsItsOwnSprites) {
    std::vector<uint8_t> red(16 * 16 * 4), blue(16 * 16 * 4);
    for (size_t i = 0; i < red.size(); i += 4) {
        red[i] = 240; red[i + 1] = 20; red[i + 2] = 20; red[i + 3] = 255;
        blue[i] = 20; blue[i + 1] = 20; blue[i + 2] = 240; blue[i + 3] = 255;
    }
    Texture2D* textures[2] = {Texture2D::createWithRGBA(red.data(), 16, 16, Texture2D::Alpha::Straight),
                              Texture2D::createWithRGBA(blue.data(), 16, 16, Texture2D::Alpha::Straight)};
    std::vector<Sprite*> sprites;
    // Sprites 48 units apart on a 20 x 15 grid; frame k shows the first (k * 37) % 300 + 1.
    for (int i = 0; i < 300; ++i) {
        Sprite* sprite = Sprite::createWithTexture(textures[(i / 3) % 2]);  // runs of three
        sprite->setScale(2.0f);
        sprite->setPosition(static_cast<float>(24 + 48 * (i % 20)), static_cast<float>(24 + 48 * (i / 20)));
        scene->addChild(sprite);
        sprites.push_back(sprite);
    }
    director->runWithScene(scene);
    director->stepFrame(1.0f / 60);
    for (int frame = 0; frame < 24; ++frame) {
        const int shown = (frame * 37) % 300 + 1;
        for (int i = 0; i < 300; ++i) sprites[i]->setVisible(i < shown);
        stepAndRead();
        for (int i : {0, shown / 2, shown - 1, shown, 299}) {
            const Rgba p = at(static_cast<float>(24 + 48 * (i % 20)), static_cast<float>(24 + 48 * (i / 20)));
            const bool isRed = (i / 3) % 2 == 0;
            const Rgba expected = i >= shown ? Rgba{0, 0, 0, 255} : isRed ? Rgba{240, 20, 20, 255} : Rgba{20, 20, 240, 255};
            const std::string what = "frame " + std::to_string(frame) + ", sprite " + std::to_string(i);
            expectNear(p, expected, 4, what.c_str());
        }
    }
}

// A frame larger than any before grows the buffers (ES 3: the ring and its indices; ES 2: runs
// split every 16,384 quads), and a run that starts after 20,000 quads still lands where it should.
TEST_P(RenderGoldenTest, AFrameOfTwentyThousandQuadsDrawsEveryRun) {
    std::vector<uint8_t> red(8 * 8 * 4), blue(8 * 8 * 4);
    for (size_t i = 0; i < red.size(); i += 4) {
        red[i] = 240; red[i + 1] = 20; red[i + 2] = 20; red[i + 3] = 255;
        blue[i] = 20; blue[i + 1] = 20; blue[i + 2] = 240; blue[i + 3] = 255;
    }
    Texture2D* redTexture = Texture2D::createWithRGBA(red.data(), 8, 8, Texture2D::Alpha::Straight);
    for (int i = 0; i < 20000; ++i) {
        Sprite* sprite = Sprite::createWithTexture(redTexture);
        sprite->setScale(4.0f);
        sprite->setPosition(100 + static_cast<float>(i % 200) * 4.f, 200 + static_cast<float>(i / 200) * 4.f);  // a 800 x 400 red field
        scene->addChild(sprite);
    }
    Sprite* last = Sprite::createWithTexture(Texture2D::createWithRGBA(blue.data(), 8, 8, Texture2D::Alpha::Straight));
    last->setScale(8.0f);
    last->setPosition(960, 700);
    scene->addChild(last);
    drawAndRead();
    EXPECT_EQ(2, view->getRenderer()->drawCallCount());
    expectNear(at(120, 220), {240, 20, 20, 255}, 4, "the first quads");
    expectNear(at(880, 580), {240, 20, 20, 255}, 4, "the last red quads, past 16,384");
    expectNear(at(960, 700), {20, 20, 240, 255}, 4, "the run after them");
    expectNear(at(960, 300), {0, 0, 0, 255}, 4, "nothing where nothing was drawn");
}

// No picture keeps a copy in memory once the device has it: a file goes to the GPU band by band
// as it is decoded, pixels made in code leave memory once uploaded. A new view (tests replace
// one by another) gets a file's picture back from the file.
TEST_P(RenderGoldenTest, PicturesLeaveMemoryOnceUploadedAndReturnForANewView) {
    writePicture("button.png", 160, 100, buttonPicture(160, 100));
    Sprite* fromFile = Sprite::create("button.png");
    ASSERT_TRUE(fromFile);
    fromFile->setPosition(300, 384);
    scene->addChild(fromFile);
    Texture2D* texture = fromFile->getTexture();
    EXPECT_TRUE(texture->getPixels().empty()) << "decoded straight onto the device";
    std::vector<uint8_t> checker = checkerPicture(64, 64);
    Texture2D* made = Texture2D::createWithRGBA(checker.data(), 64, 64, Texture2D::Alpha::Straight);
    Sprite* fromCode = Sprite::createWithTexture(made);
    fromCode->setPosition(700, 384);
    scene->addChild(fromCode);
    EXPECT_FALSE(made->getPixels().empty()) << "not drawn yet: only memory has it";
    drawAndRead();
    EXPECT_TRUE(made->getPixels().empty()) << "drawn: the device's copy is the one kept";
    expectNear(at(300, 384 + 25), {250, 200, 80, 255}, 4, "the file's picture, upper half");
    expectNear(at(300, 384 - 25), {250, 140, 20, 255}, 4, "the file's picture, lower half (every band arrived)");
    expectNear(at(700 - 16, 384 + 16), {240, 220, 60, 255}, 4, "the picture made in code");

    director->reset();
    view.reset();
    view = SdlView::createOffscreen(kFrameW, kFrameH, {}, GetParam());
    ASSERT_TRUE(view);
    VideoBackends::drawThrough(*view);
    scene = Scene::create();
    Sprite* again = Sprite::createWithTexture(texture);
    again->setPosition(300, 384);
    scene->addChild(again);
    drawAndRead();
    expectNear(at(300, 384 + 25), {250, 200, 80, 255}, 4, "the new view's device has the picture from its file");
    EXPECT_TRUE(texture->getPixels().empty());
}

// Opaque runs draw with blending off and white runs without the colour multiply: the blend
// state and the program must follow every run of a frame that alternates between them.
TEST_P(RenderGoldenTest, OpaqueAndBlendedRunsAlternateInOneFrame) {
    std::vector<uint8_t> checker = checkerPicture(1024, 768);
    Sprite* photo = Sprite::createWithTexture(Texture2D::createWithRGBA(checker.data(), 1024, 768, Texture2D::Alpha::Straight));
    photo->setPosition(512, 384);
    scene->addChild(photo);                                                 // opaque, plain
    LayerColor* veil = LayerColor::create(Color4B(0, 0, 0, 180), 512, 768);  // blended, tinted
    scene->addChild(veil);
    int w = 0, h = 0;
    std::vector<uint8_t> picture = orientationPicture(w, h);
    Sprite* patch = Sprite::createWithTexture(Texture2D::createWithRGBA(picture.data(), w, h, Texture2D::Alpha::Straight));
    patch->setScale(4);
    patch->setPosition(256, 600);
    scene->addChild(patch);                                                 // opaque again, over the veil
    LayerColor* tint = LayerColor::create(Color4B(255, 0, 0, 128), 128, 128);
    tint->setPosition(768, 0);
    scene->addChild(tint);                                                  // blended again
    drawAndRead();
    const Renderer* renderer = view->getRenderer();
    ASSERT_EQ(4, renderer->drawCallCount());
    EXPECT_EQ(BlendMode::Opaque, renderer->runBlend(0));
    EXPECT_EQ(BlendMode::Alpha, renderer->runBlend(1));
    EXPECT_EQ(BlendMode::Opaque, renderer->runBlend(2));
    EXPECT_EQ(Shading::Plain, renderer->runShading(2));
    expectNear(at(528, 16), {40, 120, 200, 255}, 3, "the photo, unveiled");
    expectNear(at(16, 16), {12, 35, 59, 255}, 3, "the photo under the veil");
    expectNear(at(256 - 64, 600 - 32), {230, 30, 20, 255}, 4, "the patch over the veil, left half");
    // Red at 128 (premultiplied: 128, 0, 0) over the dark square (40, 120, 200) x 127/255.
    expectNear(at(768 + 16, 16), {148, 60, 100, 255}, 4, "the red tint, blended");
}

// A JPEG cannot be transparent: found opaque as its bands arrive, one named for 16 bits is kept in
// RGB565 and drawn without blending, within 5-6-5 rounding of the same picture in RGBA8 with one
// pixel not quite opaque, drawn blended.
TEST_P(RenderGoldenTest, JpegBackgroundDrawsOpaqueAsTheSamePictureBlended) {
    const std::string jpeg = std::string(BOLTBRAWL_BINARY_DIR) + "/Resources/res/background.jpg";
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(jpeg);
    ASSERT_FALSE(bytes.empty()) << "the built asset tree has " << jpeg;
    FileUtils::getInstance()->writeDataToFile(bytes, dir / "background.jpg");
    FileUtils::getInstance()->writeDataToFile(bytes, dir / "sky.jpg");
    TextureCache::getInstance()->setSixteenBitPictures({"background.jpg"});
    Sprite* background = Sprite::create("background.jpg");
    ASSERT_TRUE(background);
    EXPECT_TRUE(background->getTexture()->isOpaque());
    EXPECT_TRUE(background->getTexture()->isRgb565()) << "a picture named for it kept in 16 bits a pixel";
    Texture2D* sky = TextureCache::getInstance()->addImage("sky.jpg");
    ASSERT_TRUE(sky);
    EXPECT_FALSE(sky->isRgb565()) << "any other photo keeps its gradients in RGBA8";
    background->setPosition(512, 384);
    scene->addChild(background);
    drawAndRead();
    EXPECT_EQ(BlendMode::Opaque, view->getRenderer()->runBlend(0));
    const std::vector<uint8_t> asJpeg = pixels;

    // The same pixels in RGBA8 with one corner (off the frame) not quite opaque: blended.
    DecodedImage decoded = SdlImageDecoder::shared()->decode(bytes.data(), bytes.size());
    ASSERT_FALSE(decoded.empty());
    decoded.rgba[3] = 254;
    Texture2D* padded = Texture2D::createWithRGBA(std::move(decoded.rgba), decoded.width, decoded.height,
                                                  Texture2D::Alpha::Straight);
    background->setTexture(padded);
    stepAndRead();
    EXPECT_EQ(BlendMode::Alpha, view->getRenderer()->runBlend(0));
    int worst = 0;
    for (size_t i = 0; i < pixels.size(); ++i) worst = std::max(worst, std::abs(int(pixels[i]) - int(asJpeg[i])));
    // Blending changes nothing; 5-6-5 rounds red and blue to 8.2 levels, so 4 at most.
    EXPECT_LE(worst, 4) << "the largest channel difference between the two frames";
}

// A 60 x 40 picture: clear round its edge, a half-clear ring, and an opaque inside of coloured
// stripes from (8, 8) to (52, 32), whose rectangle a texel in is what the frame says hides.
std::vector<uint8_t> framedPicture(int w, int h) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 0);
    for (int y = 4; y < h - 4; ++y)
        for (int x = 4; x < w - 4; ++x) {
            uint8_t* p = &rgba[static_cast<size_t>(y * w + x) * 4];
            const bool inside = x >= 8 && x < w - 8 && y >= 8 && y < h - 8;
            p[0] = static_cast<uint8_t>(40 + 6 * x);
            p[1] = static_cast<uint8_t>(inside && (x / 3) % 2 ? 220 : 30);
            p[2] = static_cast<uint8_t>(200 - 4 * y);
            p[3] = inside ? 255 : 128;
        }
    return rgba;
}

// A background cut round the opaque insides of sprites over it (scaled, flipped, at uneven
// places, one over another) draws the frame it draws whole, pixel for pixel up to the 16-bit
// texture coordinates' rounding.
TEST_P(RenderGoldenTest, ABackgroundCutUnderOpaqueInsidesDrawsTheSameFrame) {
    std::vector<uint8_t> checker = checkerPicture(1024, 768);
    Sprite* photo = Sprite::createWithTexture(Texture2D::createWithRGBA(checker.data(), 1024, 768, Texture2D::Alpha::Straight));
    photo->setPosition(509.6f, 386.3f);
    photo->setScale(1.013f);
    scene->addChild(photo);
    std::vector<uint8_t> picture = framedPicture(60, 40);
    Texture2D* texture = Texture2D::createWithRGBA(picture.data(), 60, 40, Texture2D::Alpha::Straight);
    SpriteFrame* frame = SpriteFrame::create(texture, Rect(0, 0, 60, 40));
    frame->setOpaqueInsides({Rect(9, 9, 42, 22)});
    struct Placed {
        float x, y, scaleX, scaleY;
        bool flipX;
    };
    for (const Placed& p : {Placed{300.3f, 290.7f, 8, 8, false}, Placed{700.9f, 505.2f, -7.3f, 9.1f, false},
                            Placed{480.5f, 360.1f, 6, 5, true}, Placed{1000, 100, 8, 8, false}}) {
        Sprite* sprite = Sprite::createWithSpriteFrame(frame);
        sprite->setPosition(p.x, p.y);
        sprite->setScaleX(p.scaleX);
        sprite->setScaleY(p.scaleY);
        sprite->setFlippedX(p.flipX);
        scene->addChild(sprite);
    }
    // A picture outside a sheet, sent to the device in bands of rows: its texture finds the
    // inside itself, and a sprite showing it whole hides that too.
    std::vector<uint8_t> large = framedPicture(120, 80);
    Texture2D* banded = Texture2D::createOnDevice(Backend<RenderDevice>::get(), 120, 80);
    ASSERT_NE(nullptr, banded);
    for (int row = 0; row < 80; row += 16)
        ASSERT_TRUE(banded->uploadBand(row, 16, &large[static_cast<size_t>(row) * 120 * 4], Texture2D::Alpha::Straight));
    ASSERT_EQ(1u, banded->getOpaqueInsides().size());
    EXPECT_TRUE(Rect(9, 9, 102, 62).equals(banded->getOpaqueInsides()[0]));
    Sprite* whole = Sprite::createWithTexture(banded);
    // Large enough to pay for its pieces at this quarter size.
    whole->setPosition(640.3f, 190.4f);
    whole->setScale(3.5f);
    scene->addChild(whole);
    Renderer* renderer = view->getRenderer();
    const auto backgroundArea = [renderer] {
        double area = 0;
        for (int q = 0; q < renderer->runEndQuad(0); ++q) area += clippedQuadArea(renderer->quads()[q], 0, 0, 1024, 768);
        return area;
    };
    whole->setVisible(false);
    drawAndRead();
    const double areaWithoutWhole = backgroundArea();
    whole->setVisible(true);
    stepAndRead();
    EXPECT_GT(renderer->runEndQuad(0), 4) << "the background is drawn as pieces";
    // Its inside, 102 x 62 texels at 3.5 times, less what its snapping to pixels leaves.
    EXPECT_LT(backgroundArea(), areaWithoutWhole - 0.8 * 102 * 62 * 3.5 * 3.5) << "the whole picture's inside cuts it too";
    const std::vector<uint8_t> cut = pixels;
    renderer->setCutsHiddenPixels(false);
    stepAndRead();
    renderer->setCutsHiddenPixels(true);
    EXPECT_EQ(1, renderer->runEndQuad(0)) << "and whole with the cut off";
    int worst = 0;
    size_t differing = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        const int difference = std::abs(int(pixels[i]) - int(cut[i]));
        worst = std::max(worst, difference);
        differing += difference > 0 ? 1 : 0;
    }
    EXPECT_LE(worst, 2) << "the largest channel difference; " << differing << " channels differ";
}

// Bands of a 40 x 30 frame with corners in the middle of a neighbour's edge: a narrow band on a
// wide one, a narrower one under it, a narrow one under that.
const std::vector<Rect> kSteppedBands = {Rect(12, 0, 10, 6), Rect(0, 6, 40, 12), Rect(5, 18, 30, 7),
                                         Rect(20, 25, 8, 5)};

// How a banded sprite is placed in the coverage test: unturned (its bands drawn as they are) at
// odd scales and flipped, and turned (its pieces). Design units: a quarter on screen.
struct BandedPlacement {
    float x, y, rotation, scaleX, scaleY;
    bool flipX, flipY;
};
std::vector<BandedPlacement> bandedPlacements() {
    std::vector<BandedPlacement> placements = {
        {130.3f, 640.6f, 0, 4, 4, false, false},       {430.7f, 620.2f, 0, 5.3f, 4.7f, true, false},
        {760.4f, 630.9f, 0, -6.1f, 5.9f, false, true}, {480.2f, 250.8f, 90, 4.5f, 4.5f, true, false},
    };
    // Turned by odd angles from odd places: a corner a hair off a neighbour's edge shows only
    // where a pixel's centre falls in the hair, so many are tried.
    for (int k = 0; k < 24; ++k) {
        const float f = static_cast<float>(k);
        placements.push_back({300.37f + 17.3f * f, 300.71f + 11.9f * f, 7.3f + 14.9f * f, 4.2f + 0.09f * f,
                              4.9f - 0.05f * f, k % 2 == 1, k % 3 == 1});
    }
    return placements;
}

Sprite* placedBanded(SpriteFrame* frame, const BandedPlacement& p) {
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
        sprite->setPosition(p.x, p.y);
        sprite->setRotation(p.rotation);
        sprite->setScaleX(p.scaleX);
        sprite->setScaleY(p.scaleY);
        sprite->setFlippedX(p.flipX);
        sprite->setFlippedY(p.flipY);
    return sprite;
}

// Texel (x, y) of a w-wide picture in a shade of its own, so that a quad sampling a texel of the
// wrong place would show.
void shadeTexel(std::vector<uint8_t>& rgba, int w, int x, int y) {
    uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
    p[0] = static_cast<uint8_t>(40 + 5 * x);
    p[1] = static_cast<uint8_t>(60 + 6 * y);
    p[2] = 120;
    p[3] = static_cast<uint8_t>(x % 3 == 0 ? 160 : 255);
}

// A picture shown only a texel in from the edges of each stepped band, in shades that differ
// from texel to texel, so that a band sampling a texel of the wrong place would show.
std::vector<uint8_t> steppedPicture(int w, int h) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    for (const Rect& band : kSteppedBands)
        for (int y = static_cast<int>(band.origin.y) + 1; y < static_cast<int>(band.getMaxY()) - 1; ++y)
            for (int x = static_cast<int>(band.origin.x) + 1; x < static_cast<int>(band.getMaxX()) - 1; ++x) {
                shadeTexel(rgba, w, x, y);
            }
    return rgba;
}

// A placed sprite of a 40 x 30 frame, its quads added onto black in a fixed amount: outside
// `inside` (texture pixels of the frame, top-left origin) no pixel is lit, inside every pixel
// once: no crack between two quads (a dark pixel between lit ones) and no overlap (a pixel lit
// twice). A pixel whose centre lies within a twentieth of a pixel of the shape's edge may go
// either way; one on an edge between two quads is inside.
template <typename Inside>
void expectEveryPixelFilledOnce(const std::vector<uint8_t>& pixels, int width, int height, Sprite& added,
                                const BandedPlacement& p, const std::string& label, Inside inside) {
    const AffineTransform toSprite = added.getWorldToNodeTransform();
    auto insideAt = [&](float screenX, float screenY) {
        Vec2 at = toSprite.apply(Vec2(screenX * 1024.f / kFrameW, screenY * 768.f / kFrameH));
        if (p.flipX) at.x = 40 - at.x;
        if (!p.flipY) at.y = 30 - at.y;
        return inside(at);
    };
    // Screen pixels round the sprite's box: elsewhere every pixel is outside.
    const Rect box = added.getNodeToWorldTransform().applyToRect(Rect(0, 0, 40, 30));
    const Rect near(box.origin.x * kFrameW / 1024.f - 2, box.origin.y * kFrameH / 768.f - 2,
                    box.size.width * kFrameW / 1024.f + 4, box.size.height * kFrameH / 768.f + 4);
    int holes = 0, twice = 0, outside = 0;
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x) {
            const int red = pixels[static_cast<size_t>((row * width + x) * 4)];
            const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(height - row) - 0.5f;
            if (!near.containsPoint(Vec2(cx, cy))) {
                outside += red > 50 ? 1 : 0;
                continue;
            }
            int in = 0;
            for (const Vec2& d : {Vec2(0, 0), Vec2(0.05f, 0), Vec2(-0.05f, 0), Vec2(0, 0.05f), Vec2(0, -0.05f)})
                in += insideAt(cx + d.x, cy + d.y) ? 1 : 0;
            twice += red > 150 ? 1 : 0;
            holes += in == 5 && red < 50 ? 1 : 0;
            outside += in == 0 && red > 50 ? 1 : 0;
        }
    EXPECT_EQ(0, twice) << label << ": pixels filled by two quads";
    EXPECT_EQ(0, holes) << label << ": pixels inside that no quad fills";
    EXPECT_EQ(0, outside) << label << ": pixels filled outside the shape";
}

// The coverage tests' frames: 40 x 30 texels of an all-white 64 x 64 texture (what the quads cover
// shows as lit), and the whole of a 40 x 30 picture (what they show).
SpriteFrame* whiteFrame() {
    std::vector<uint8_t> white(64 * 64 * 4, 255);
    return SpriteFrame::create(Texture2D::createWithRGBA(white.data(), 64, 64, Texture2D::Alpha::Straight),
                               Rect(0, 0, 40, 30));
}
SpriteFrame* pictureFrame(Texture2D* picture) { return SpriteFrame::create(picture, Rect(0, 0, 40, 30)); }
Texture2D* pictureTexture(std::vector<uint8_t> rgba) {
    return Texture2D::createWithRGBA(std::move(rgba), 40, 30, Texture2D::Alpha::Straight);
}

// Each banded sprite's quads, added onto black in a fixed amount, light every pixel they cover
// once: no crack between two quads (a dark pixel between lit ones) and no overlap (a pixel lit
// twice), turned or not. And a picture drawn from its bands looks as it does drawn whole.
TEST_P(RenderGoldenTest, BandedSpritesFillEveryPixelOnceAndLookAsDrawnWhole) {
    SpriteFrame* banded = whiteFrame();
    banded->setBands(kSteppedBands);
    Texture2D* shown = pictureTexture(steppedPicture(40, 30));
    SpriteFrame* inBands = pictureFrame(shown);
    inBands->setBands(kSteppedBands);
    SpriteFrame* whole = pictureFrame(shown);
    for (SpriteFrame* frame : {banded, inBands, whole}) frame->retain();   // beyond the frames' autorelease
    director->runWithScene(scene);
    for (const BandedPlacement& p : bandedPlacements()) {
        const std::string label = "at " + std::to_string(p.x) + ", turned " + std::to_string(p.rotation);
        scene->removeAllChildren();
        Sprite* added = placedBanded(banded, p);
        added->setBlendMode(BlendMode::Additive);
        added->setColor(Color3B(100, 100, 100));
        scene->addChild(added);
        stepAndRead();
        // Where a screen point falls in the bands (texture pixels of the frame, top-left origin).
        expectEveryPixelFilledOnce(pixels, width, height, *added, p, label, [](const Vec2& at) {
            return std::any_of(kSteppedBands.begin(), kSteppedBands.end(), [&](const Rect& b) { return b.containsPoint(at); });
        });

        EXPECT_LE(largestDifferenceFromWhole(placedBanded(inBands, p), whole), 2)
            << label << ": the largest channel difference between the bands and the whole picture";
    }
    for (SpriteFrame* frame : {banded, inBands, whole}) frame->release();
}

// A convex outline of a 40 x 30 frame (texture pixels, top-left origin, counter-clockwise as
// seen) of seven corners, some between texels: three fan quads, the last of them a triangle.
const std::vector<Vec2> kOutline = {Vec2(12.5f, 0), Vec2(0, 8.25f), Vec2(0, 22), Vec2(10.75f, 30),
                                    Vec2(30, 30), Vec2(40, 18.5f), Vec2(31.015625f, 0)};

bool insideOutline(const Vec2& at) {
    const size_t n = kOutline.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = kOutline[i], b = kOutline[(i + 1) % n];
        if ((b.x - a.x) * (at.y - a.y) - (b.y - a.y) * (at.x - a.x) > 0) return false;
    }
    return true;
}

// A picture that shows only texels that linear filtering reads inside the outline alone (the
// packer's rule: each one's square from half a texel before it to half a texel past it), in
// shades that differ from texel to texel.
std::vector<uint8_t> outlinedPicture(int w, int h) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float x0 = static_cast<float>(x) - 0.5f, y0 = static_cast<float>(y) - 0.5f;
            if (!(insideOutline(Vec2(x0, y0)) && insideOutline(Vec2(x0 + 2, y0)) && insideOutline(Vec2(x0, y0 + 2)) &&
                  insideOutline(Vec2(x0 + 2, y0 + 2))))
                continue;
            shadeTexel(rgba, w, x, y);
        }
    return rgba;
}

// A sprite of a frame with an outline fills every pixel inside it once and none outside,
// unturned, flipped, scaled (also to twice the texels on screen) and turned; and shows the
// picture as the frame drawn whole does (the bands it also has are drawn only when outlines are
// switched off).
TEST_P(RenderGoldenTest, OutlinedSpritesFillEveryPixelOnceAndLookAsDrawnWhole) {
    SpriteFrame* outlined = whiteFrame();
    outlined->setOutline(kOutline);
    outlined->setBands(kSteppedBands);
    Texture2D* shown = pictureTexture(outlinedPicture(40, 30));
    SpriteFrame* byOutline = pictureFrame(shown);
    byOutline->setOutline(kOutline);
    SpriteFrame* whole = pictureFrame(shown);
    for (SpriteFrame* frame : {outlined, byOutline, whole}) frame->retain();   // beyond the frames' autorelease
    director->runWithScene(scene);
    std::vector<BandedPlacement> placements = bandedPlacements();
    placements.push_back({300.4f, 400.6f, 0, 8, 8, false, false});   // two screen pixels a texel
    placements.push_back({700.2f, 380.3f, 0, -8, 8, false, true});
    for (const BandedPlacement& p : placements) {
        const std::string label = "at " + std::to_string(p.x) + ", turned " + std::to_string(p.rotation);
        scene->removeAllChildren();
        Sprite* added = placedBanded(outlined, p);
        added->setBlendMode(BlendMode::Additive);
        added->setColor(Color3B(100, 100, 100));
        scene->addChild(added);
        stepAndRead();
        EXPECT_EQ(3, view->getRenderer()->quadCount()) << label << ": the fan's quads, the bands not drawn";
        expectEveryPixelFilledOnce(pixels, width, height, *added, p, label, insideOutline);
        view->getRenderer()->setDrawsOutlines(false);
        stepAndRead();
        view->getRenderer()->setDrawsOutlines(true);
        EXPECT_LE(4, view->getRenderer()->quadCount()) << label << ": switched off, the bands (or their pieces)";

        EXPECT_LE(largestDifferenceFromWhole(placedBanded(byOutline, p), whole), 2)
            << label << ": the largest channel difference between the outline and the whole picture";
    }
    for (SpriteFrame* frame : {outlined, byOutline, whole}) frame->release();
}

// A sprite drawn by its outline under the opaque insides of sprites drawn after it (its fan cut
// round them) draws the frame it draws uncut, unturned, flipped and turned: added onto black in
// a flat colour (a pixel filled twice or left out would show at once) and as a picture over grey.
TEST_P(RenderGoldenTest, AnOutlineCutUnderOpaqueInsidesDrawsTheSameFrame) {
    SpriteFrame* flat = whiteFrame();
    flat->setOutline(kOutline);
    SpriteFrame* shown = pictureFrame(pictureTexture(outlinedPicture(40, 30)));
    shown->setOutline(kOutline);
    std::vector<uint8_t> cover = framedPicture(60, 40);
    SpriteFrame* over = SpriteFrame::create(Texture2D::createWithRGBA(cover.data(), 60, 40, Texture2D::Alpha::Straight),
                                            Rect(0, 0, 60, 40));
    over->setOpaqueInsides({Rect(9, 9, 42, 22)});
    for (SpriteFrame* frame : {flat, shown, over}) frame->retain();   // beyond the frames' autorelease
    director->runWithScene(scene);
    Renderer* renderer = view->getRenderer();
    for (const BandedPlacement& p : {BandedPlacement{500.3f, 380.6f, 0, 16, 16, false, false},
                                     BandedPlacement{520.7f, 400.2f, 0, -15.3f, 17.1f, false, true},
                                     BandedPlacement{490.4f, 370.9f, 23.7f, 16.5f, 15.5f, true, false},
                                     BandedPlacement{505.1f, 395.3f, 161.3f, 17, 17, false, false}}) {
        for (SpriteFrame* frame : {flat, shown}) {
            const std::string label = std::string(frame == flat ? "flat" : "picture") + " at " + std::to_string(p.x) +
                                      ", turned " + std::to_string(p.rotation);
            scene->removeAllChildren();
            if (frame == shown) scene->addChild(LayerColor::create(Color4B(90, 90, 90, 255)));
            Sprite* lower = placedBanded(frame, p);
            if (frame == flat) {
                lower->setBlendMode(BlendMode::Additive);
                lower->setColor(Color3B(100, 100, 100));
            }
            scene->addChild(lower);
            Sprite* upper = Sprite::createWithSpriteFrame(over);
            upper->setPosition(p.x + 30, p.y - 20);
            upper->setScale(12);
            scene->addChild(upper);
            stepAndRead();
            int lowerQuads = 0;
            for (int run = 0; run < renderer->drawCallCount(); ++run)
                if (renderer->runTexture(run) == frame->getTexture())
                    lowerQuads += renderer->runEndQuad(run) - renderer->runFirstQuad(run);
            EXPECT_GT(lowerQuads, 3) << label << ": the fan is drawn as pieces round the inside";
            const std::vector<uint8_t> cut = pixels;
            renderer->setCutsHiddenPixels(false);
            stepAndRead();
            renderer->setCutsHiddenPixels(true);
            int worst = 0;
            for (size_t i = 0; i < pixels.size(); ++i) worst = std::max(worst, std::abs(int(pixels[i]) - int(cut[i])));
            EXPECT_LE(worst, 2) << label << ": the largest channel difference between the cut and the whole fan";
        }
    }
    for (SpriteFrame* frame : {flat, shown, over}) frame->release();
}

TEST_P(RenderGoldenTest, DrawsOnTheLevelItWasGiven) {
    const char* forced = std::getenv("BB_GLES");  // "2" runs the whole suite on the ES 2 path
    if (GetParam() == GlLevel::Es2 || (forced && std::string(forced) == "2")) EXPECT_FALSE(view->usesEs3());
    // Mesa's offscreen EGL gives ES 3.2; a driver without ES 3 keeps to the ES 2 path.
    else if (view->contextMajorVersion() >= 3) EXPECT_TRUE(view->usesEs3());
    else EXPECT_FALSE(view->usesEs3());
}

INSTANTIATE_TEST_SUITE_P(BothGlPaths, RenderGoldenTest, ::testing::Values(GlLevel::Best, GlLevel::Es2),
                         [](const ::testing::TestParamInfo<GlLevel>& info) {
                             return std::string(info.param == GlLevel::Best ? "Es3WhereOffered" : "Es2");
                         });

}  // namespace
