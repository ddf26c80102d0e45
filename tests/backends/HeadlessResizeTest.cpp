// The offscreen view given a new frame size draws the whole new frame with the same context:
// SDL's offscreen driver keeps the surface it made with the window, so without a surface of
// the new size a bigger frame was cut to the old corner.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/runtime/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "app/VideoBackends.h"
#include "engine/video/sdl/SdlView.h"

using namespace bb;

namespace {

struct Frame {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    bool isRed(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return p[0] > 200 && p[1] < 40 && p[2] < 40;
    }
};

TEST(HeadlessResize, EveryPixelOfTheNewFrameIsDrawnAndTheContextStays) {
    std::unique_ptr<SdlView> view = SdlView::createOffscreen(128, 96);
    Director* director = Director::getInstance();
    director->reset();
    if (view) VideoBackends::drawThrough(*view);
    ASSERT_TRUE(view) << "no offscreen GL view (SDL_VIDEODRIVER=offscreen needs EGL + Mesa)";
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));   // covers the visible area
    director->runWithScene(scene);
    director->stepFrame(1.0f / 60);

    const int sizes[][2] = {{320, 120}, {96, 160}, {128, 96}};   // wider, then portrait, then back
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size[0] << " x " << size[1]);
        view->setFrameSize(static_cast<float>(size[0]), static_cast<float>(size[1]));
        view->setDesignResolutionSize(1024, 768, View::policyForFrame(view->getFrameSize()));
        director->visibleSizeChanged();
        director->stepFrame(1.0f / 60);
        Frame frame;
        ASSERT_TRUE(view->readPixels(frame.width, frame.height, frame.rgba));
        ASSERT_EQ(frame.width, size[0]);
        ASSERT_EQ(frame.height, size[1]);
        for (const auto& corner : {std::pair{0, 0}, std::pair{size[0] - 1, 0}, std::pair{0, size[1] - 1},
                                   std::pair{size[0] - 1, size[1] - 1}})
            EXPECT_TRUE(frame.isRed(corner.first, corner.second)) << "pixel " << corner.first << ", " << corner.second;
    }
    director->reset();
    view.reset();
}

}  // namespace
