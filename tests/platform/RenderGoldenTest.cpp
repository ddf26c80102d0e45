// Golden screenshots of the drawing path: the real GL device in the headless view (SDL's
// offscreen driver), the Director's frame, PNG read-back. Each picture is also probed at a few
// pixels whose colour follows from the rules (colour multiply, opacity, rotation direction), so
// a golden written from a wrong frame would not pass by itself.

#include "engine/core/AutoreleasePool.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/video/headless/HeadlessView.h"
#include "engine/video/sdl/SdlImageDecoder.h"

#include <gtest/gtest.h>

#include "tests/platform/GoldenImage.h"
#include "tests/platform/TempDir.h"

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

class RenderGoldenTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = HeadlessView::create(kFrameW, kFrameH);
        ASSERT_TRUE(view) << "no offscreen GL view (SDL_VIDEODRIVER=offscreen needs EGL + Mesa)";
        director = Director::getInstance();
        director->reset();
        director->setView(view.get());
        director->setRenderer(view->getRenderer());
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

    void expectGolden(const std::string& name) const {
        GoldenResult result = compareWithGolden(name, width, height, pixels);
        EXPECT_TRUE(result.matches) << result.message;
    }

    TempDir dir;
    std::unique_ptr<HeadlessView> view;
    Director* director = nullptr;
    Scene* scene = nullptr;
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

TEST_F(RenderGoldenTest, RotatedAndScaledSprite) {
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

TEST_F(RenderGoldenTest, ButtonGreyedByColour) {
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

TEST_F(RenderGoldenTest, BlackVeilAtOpacity180OverAPicture) {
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

TEST_F(RenderGoldenTest, TrueTypeText) {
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

}  // namespace
