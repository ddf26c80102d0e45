#include "app/AppDelegate.h"

#include "app/PlatformServices.h"
#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/scheduler/Scheduler.h"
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

void AppDelegate::prepareFirstScreen(const bb::Size& frame) {
    appendSearchPaths();
    // The battle's field is flat colour; the other backgrounds' skies band in 16 bits a pixel.
    bb::TextureCache::getInstance()->setSixteenBitPictures({"minigame1/minigame1_bg.jpg"});
    const bb::Size design(kDesignWidth, kDesignHeight);
    HomeScene::prefetchPictures(bb::View::designSizeFor(frame, design, bb::View::policyForFrame(frame)));
}

bool AppDelegate::applicationDidFinishLaunching() {
    bb::Director* director = bb::Director::getInstance();
    prepareFirstScreen(director->hasView() ? director->getView()->getFrameSize() : windowFrame());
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

    // The promotion manager comes before the home scene, which asks it for its thumb and its
    // first decision while it is built. The home music starts as the scene enters, read on
    // demand. What the home screen does not show waits until it is drawn, so the child sees it
    // sooner: a window's sound device opened (the music starts then), the launch stored and the
    // catalogue asked for, and the effects read.
    KAVODiffuse::getInstance()->prepareFirstDecision();
    director->runWithScene(HomeScene::createScene());
    afterFirstFrame(director, [] {
        bb::PlatformServices::openSound();   // the home music plays from here
        KAVODiffuse::getInstance()->startCatalogue();
        KAVOManager::getInstance()->init();
    });
    return true;
}

// Work queued for the main thread runs at the start of the next frame, before it is drawn;
// queued again from there, it runs once the first frame has been drawn.
void AppDelegate::afterFirstFrame(bb::Director* director, std::function<void()> work) {
    bb::Scheduler* scheduler = director->getScheduler();
    scheduler->runOnMainThread(
        [scheduler, work = std::move(work)]() mutable { scheduler->runOnMainThread(std::move(work)); });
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
