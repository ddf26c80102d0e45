// Scene switches over the real GL device: what a switch frees, and that every frame read back
// after one shows the screen, never the empty frame the device is handed to let go of pictures.
#include "engine/resources/TextureCache.h"

#include "engine/render/Texture2D.h"
#include "engine/resources/PngWriter.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>

#include "tests/support/OffscreenPicturesTest.h"

using namespace bb;

namespace {

constexpr int kSide = 16;
using Rgb = std::array<uint8_t, 3>;

class SceneSwitchTest : public OffscreenPicturesTest {
protected:
    void SetUp() override {
        OffscreenPicturesTest::SetUp();
        for (const auto& [name, colour] : {std::pair<const char*, Rgb>{"old.png", {220, 0, 0}},
                                           {"shared.png", {0, 0, 220}},
                                           {"new.png", {0, 220, 0}}}) {
            std::vector<uint8_t> rgba(kSide * kSide * 4, 255);
            for (size_t i = 0; i < rgba.size(); i += 4) std::copy(colour.begin(), colour.end(), rgba.begin() + static_cast<long>(i));
            ASSERT_TRUE(savePng(dir / name, kSide, kSide, rgba.data()));
        }
    }

    // A scene showing `cover` over the whole screen, and `other` in a corner when given.
    static Scene* screenOf(const char* cover, const char* other = nullptr) {
        Scene* scene = Scene::create();
        Sprite* whole = Sprite::create(cover);
        EXPECT_TRUE(whole) << cover;
        if (!whole) return scene;
        whole->setPosition(512, 384);
        whole->setScale(80.0f);
        scene->addChild(whole);
        if (other) scene->addChild(Sprite::create(other));
        return scene;
    }

    // The middle of the frame as read back now, after what a screenshot draws first.
    Rgb middle() {
        director->drawLastFrame();
        int w = 0, h = 0;
        std::vector<uint8_t> pixels;
        EXPECT_TRUE(view->readPixels(w, h, pixels));
        if (pixels.empty()) return {};
        const uint8_t* p = &pixels[(static_cast<size_t>(h / 2) * static_cast<size_t>(w) + static_cast<size_t>(w / 2)) * 4];
        return {p[0], p[1], p[2]};
    }
};

// Resident memory of this process, in MB.
double residentMegabytes() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

}  // namespace

// The old screen's last drawn picture leaves memory at the switch, not at the new screen's
// first draw: the device stops referring to it when it is handed the empty frame. Here a
// 16 MB picture, the only one drawn, so it is also the one the device drew from last.
TEST_F(SceneSwitchTest, TheOldScreensLastDrawnPictureIsFreedBeforeTheNewScreenIsMade) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer keeps freed blocks in its quarantine, resident";
#endif
    constexpr int kLarge = 2048;
    Scene* old = Scene::create();
    std::vector<uint8_t> rgba(static_cast<size_t>(kLarge) * kLarge * 4, 255);
    Sprite* large = Sprite::createWithTexture(Texture2D::createWithRGBA(std::move(rgba), kLarge, kLarge, Texture2D::Alpha::Straight));
    ASSERT_TRUE(large);
    large->setPosition(64, 48);
    old->addChild(large);
    director->replaceScene(old);
    director->stepFrame(1.0f / 60);
    director->stepFrame(1.0f / 60);
    const double shown = residentMegabytes();

    double whileMaking = 0;
    director->replaceSceneAfterLeaving([&]() -> Scene* {
        whileMaking = residentMegabytes();
        return screenOf("new.png");
    });
    director->stepFrame(1.0f / 60);
    EXPECT_LT(whileMaking, shown - 8.0) << "shown " << shown << " MB, while the next screen is made " << whileMaking;
    EXPECT_EQ(middle(), (Rgb{0, 220, 0})) << "the stand-in the device is handed draws no pixel";
}

// Made at the switch, the new screen finds every picture only the old one showed gone — even
// one it shows too, which it reads again (why a screen sharing most pictures is made ahead) —
// and its first frame shows it whole, in either drawing mode.
TEST_F(SceneSwitchTest, ASceneMadeAfterLeavingFindsTheOldPicturesGoneAndDrawsItsOwn) {
    TextureCache* textures = TextureCache::getInstance();
    for (bool everyFrame : {true, false}) {
        director->setDrawEveryFrame(everyFrame);
        director->replaceScene(screenOf("old.png", "shared.png"));
        director->stepFrame(1.0f / 60);
        ASSERT_EQ(middle(), (Rgb{220, 0, 0})) << everyFrame;

        int made = 0;
        director->replaceSceneAfterLeaving([&]() -> Scene* {
            ++made;
            EXPECT_EQ(nullptr, textures->getTextureForKey("old.png")) << everyFrame;
            EXPECT_EQ(nullptr, textures->getTextureForKey("shared.png")) << everyFrame;
            return screenOf("new.png", "shared.png");
        });
        director->stepFrame(1.0f / 60);
        EXPECT_EQ(made, 1);
        EXPECT_EQ(middle(), (Rgb{0, 220, 0})) << everyFrame << ": the switch's frame shows the new screen";
        EXPECT_NE(nullptr, textures->getTextureForKey("shared.png"));
        director->replaceScene(Scene::create());
        director->stepFrame(1.0f / 60);
    }
}

// A dialog's pictures dropped at the end of a frame leave the device then too; the frame read
// back afterwards still shows the screen, drawn again, not the device's empty frame.
TEST_F(SceneSwitchTest, PicturesDroppedAtTheFrameEndLeaveTheFrameReadBackWhole) {
    for (bool everyFrame : {true, false}) {
        director->setDrawEveryFrame(everyFrame);
        Scene* scene = screenOf("new.png");
        Node* dialog = Sprite::create("old.png");
        scene->addChild(dialog);
        director->replaceScene(scene);
        director->stepFrame(1.0f / 60);
        ASSERT_EQ(middle(), (Rgb{0, 220, 0})) << everyFrame;

        dialog->removeFromParentAndCleanup(true);
        director->dropUnusedPicturesAtFrameEnd();
        director->stepFrame(1.0f / 60);
        EXPECT_EQ(nullptr, TextureCache::getInstance()->getTextureForKey("old.png")) << everyFrame;
        EXPECT_FALSE(director->isLastFrameDrawn()) << everyFrame;
        EXPECT_EQ(middle(), (Rgb{0, 220, 0})) << everyFrame;
    }
}
