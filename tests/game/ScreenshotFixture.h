// A game test drawn by the real renderer in an offscreen view of a given screen shape, with a
// folder under build/screenshots/ where its pictures land for review.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "engine/video/sdl/SdlView.h"
#include "tests/game/GameFixture.h"

struct Screen {
    int width, height;
};
inline void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.width << "x" << screen.height; }
// "1024x768": the part of each test's name that says its screen.
inline std::string screenName(const ::testing::TestParamInfo<Screen>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

class ScreenshotFixture : public GameFixture, public ::testing::WithParamInterface<Screen> {
protected:
    explicit ScreenshotFixture(std::string folderName) : m_folderName(std::move(folderName)) {}
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<bb::SdlView> m_view;
    std::filesystem::path m_folder;

private:
    std::string m_folderName;
};
