#pragma once

// What the in-process game benchmarks share: the built asset tree on the game's search
// paths, a throw-away data folder, the headless services and an offscreen view on the
// Director; and a reporter that keeps each benchmark's time for the figure lines.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/AppDelegate.h"
#include "app/PlatformServices.h"
#include "engine/render/Renderer.h"
#include "engine/resources/FileUtils.h"
#include "engine/runtime/Director.h"
#include "app/VideoBackends.h"
#include "engine/video/sdl/SdlView.h"
#include "tests/support/TempDir.h"
#include "PixelBreakdown.h"
#include "TimeKeepingReporter.h"

// Steps one frame of the running scene and prints what the rasteriser filled in it, over the
// screen's pixels: `<game>_frame_pixels_over_screen` (every quad, clipped to the screen) and
// `<game>_frame_blended_pixels_over_screen` (the part drawn with blending on); with
// BENCH_PIXELS_BY_PICTURE=1 also what each picture filled (PixelBreakdown.h).
inline void printFramePixels(const char* game) {
    bb::Director* director = bb::Director::getInstance();
    director->stepFrame(1.0f / 60);
    const bb::Renderer* renderer = director->getRenderer();
    const bb::FilledPixels filled = renderer->filledPixels();
    const double screen = renderer->screenPixels();
    std::printf("figure %s_frame_pixels_over_screen %.3f screens\n", game, filled.total() / screen);
    std::printf("figure %s_frame_blended_pixels_over_screen %.3f screens\n", game, filled.blended / screen);
    pixel_breakdown::printByPicture(game, *renderer);
}

class HeadlessGame {
public:
    // False (and a line on stderr) when no offscreen view can be made.
    bool start(const std::string& name, int width = 1024, int height = 768) {
        bb::PlatformServices::prepareProcess();   // the game's heap, as its own first lines set it
        bb::FileUtils* files = bb::FileUtils::getInstance();
        files->setResourceRoot(std::string(BOLTBRAWL_BINARY_DIR) + "/Resources");
        data_.emplace("bench-" + name);
        files->setWritablePath(data_->path());
        bb::PlatformServicesOptions options;
        options.headless = true;
        bb::PlatformServices::install(options);
        view_ = bb::SdlView::createOffscreen(width, height);
        if (!view_) {
            std::fprintf(stderr, "no offscreen view\n");
            return false;
        }
        bb::VideoBackends::drawThrough(*view_);
        measureGeometryAsAsked(*bb::Director::getInstance()->getRenderer());
        AppDelegate::fitDesignResolution(view_.get());
        AppDelegate::appendSearchPaths();
        return true;
    }

    ~HeadlessGame() {
        bb::Director::getInstance()->reset();
        bb::PlatformServices::shutdown();
    }

private:
    // To compare what the geometry alone fills: BENCH_NO_OUTLINES=1 draws sheet frames by their
    // bands or boxes where they have an outline, BENCH_DRAW_WHOLE=1 cuts nothing under occluders.
    static void measureGeometryAsAsked(bb::Renderer& renderer) {
        if (asked("BENCH_NO_OUTLINES")) renderer.setDrawsOutlines(false);
        if (asked("BENCH_DRAW_WHOLE")) renderer.setCutsHiddenPixels(false);
    }
    static bool asked(const char* name) {
        const char* value = std::getenv(name);
        return value && std::string(value) == "1";
    }

    std::optional<TempDir> data_;   // removed after the services have shut down
    std::unique_ptr<bb::SdlView> view_;
};
