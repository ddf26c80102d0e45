/*
 * Puts an offscreen GL view of the test parameter's size under a game test and takes it down again
 * in the order its textures need.
 */
#include "app/VideoBackends.h"
#include "tests/game/ScreenshotFixture.h"

#include "app/AppDelegate.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/runtime/Director.h"

void ScreenshotFixture::SetUp() {
    GameFixture::SetUp();
    m_view = bb::SdlView::createOffscreen(GetParam().width, GetParam().height);
    if (m_view) bb::VideoBackends::drawThrough(*m_view);
    // A null view ends SetUp here, so the lines below may use it; the test body is then skipped,
    // but TearDown still runs.
    ASSERT_TRUE(m_view) << "no offscreen GL view (SDL_VIDEODRIVER=offscreen needs EGL + Mesa)";
    AppDelegate::fitDesignResolution(m_view.get());
    m_folder = std::filesystem::path(BOLTBRAWL_BINARY_DIR) / "screenshots" / m_folderName;
    std::filesystem::create_directories(m_folder);
}

void ScreenshotFixture::TearDown() {
    // Textures belong to the view's context: they go before it does.
    bb::Director::getInstance()->reset();
    bb::SpriteFrameCache::getInstance()->removeSpriteFrames();
    bb::TextureCache::destroyInstance();
    m_view.reset();
    GameFixture::TearDown();
}
