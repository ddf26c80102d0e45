#include "engine/runtime/Director.h"

#include "engine/core/AutoreleasePool.h"
#include "engine/core/HeapPolicy.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/runtime/Clock.h"
#include "engine/scene/NodeServices.h"
#include "engine/scene/Scene.h"
#include "engine/settings/SettingsStore.h"

namespace bb {

Director* Director::getInstance() {
    static Director* director = new Director();   // lives for the whole process
    return director;
}

Director::Director() : services_(NodeServices::current()), fallbackClock_(std::make_unique<RealClock>()) {
    services_.eventDispatcher.setSceneRoot([this]() -> Node* { return runningScene_; });
}

Director::~Director() = default;

// ---------- scenes ----------

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("Director::runWithScene: null scene");
        return;
    }
    if (runningScene_) {
        log("Director::runWithScene: a scene already runs; replacing it");
        replaceScene(scene);
        return;
    }
    scene->retain();
    enter(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director::replaceScene: null scene");
        return;
    }
    if (!runningScene_) {
        runWithScene(scene);
        return;
    }
    if (!acceptsReplacement(nextScene_ == scene)) return;
    scene->retain();
    nextScene_ = scene;
}

void Director::replaceSceneAfterLeaving(SceneMaker make) {
    if (!make) {
        log("Director::replaceSceneAfterLeaving: no scene maker");
        return;
    }
    if (!runningScene_) {
        if (Scene* scene = make()) runWithScene(scene);
        return;
    }
    if (!acceptsReplacement(false)) return;
    nextMaker_ = std::move(make);
}

// The running scene is being left once it has chosen its successor: a late callback of the old
// scene (an action ending in the same frame as a tap that left it) must not replace the scene
// that replaced it.
bool Director::acceptsReplacement(bool same) const {
    if (!isLeavingScene()) return true;
    if (!same) log("Director::replaceScene: the scene being left already has its successor");
    return false;
}

void Director::visibleSizeChanged() {
    const Size visible = getVisibleSize();
    // The pending scene was built at the old size too; it is shown from the next switch on.
    for (Scene* scene : {runningScene_, nextScene_}) {
        if (scene) scene->onVisibleSizeChanged(visible);
    }
}

void Director::switchToPendingScene() {
    if (nextMaker_) {
        switchToSceneMadeNow();
        return;
    }
    if (!nextScene_) return;
    Scene* next = nextScene_;
    nextScene_ = nullptr;
    if (runningScene_ == next) {   // replaced by itself: nothing leaves, nothing enters
        next->release();
        return;
    }
    Scene* old = runningScene_;
    runningScene_ = next;
    leave(old);
    // What the old scene asked for ahead is kept only if the new one shows it or asks again.
    TextureCache::getInstance()->releasePrefetchHolds();
    enter(next);   // already retained by replaceScene
    // The old scene is gone and the new one holds what it shows: the pictures and sheets only
    // the old one used are freed now rather than kept for the life of the game.
    SpriteFrameCache::getInstance()->removeUnusedSheets();
    freeUnusedPictures();
}

void Director::switchToSceneMadeNow() {
    const SceneMaker make = std::move(nextMaker_);
    nextMaker_ = nullptr;
    Scene* old = runningScene_;
    runningScene_ = nullptr;
    leave(old);
    TextureCache::getInstance()->releasePrefetchHolds();
    SpriteFrameCache::getInstance()->removeUnusedSheets();
    freeUnusedPictures();
    Scene* next = make();
    if (!next) {
        log("Director: the next scene could not be made; an empty one runs");
        next = Scene::create();
    }
    next->retain();
    enter(next);
    returnFreedMemory();   // what making it decoded through
}

void Director::leave(Scene* old) {
    if (!old) return;
    old->onExit();
    old->cleanup();
    old->release();
}

void Director::enter(Scene* scene) {
    runningScene_ = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::freeUnusedPictures() {
    TextureCache::getInstance()->removeUnusedTextures();
    // The device keeps what the last frame drew from until it starts another frame.
    if (renderer_) renderer_->releaseLastFrame();
    lastFrameDrawn_ = false;
    returnFreedMemory();
}

// ---------- timing ----------

void Director::setAnimationInterval(float seconds) {
    if (seconds <= 0.0f) {
        log("Director::setAnimationInterval: %g s is not an interval", seconds);
        return;
    }
    animationInterval_ = seconds;
}

void Director::stopAnimation() { animating_ = false; }

void Director::startAnimation() {
    if (!animating_) getClock()->restart();
    animating_ = true;
}

void Director::setClock(Clock* clock) { clock_ = clock; }
Clock* Director::getClock() const { return clock_ ? clock_ : fallbackClock_.get(); }

// ---------- view ----------

void Director::setView(View* view) { services_.setView(view); }
View* Director::getView() const { return &services_.view(); }
bool Director::hasView() const { return services_.hasView(); }
Scheduler* Director::getScheduler() const { return &services_.scheduler; }
ActionManager* Director::getActionManager() const { return &services_.actionManager; }
EventDispatcher* Director::getEventDispatcher() const { return &services_.eventDispatcher; }
Size Director::getWinSize() const { return getView()->getDesignResolutionSize(); }
Size Director::getVisibleSize() const { return getView()->getVisibleSize(); }
Vec2 Director::getVisibleOrigin() const { return getView()->getVisibleOrigin(); }
Rect Director::getVisibleRect() const { return getView()->getVisibleRect(); }

// ---------- frames ----------

void Director::drawScene() {
    if (renderer_ && drawEveryFrame_) {
        drawRunningScene();
        return;
    }
    // No renderer (core tests), or nobody looks at this frame: keep world transforms current
    // all the same, for finding, hit tests and dumps.
    if (runningScene_) runningScene_->updateWorldTransforms(AffineTransform::IDENTITY, false);
    lastFrameDrawn_ = false;
    if (!renderer_) getView()->present();
}

void Director::drawLastFrame() {
    // The transforms are current, so the visit draws the very quads the frame would have.
    if (!lastFrameDrawn_ && renderer_) drawRunningScene();
}

void Director::drawRunningScene() {
    renderer_->beginFrame(getVisibleRect());
    if (runningScene_) runningScene_->visit(*renderer_, AffineTransform::IDENTITY, false);
    renderer_->endFrame();
    getView()->present();
    lastFrameDrawn_ = true;
}

void Director::stepFrame(float dt) {
    lastDelta_ = dt;
    services_.scheduler.drainMainThreadQueue();
    TextureCache::getInstance()->uploadPrefetched();
    services_.scheduler.update(dt);
    services_.actionManager.update(dt * services_.scheduler.getTimeScale());
    switchToPendingScene();
    drawScene();
    SettingsStore::retryKeptWrites();   // a high score the file refused earlier, after its back-off
    AutoreleasePool::getInstance()->clear();
    if (dropUnusedPictures_) dropUnusedPictures();
    ++totalFrames_;
}

void Director::dropUnusedPicturesAtFrameEnd(std::vector<std::string> sheets) {
    dropUnusedPictures_ = true;
    for (std::string& sheet : sheets) sheetsToDrop_.push_back(std::move(sheet));
}

void Director::dropUnusedPictures() {
    dropUnusedPictures_ = false;
    for (const std::string& sheet : sheetsToDrop_) SpriteFrameCache::getInstance()->removeSheetIfUnused(sheet);
    sheetsToDrop_.clear();
    freeUnusedPictures();
}

void Director::mainLoop() {
    endRequested_ = false;
    getClock()->restart();
    while (!isLoopOver()) runLoopOnce();
}

bool Director::isLoopOver() const { return endRequested_ || getView()->shouldClose(); }

void Director::runLoopOnce() {
    getView()->pollEvents();
    if (animating_) {
        float dt = getClock()->nextFrame(animationInterval_);
        stepFrame(dt);
    } else {
        // Stopped: keep answering the window, but run no frames.
        getClock()->nextFrame(animationInterval_);
        services_.scheduler.drainMainThreadQueue();
        AutoreleasePool::getInstance()->clear();
    }
}

void Director::reset() {
    if (nextScene_) {
        nextScene_->release();
        nextScene_ = nullptr;
    }
    nextMaker_ = nullptr;
    Scene* old = runningScene_;
    runningScene_ = nullptr;
    leave(old);
    services_.eventDispatcher.cancelAllTouches();
    AutoreleasePool::getInstance()->clear();
    services_.actionManager.removeAllActions();
    services_.scheduler.unscheduleAll();
    services_.scheduler.discardMainThreadQueue();
    services_.scheduler.setTimeScale(1.0f);
    services_.eventDispatcher.removeAllListeners();
    services_.eventDispatcher.setEnabled(true);
    services_.setView(nullptr);
    clock_ = nullptr;
    renderer_ = nullptr;
    animationInterval_ = 1.0f / 60.0f;
    animating_ = true;
    endRequested_ = false;
    drawEveryFrame_ = true;
    dropUnusedPictures_ = false;
    sheetsToDrop_.clear();
    lastFrameDrawn_ = false;
    totalFrames_ = 0;
    lastDelta_ = 0.0f;
}

}  // namespace bb
