// Pictures asked for ahead: decoded on the picture worker, drawn exactly as a picture loaded
// when asked for, kept until the next scene switch, and never older than their file.
#include "engine/resources/TextureCache.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "app/VideoBackends.h"
#include "engine/resources/PngWriter.h"
#include "engine/video/sdl/SdlView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/support/OffscreenPicturesTest.h"

using namespace bb;

namespace {

constexpr int kSide = 64;

// Half-transparent on the left, so the premultiplied upload is part of what is compared.
std::vector<uint8_t> picture(uint8_t red) {
    std::vector<uint8_t> rgba(kSide * kSide * 4);
    for (int i = 0; i < kSide * kSide; ++i) {
        uint8_t* p = &rgba[static_cast<size_t>(i) * 4];
        p[0] = red, p[1] = 90, p[2] = 30, p[3] = (i % kSide) < kSide / 2 ? 128 : 255;
    }
    return rgba;
}

class PrefetchTest : public OffscreenPicturesTest {
protected:
    void SetUp() override {
        OffscreenPicturesTest::SetUp();
        ASSERT_TRUE(savePng(dir / "a.png", kSide, kSide, picture(200).data()));
    }

    // The frame with one sprite of `file` in the middle, as read back.
    std::vector<uint8_t> drawn(const std::string& file) { return drawn(Sprite::create(file)); }
    std::vector<uint8_t> drawn(Sprite* sprite) {
        Scene* scene = Scene::create();
        EXPECT_TRUE(sprite);
        if (sprite) {
            sprite->setPosition(512, 384);
            scene->addChild(sprite);
        }
        director->replaceScene(scene);
        director->stepFrame(1.0f / 60);
        int w = 0, h = 0;
        std::vector<uint8_t> pixels;
        EXPECT_TRUE(view->readPixels(w, h, pixels));
        return pixels;
    }

    // Frames until the worker's picture is up (a few milliseconds; bounded at five seconds).
    bool stepUntilLoaded(const std::string& file) {
        for (int i = 0; i < 500 && !TextureCache::getInstance()->getTextureForKey(file); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            director->stepFrame(1.0f / 60);
        }
        return TextureCache::getInstance()->getTextureForKey(file) != nullptr;
    }

};

TEST_F(PrefetchTest, APrefetchedPictureDrawsTheSamePixelsAsOneLoadedWhenAskedFor) {
    director->runWithScene(Scene::create());
    const std::vector<uint8_t> asked = drawn("a.png");
    TextureCache::destroyInstance();
    TextureCache::getInstance()->prefetch("a.png");
    ASSERT_TRUE(stepUntilLoaded("a.png"));
    EXPECT_EQ(drawn("a.png"), asked);
    // Asked for at once, while it may still be decoding: the frame waits for it.
    TextureCache::destroyInstance();
    TextureCache::getInstance()->prefetch("a.png");
    EXPECT_EQ(drawn("a.png"), asked);
}

// A picture larger than a frame's upload goes up over several frames and joins the cache only
// whole; asked for meanwhile, it is finished at once. Either way it draws as one loaded directly.
TEST_F(PrefetchTest, ALargePictureAskedAheadGoesUpOverFramesAndDrawsTheSame) {
    constexpr int kBigSide = 640;   // 1.6 MB of pixels: more than one frame's upload
    std::vector<uint8_t> rgba(static_cast<size_t>(kBigSide) * kBigSide * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const size_t pixel = i / 4;
        rgba[i] = static_cast<uint8_t>(pixel % 251), rgba[i + 1] = static_cast<uint8_t>(pixel / kBigSide);
        rgba[i + 2] = 40, rgba[i + 3] = pixel % kBigSide < kBigSide / 3 ? 100 : 255;
    }
    ASSERT_TRUE(savePng(dir / "big.png", kBigSide, kBigSide, rgba.data()));
    director->runWithScene(Scene::create());
    const std::vector<uint8_t> asked = drawn("big.png");
    TextureCache* textures = TextureCache::getInstance();
    for (bool finishedByAsking : {false, true}) {
        SCOPED_TRACE(finishedByAsking ? "asked for while going up" : "left to go up");
        TextureCache::destroyInstance();
        textures = TextureCache::getInstance();
        textures->prefetch("big.png");
        int frames = 0;
        for (; frames < 500 && !textures->isGoingUp("big.png"); ++frames) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            director->stepFrame(1.0f / 60);
        }
        ASSERT_TRUE(textures->isGoingUp("big.png")) << "a large picture starts going up in a frame of its own";
        EXPECT_EQ(textures->getTextureForKey("big.png"), nullptr) << "not in the cache until whole";
        if (!finishedByAsking) {
            ASSERT_TRUE(stepUntilLoaded("big.png"));
        }
        EXPECT_EQ(drawn("big.png"), asked);
        EXPECT_FALSE(textures->isGoingUp("big.png"));
        EXPECT_FALSE(textures->getTextureForKey("big.png")->isOpaque());
    }
}

// The worker finds a picture's opacity as it prepares it: an opaque one draws with blending off.
TEST_F(PrefetchTest, APrefetchedPictureIsFoundOpaqueOrNotAsOneLoadedWhenAskedFor) {
    std::vector<uint8_t> opaque = picture(120);
    for (size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    ASSERT_TRUE(savePng(dir / "opaque.png", kSide, kSide, opaque.data()));
    director->runWithScene(Scene::create());
    struct Case {
        const char* file;
        bool opaque;
    };
    for (const Case& c : {Case{"a.png", false}, Case{"opaque.png", true}}) {
        SCOPED_TRACE(c.file);
        TextureCache::destroyInstance();
        TextureCache::getInstance()->prefetch(c.file);
        ASSERT_TRUE(stepUntilLoaded(c.file));
        EXPECT_EQ(TextureCache::getInstance()->getTextureForKey(c.file)->isOpaque(), c.opaque);
        drawn(c.file);
        EXPECT_EQ(view->getRenderer()->runBlend(0), c.opaque ? BlendMode::Opaque : BlendMode::Alpha);
    }
}

// A part of a picture is a texture of exactly those pixels, cut from the worker's picture when
// it was asked for ahead, by the worker when the part itself was, and decoded for it otherwise;
// the whole picture never becomes one.
TEST_F(PrefetchTest, APartOfAPictureHoldsExactlyItsPixelsWhetherAskedForAheadOrNot) {
    std::vector<uint8_t> coded(kSide * kSide * 4);   // every pixel tells where it is
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            uint8_t* p = &coded[static_cast<size_t>(y * kSide + x) * 4];
            p[0] = static_cast<uint8_t>(x * 4), p[1] = static_cast<uint8_t>(y * 4), p[2] = 7, p[3] = 255;
        }
    ASSERT_TRUE(savePng(dir / "coded.png", kSide, kSide, coded.data()));
    struct Case {
        const char* what;
        PicturePart asked;
        PicturePart kept;   // the part cut to the picture
    };
    const Case cases[] = {
        {"inside", {10, 20, 30, 16}, {10, 20, 30, 16}},
        {"over the right and bottom edges", {50, 40, 30, 30}, {50, 40, 14, 24}},
        {"over the left and top edges", {-5, -3, 10, 10}, {0, 0, 5, 7}},
        {"the whole", {0, 0, kSide, kSide}, {0, 0, kSide, kSide}},
    };
    director->runWithScene(Scene::create());
    enum class Ahead { Nothing, Picture, Part, AnotherPart };
    for (const Case& c : cases) {
        std::vector<uint8_t> drawnWithout;
        for (Ahead ahead : {Ahead::Nothing, Ahead::Picture, Ahead::Part, Ahead::AnotherPart}) {
            SCOPED_TRACE(testing::Message() << c.what << ", asked for ahead: " << static_cast<int>(ahead));
            TextureCache::destroyInstance();
            TextureCache* cache = TextureCache::getInstance();
            if (ahead == Ahead::Picture) cache->prefetch("coded.png");
            if (ahead == Ahead::Part) cache->prefetchPart("coded.png", c.asked);
            if (ahead == Ahead::AnotherPart) cache->prefetchPart("coded.png", {1, 1, 4, 4});
            Texture2D* part = cache->addImagePart("coded.png", c.asked);
            ASSERT_TRUE(part);
            ASSERT_EQ(part->getPixelsWide(), c.kept.width);
            ASSERT_EQ(part->getPixelsHigh(), c.kept.height);
            // A part the worker cut goes up at once: its frame is compared with the others'.
            if (ahead != Ahead::Part) {
                EXPECT_EQ(part->getPixels(), c.kept.cutFrom(coded, kSide));
            }
            const std::vector<uint8_t> frame = drawn(Sprite::createWithTexture(part));
            if (ahead == Ahead::Nothing) drawnWithout = frame;
            EXPECT_EQ(frame, drawnWithout);
            EXPECT_TRUE(part->isOpaque());
            EXPECT_EQ(cache->addImagePart("coded.png", c.asked), part) << "kept for the next screen";
            EXPECT_FALSE(cache->getTextureForKey("coded.png")) << "no texture of the whole picture";
        }
    }
    EXPECT_FALSE(TextureCache::getInstance()->addImagePart("coded.png", {kSide, 0, 8, 8})) << "beside the picture";
    // The file written anew: the next screen cuts its part from the new picture.
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* old = cache->addImagePart("coded.png", {0, 0, 8, 8});
    old->retain();
    std::vector<uint8_t> png = FileUtils::getInstance()->getDataFromFile(dir / "a.png");
    ASSERT_TRUE(FileUtils::getInstance()->writeDataToFile(png, dir / "coded.png"));
    Texture2D* fresh = cache->addImagePart("coded.png", {0, 0, 8, 8});
    EXPECT_NE(fresh, old);
    EXPECT_EQ(fresh->getPixels()[0], 100) << "the new picture's red, premultiplied at half opacity";
    old->release();
}

TEST_F(PrefetchTest, APrefetchIsKeptUntilTheNextSceneSwitchThenDroppedWhenUnused) {
    director->runWithScene(Scene::create());
    TextureCache* cache = TextureCache::getInstance();
    cache->prefetch("a.png");
    ASSERT_TRUE(stepUntilLoaded("a.png"));
    cache->removeUnusedTextures();   // a dialog closing in the same scene
    EXPECT_TRUE(cache->getTextureForKey("a.png"));
    director->replaceScene(Scene::create());
    director->stepFrame(1.0f / 60);
    EXPECT_FALSE(cache->getTextureForKey("a.png"));
}

TEST_F(PrefetchTest, APictureRewrittenWhileDecodingIsReadAgain) {
    director->runWithScene(Scene::create());
    TextureCache::getInstance()->prefetch("a.png");
    ASSERT_TRUE(savePng(dir / "b.png", kSide, kSide, picture(40).data()));
    const std::vector<uint8_t> other = drawn("b.png");
    ASSERT_TRUE(FileUtils::getInstance()->writeDataToFile(FileUtils::getInstance()->getDataFromFile(dir / "b.png"),
                                                          dir / "a.png"));
    EXPECT_EQ(drawn("a.png"), other);
}

}  // namespace
