// Pictures of the overlays as a player sees them, drawn by the real renderer in the offscreen
// view at two screen shapes: the dialogs mid-flight and settled, and the count-down digits.
// They land in build/screenshots/overlays/ for review; the test also checks a few pixels
// that follow from the layout (veiled corners, a bright dialog in the middle).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/ui/Text.h"
#include "engine/video/sdl/SdlView.h"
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
        const int x = static_cast<int>(fx * static_cast<float>(m_width - 1));
        const int y = m_height - 1 - static_cast<int>(fy * static_cast<float>(m_height - 1));
        const uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
        return (p[0] + p[1] + p[2]) / 3;
    }

    // Which pixels of a region (fractions of the frame, from the bottom-left) are the
    // count-down's yellow.
    std::vector<bool> yellowIn(float fx0, float fy0, float fx1, float fy1) const {
        std::vector<bool> out;
        const float width = static_cast<float>(m_width), height = static_cast<float>(m_height);
        for (int y = static_cast<int>(fy0 * height); y < static_cast<int>(fy1 * height); ++y) {
            for (int x = static_cast<int>(fx0 * width); x < static_cast<int>(fx1 * width); ++x) {
                const uint8_t* p = &m_pixels[(static_cast<size_t>(m_height - 1 - y) * m_width + x) * 4];
                out.push_back(p[0] > 200 && p[1] > 160 && p[1] < 240 && p[2] < 120);
            }
        }
        return out;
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
    advance(0.5f);
    shoot("pause_settled");
    EXPECT_LT(brightness(0.03f, 0.97f), cornerBefore / 2) << "the veil darkens the game";
    EXPECT_GT(brightness(0.5f, 0.62f), 150) << "the dialog's cream plate in the middle";
    game->callback(101, 103);   // close, to see the flight out from a fresh dialog
    game->openPause();
    advance(0.5f);
    KAVOManager::getInstance()->setMusicEnable(false);
    game->callback(101, 103);
    game->openPause();
    advance(0.5f);
    shoot("pause_sound_off");
    tapNode(find("resume_btn"));
    advance(0.25f);
    shoot("pause_flying_out");
}

TEST_P(OverlayScreenshotsTest, GameOverDialogInFlightAndSettled) {
    SelectGameScene::s_selectGameIndex = 2;
    KAVOManager::getInstance()->setIntegerForKey("GAME_HIGH_SCORE_2", 120);
    TestMiniGame* game = startGame();
    game->endGame(42, "board");
    advanceFrames(3);
    shoot("game_over_in_flight");
    advance(0.5f);
    shoot("game_over_settled");
    EXPECT_GT(brightness(0.5f, 0.5f), 150);
    EXPECT_LT(brightness(0.03f, 0.97f), 100);
}

// A five-digit score and best between their icons and the rim, for the eye.
TEST_P(OverlayScreenshotsTest, GameOverDialogWithAFiveDigitScore) {
    SelectGameScene::s_selectGameIndex = 2;
    KAVOManager::getInstance()->setIntegerForKey("GAME_HIGH_SCORE_2", 98760);
    TestMiniGame* game = startGame();
    game->endGame(12345, "board");
    advance(0.6f);
    shoot("game_over_five_digits");
    EXPECT_GT(brightness(0.5f, 0.5f), 150);
}

// The count-down's digit in the frame: its yellow (#FFD23F, the house outline around it) in
// the middle of the screen, a different shape for each digit, and the right number.
TEST_P(OverlayScreenshotsTest, CountDownDigits) {
    TestMiniGame* game = startGame();
    game->callback(101, 100);   // as the pause dialog's resume would
    std::vector<std::vector<bool>> shapes;
    for (const char* digit : {"3", "2", "1"}) {
        SCOPED_TRACE(digit);
        advance(0.45f);
        shoot(std::string("count_") + digit);
        bb::Node* counting = game->getChildByTag(102);
        ASSERT_NE(counting, nullptr);
        ASSERT_GT(counting->getChildrenCount(), 0u);
        // The newest digit; the one before has faded out and stays, unseen.
        auto* label = dynamic_cast<bb::Text*>(counting->getChildren().at(counting->getChildrenCount() - 1));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), digit);
        // Still small at this moment (it grows as it fades): about 3 % of the middle is its yellow.
        const std::vector<bool> shape = yellowIn(0.46f, 0.44f, 0.54f, 0.56f);
        const long yellow = std::count(shape.begin(), shape.end(), true);
        EXPECT_GT(yellow, static_cast<long>(shape.size() / 100)) << "the digit is drawn, in its yellow";
        shapes.push_back(shape);
        advance(0.55f);
    }
    for (size_t a = 0; a < shapes.size(); ++a) {
        for (size_t b = a + 1; b < shapes.size(); ++b) {
            long differing = 0;
            for (size_t i = 0; i < shapes[a].size(); ++i) differing += shapes[a][i] != shapes[b][i];
            EXPECT_GT(differing, static_cast<long>(shapes[a].size() / 200)) << "digits " << a << " and " << b << " look alike";
        }
    }
    advance(0.1f);
    EXPECT_EQ(game->resumes(), 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, OverlayScreenshotsTest, ::testing::Values(Screen{1024, 768}, Screen{1920, 1080}), screenName);

}  // namespace
