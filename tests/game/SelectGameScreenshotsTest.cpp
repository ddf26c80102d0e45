// Pictures of the mini-game selection as a player sees it at three screen shapes and three
// stages of progress, drawn by the real renderer in the offscreen view. They land in
// build/screenshots/select_game/ for review; the test also checks that a locked card is drawn
// darker than an open one and that every card is on the screen.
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
#include "engine/video/sdl/SdlView.h"
#include "framework/KAVOManager.h"
#include "scenes/SelectGameScene.h"
#include "tests/game/ScreenshotFixture.h"

namespace {

class SelectGameScreenshotsTest : public ScreenshotFixture {
protected:
    SelectGameScreenshotsTest() : ScreenshotFixture("select_game") {}
    void shoot(const std::string& name) {
        const std::string file = name + "_" + std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height) + ".png";
        ASSERT_TRUE(m_view->saveScreenshot((m_folder / file).string())) << file;
        ASSERT_TRUE(m_view->readPixels(m_width, m_height, m_pixels));
    }
    // Mean brightness (0-255) of a 9 x 9 pixel patch around a world point.
    int brightnessAt(const bb::Vec2& world) const {
        const bb::Size visible = bb::Director::getInstance()->getVisibleSize();
        const int cx = static_cast<int>(world.x / visible.width * static_cast<float>(m_width - 1));
        const int cy = m_height - 1 - static_cast<int>(world.y / visible.height * static_cast<float>(m_height - 1));
        int sum = 0, count = 0;
        for (int y = cy - 4; y <= cy + 4; ++y)
            for (int x = cx - 4; x <= cx + 4; ++x) {
                if (x < 0 || y < 0 || x >= m_width || y >= m_height) continue;
                const uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
                sum += (p[0] + p[1] + p[2]) / 3;
                ++count;
            }
        return count ? sum / count : -1;
    }

    int m_width = 0, m_height = 0;
    std::vector<uint8_t> m_pixels;
};

TEST_P(SelectGameScreenshotsTest, CardsByProgress) {
    for (int progress : {0, 1, 3}) {
        SCOPED_TRACE(testing::Message() << "progress " << progress);
        KAVOManager::getInstance()->setIntegerForKey("assemble_completed_index", progress);
        runScene(SelectGameScene::createScene());
        advance(1.0f);
        shoot("select_game_" + std::to_string(progress));
        const bb::Size visible = bb::Director::getInstance()->getVisibleSize();
        for (int game = 1; game <= 3; ++game) {
            bb::Node* card = find("button_" + std::to_string(game));
            ASSERT_NE(card, nullptr);
            const bb::Vec2 centre = worldCentre(card);
            EXPECT_GT(centre.x, 0);
            EXPECT_LT(centre.x, visible.width);
            // The sky above the model: bright when open, dark when locked (the lock sits lower).
            const int sky = brightnessAt(centre + bb::Vec2(-90, 120));
            if (progress >= game) EXPECT_GT(sky, 150) << "game " << game;
            else EXPECT_LT(sky, 80) << "game " << game;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, SelectGameScreenshotsTest,
                         ::testing::Values(Screen{1024, 768}, Screen{1920, 1080}, Screen{768, 1024}), screenName);

}  // namespace
