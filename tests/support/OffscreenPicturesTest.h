#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/VideoBackends.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/video/sdl/SdlView.h"
#include "tests/support/TempDir.h"

// A test drawing through the real GL device on a 128 x 96 offscreen view, with its pictures read
// from a folder of its own through fresh file, picture and sheet caches.
class OffscreenPicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = bb::SdlView::createOffscreen(128, 96);
        ASSERT_TRUE(view);
        director = bb::Director::getInstance();
        director->reset();
        bb::VideoBackends::drawThrough(*view);
        bb::FileUtils::destroyInstance();
        bb::FileUtils::getInstance()->setResourceRoot(dir.path());
        bb::TextureCache::destroyInstance();
    }
    void TearDown() override {
        director->reset();
        bb::SpriteFrameCache::destroyInstance();
        bb::TextureCache::destroyInstance();
        bb::FileUtils::destroyInstance();
        view.reset();
    }

    TempDir dir;
    std::unique_ptr<bb::SdlView> view;
    bb::Director* director = nullptr;
};
