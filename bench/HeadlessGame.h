#pragma once

// What the in-process game benchmarks share: the built asset tree on the game's search
// paths, a throw-away data folder, the headless services and an offscreen view on the
// Director; and a reporter that keeps each benchmark's time for the figure lines.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "app/PlatformServices.h"
#include "engine/resources/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/video/headless/HeadlessView.h"
#include "TimeKeepingReporter.h"

class HeadlessGame {
public:
    // False (and a line on stderr) when no offscreen view can be made.
    bool start(const std::string& name, int width = 1024, int height = 768) {
        bb::FileUtils* files = bb::FileUtils::getInstance();
        files->setResourceRoot(std::string(BOLTBRAWL_BINARY_DIR) + "/Resources");
        data_ = std::filesystem::temp_directory_path() / ("boltbrawl-bench-" + name + "-" + std::to_string(getpid()));
        std::filesystem::create_directories(data_);
        files->setWritablePath(data_.string());
        bb::PlatformServicesOptions options;
        options.headless = true;
        bb::PlatformServices::install(options);
        view_ = bb::HeadlessView::create(width, height);
        if (!view_) {
            std::fprintf(stderr, "no offscreen view\n");
            return false;
        }
        bb::Director* director = bb::Director::getInstance();
        director->setView(view_.get());
        director->setRenderer(view_->getRenderer());
        AppDelegate::fitDesignResolution(view_.get());
        AppDelegate::appendSearchPaths();
        return true;
    }

    ~HeadlessGame() {
        bb::Director::getInstance()->reset();
        bb::PlatformServices::shutdown();
        if (!data_.empty()) std::filesystem::remove_all(data_);
    }

private:
    std::filesystem::path data_;
    std::unique_ptr<bb::HeadlessView> view_;
};
