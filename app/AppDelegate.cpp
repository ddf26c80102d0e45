#include "app/AppDelegate.h"

#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/video/View.h"
#include "framework/KAVOManager.h"
#include "framework/diffuse/KAVODiffuse.h"
#include "scenes/HomeScene.h"

const char* const AppDelegate::kSearchPaths[7] = {"game",      "res",       "sound",    "equipments",
                                                  "minigame1", "minigame2", "minigame3"};

AppDelegate::AppDelegate(WindowFactory createWindow) : m_createWindow(std::move(createWindow)) {}

void AppDelegate::appendSearchPaths() {
    for (const char* path : kSearchPaths) bb::FileUtils::getInstance()->addSearchPath(path);
}

void AppDelegate::fitDesignResolution(bb::View* view) {
    const bb::ResolutionPolicy policy = bb::View::policyForFrame(view->getFrameSize());
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, policy);
}

bool AppDelegate::applicationDidFinishLaunching() {
    bb::Director* director = bb::Director::getInstance();
    if (!director->hasView() && m_createWindow) {
        bb::View* window = m_createWindow(kWindowTitle, kWindowWidth, kWindowHeight, 1.0f, m_attributes);
        if (!window) {
            bb::log("main: the game window could not be created");
            return false;
        }
        director->setView(window);
    }
    fitDesignResolution(director->getView());
    director->setAnimationInterval(1.0f / 60.0f);
    appendSearchPaths();

    // The sounds and the promotion manager come before the home scene, which already asks
    // for both while it is built.
    KAVOManager::getInstance()->init();
    KAVODiffuse::getInstance()->init();
    director->runWithScene(HomeScene::createScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() { bb::Director::getInstance()->stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() { bb::Director::getInstance()->startAnimation(); }

void AppDelegate::applicationScreenSizeChanged(int width, int height) {
    if (width <= 0 || height <= 0) return;
    bb::Director* director = bb::Director::getInstance();
    bb::View* view = director->getView();
    const bb::Size before = director->getVisibleSize();
    if (view->getFrameSize() != bb::Size(static_cast<float>(width), static_cast<float>(height)))
        view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    fitDesignResolution(view);
    // The one re-fit path of every screen, whether a window was resized or a phone turned. A
    // frame of the same shape (1024 x 768 to 2048 x 1536) only scales the picture: the screen
    // stays as it is, and a game in play plays on.
    if (director->getVisibleSize() != before) director->visibleSizeChanged();
}
