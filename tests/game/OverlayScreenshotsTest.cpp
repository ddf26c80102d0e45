// Pictures of the overlays as a player sees them, drawn by the real renderer in the offscreen
// view at two screen shapes: the dialogs mid-flight and settled, and the count-down digits.
// They land in build/screenshots/overlays/ for review; the test also checks a few pixels
// that follow from the layout (veiled corners, a bright dialog in the middle).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/video/headless/HeadlessView.h"
#include "framework/KAVOManager.h"
#include "scenes/SelectGameScene.h"
#include "tests/game/ScreenshotFixture.h"
#include "tests/game/TestMiniGame.h"

namespace {

class OverlayScreenshotsTest : public ScreenshotFixture {
protected:
    OverlayScreenshotsTest() : ScreenshotFixture("overlays") {}
    void TearDown() override {
        SelectGameScene::s_selectGameIndex = 0;
        ScreenshotFixture::TearDown();
    }
    TestMiniGame* startGame() {
        TestMiniGame* game = nullptr;
        runScene(TestMiniGame::createScene(&game));
        advanceFrames(1);   // drawn once
        return game;
    }
    // Saves the last drawn frame as <name>_<w>x<h>.png and keeps its pixels for probing.
    void shoot(const std::string& name) {
        const std::string file = name + "_" + std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height) + ".png";
        ASSERT_TRUE(m_view->saveScreenshot((m_folder / file).string())) << file;
        ASSERT_TRUE(m_view->readPixels(m_width, m_height, m_pixels));
    }
    // Brightness (0-255) at a fraction of the frame, from the bottom-left.
    int brightness(float fx, float fy) const {
        if (m_pixels.empty()) return -1;
        const int x = static_cast<int>(fx * (m_width - 1));
        const int y = m_height - 1 - static_cast<int>(fy * (m_height - 1));
        const uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
        return (p[0] + p[1] + p[2]) / 3;
    }

    int m_width = 0, m_height = 0;
    std::vector<uint8_t> m_pixels;
};

TEST_P(OverlayScreenshotsTest, PauseDialogInFlightAndSettled) {
    TestMiniGame* game = startGame();
    shoot("game_below");
    const int cornerBefore = brightness(0.03f, 0.97f);
    game->openPause();
    advanceFrames(3);   // 0.05 s: half grown, still low
    shoot("pause_in_flight");
    advance(0.5);
    shoot("pause_settled");
    EXPECT_LT(brightness(0.03f, 0.97f), cornerBefore / 2) << "the veil darkens the game";
    EXPECT_GT(brightness(0.5f, 0.62f), 150) << "the dialog's cream plate in the middle";
    game->callback(101, 103);   // close, to see the flight out from a fresh dialog
    game->openPause();
    advance(0.5);
    KAVOManager::getInstance()->setMusicEnable(false);
    game->callback(101, 103);
    game->openPause();
    advance(0.5);
    shoot("pause_sound_off");
    tapNode(find("resume_btn"));
    advance(0.25);
    shoot("pause_flying_out");
}

TEST_P(OverlayScreenshotsTest, GameOverDialogInFlightAndSettled) {
    SelectGameScene::s_selectGameIndex = 2;
    KAVOManager::getInstance()->setIntegerForKey("GAME_HIGH_SCORE_2", 120);
    TestMiniGame* game = startGame();
    game->endGame(42, "board");
    advanceFrames(3);
    shoot("game_over_in_flight");
    advance(0.5);
    shoot("game_over_settled");
    EXPECT_GT(brightness(0.5f, 0.5f), 150);
    EXPECT_LT(brightness(0.03f, 0.97f), 100);
}

TEST_P(OverlayScreenshotsTest, CountDownDigits) {
    TestMiniGame* game = startGame();
    game->callback(101, 100);   // as the pause dialog's resume would
    for (const char* digit : {"3", "2", "1"}) {
        advance(0.45);
        shoot(std::string("count_") + digit);
        EXPECT_GT(brightness(0.5f, 0.5f), 0);
        advance(0.55);
    }
    advance(0.1);
    EXPECT_EQ(game->resumes(), 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, OverlayScreenshotsTest, ::testing::Values(Screen{1024, 768}, Screen{1920, 1080}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
