#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/recording/RecordingAudioBackend.h"
#include "engine/core/Backend.h"
#include "engine/host/HostBridge.h"
#include "engine/host/desktop/DesktopHost.h"
#include "engine/resources/FileUtils.h"
#include "engine/settings/SettingsStore.h"
#include "engine/settings/sqlite/SqliteSettingsStore.h"
#include "engine/testing/TestDriver.h"
#include "app/VideoBackends.h"

// The game as the runner sees it, minus the window: the built asset tree on the search
// paths, a fresh SQLite store in a temporary data folder, recorded sound and host calls.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("boltbrawl-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);

        bb::FileUtils::destroyInstance();
        bb::FileUtils* files = bb::FileUtils::getInstance();
        files->setResourceRoot(std::string(BOLTBRAWL_BINARY_DIR) + "/Resources");
        files->setWritablePath(dataDir_.string());
        AppDelegate::appendSearchPaths();

        bb::VideoBackends::installMedia();
        bb::SettingsStore::destroyInstance();
        settings_ = std::make_unique<bb::SqliteSettingsStore>();
        bb::Backend<bb::SettingsBackend>::install(settings_.get());
        bb::HostBridge::clearCalls();
        bb::DesktopHostOptions host;
        host.openUrls = false;
        host_ = std::make_unique<bb::DesktopHost>(host);
        bb::Backend<bb::HostBackend>::install(host_.get());

        audio_ = std::make_unique<bb::RecordingAudioBackend>();
        bb::Backend<bb::AudioBackend>::install(audio_.get());
        driver_ = std::make_unique<bb::TestDriver>();
    }

    void TearDown() override {
        driver_.reset();
        bb::Backend<bb::AudioBackend>::install(nullptr);
        bb::Backend<bb::HostBackend>::install(nullptr);
        host_.reset();
        bb::SettingsStore::destroyInstance();
        bb::Backend<bb::SettingsBackend>::install(nullptr);
        settings_.reset();
        bb::FileUtils::destroyInstance();
        std::filesystem::remove_all(dataDir_);
    }

    // How often the recorded sound calls name this operation and file.
    int soundCalls(const std::string& op, const std::string& file) const {
        int n = 0;
        for (const auto& call : audio_->calls()) n += call.op == op && call.file == file;
        return n;
    }

    int hostCalls(const std::string& method) const {
        int n = 0;
        for (const auto& call : bb::HostBridge::getCalls()) n += call.method == method;
        return n;
    }

    bb::TestDriver& driver() { return *driver_; }
    const bb::TestDriver& driver() const { return *driver_; }
    // A fresh driver whose frame has this size (the design fitted to it as at start-up).
    void useFrameSize(float width, float height) {
        driver_.reset();
        driver_ = std::make_unique<bb::TestDriver>(width, height);
    }
    bb::RecordingAudioBackend& audio() { return *audio_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }

    std::filesystem::path dataDir_;
    std::unique_ptr<bb::SqliteSettingsStore> settings_;
    std::unique_ptr<bb::DesktopHost> host_;
    std::unique_ptr<bb::RecordingAudioBackend> audio_;
    std::unique_ptr<bb::TestDriver> driver_;
};
