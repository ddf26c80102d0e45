#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

namespace bb {

class ActionManager;
class Clock;
class EventDispatcher;
struct NodeServices;
class Renderer;
class Scene;
class Scheduler;
class View;

// The frame loop and the running scene.
//
// One frame (stepFrame): the main-thread queue, the scheduler (updates and timers), the
// actions, a pending scene switch, drawing (or, with no renderer, the world transforms only),
// presenting, and finally the autorelease pool drain.
//
// Drawing on request (setDrawEveryFrame(false), the headless runner): frames keep the world
// transforms current, as without a renderer, and draw nothing; drawLastFrame() then draws
// the scene as the last stepped frame left it, so a screenshot shows exactly the picture that
// frame would have drawn. Almost every frame of a scripted run is looked at by nobody, and
// drawing it through a software rasteriser costs a hundred times the game's own work.
//
// replaceScene takes effect at the scene switch of the frame in which it is called, or of
// the next frame when called between frames: the old scene leaves the stage and is cleaned
// up, the new one enters it and its entering transition finishes. Safe from inside a touch
// handler or a callback, since nothing is torn down until the switch. The first replacement
// asked for wins: until the switch the running scene is being left, and whatever of it still
// runs cannot replace its successor (isLeavingScene() lets it skip building a scene at all).
//
// replaceSceneAfterLeaving is the same switch for a screen that shares few pictures with the
// running one: the new scene is made at the switch, once the running one has left and every
// picture only it showed is gone from the caches, the device and the heap, so the two screens'
// pictures are never in memory together. A screen showing most of the running one's pictures
// (the next model's building screen, a game's next round) is made ahead and handed to
// replaceScene, which keeps them. A maker that fails leaves an empty scene running (and a log
// line): a screen whose making can fail for want of data is made ahead, so that its caller can
// keep the player where they are.
//
// View, renderer and clock are borrowed, never owned. Without a view the Director uses the
// node services' 1024 x 768 NullView; without a clock a real clock of its own.
class Director {
public:
    static Director* getInstance();

    void runWithScene(Scene* scene);       // enters at once
    void replaceScene(Scene* scene);
    using SceneMaker = std::function<Scene*()>;
    void replaceSceneAfterLeaving(SceneMaker make);
    Scene* getRunningScene() const { return runningScene_; }
    bool isLeavingScene() const { return nextScene_ != nullptr || nextMaker_ != nullptr; }   // a replacement is pending

    void setAnimationInterval(float seconds);
    float getAnimationInterval() const { return animationInterval_; }
    void stopAnimation();                  // the loop keeps polling events but steps no frames
    void startAnimation();
    bool isAnimationRunning() const { return animating_; }

    void setView(View* view);
    View* getView() const;                 // the fallback view when none was set
    bool hasView() const;
    Size getWinSize() const;               // the design size after fitting
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Rect getVisibleRect() const;
    // The view's design resolution was fitted to a new frame (a resize, a rotation): the
    // running scene and a pending one re-fit themselves to the new visible size now, before
    // the next frame is drawn (Node::onVisibleSizeChanged).
    void visibleSizeChanged();

    // The services every node is wired to (scene/NodeServices), stepped here each frame.
    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    void setClock(Clock* clock);
    Clock* getClock() const;

    void stepFrame(float dt);              // one frame of `dt` seconds
    // Once this frame has ended (its autorelease pool drained), drops every picture only the
    // texture cache still holds, as a scene switch does: what a closed dialog alone showed
    // leaves memory then, not at the next switch. Of the sheets, only those named go (when
    // nothing shows a frame of theirs): the closed dialog's own; the others stay, since a scene
    // may ask for their frames by name later in its life, and reloading one would cost a frame.
    void dropUnusedPicturesAtFrameEnd(std::vector<std::string> sheets = {});
    void setDrawEveryFrame(bool every) { drawEveryFrame_ = every; }   // true by default
    bool isDrawingEveryFrame() const { return drawEveryFrame_; }
    // Draws and presents the last stepped frame unless it was drawn already (or there is no
    // renderer); call it before nothing else changes the scene, e.g. before a touch.
    void drawLastFrame();
    bool isLastFrameDrawn() const { return lastFrameDrawn_; }
    void mainLoop();                       // until the view asks to close or end() is called
    // One pass of mainLoop (the view's events, then a frame unless stopped), for a loop that
    // the platform drives: a browser page calls it once per animation frame.
    void runLoopOnce();
    bool isLoopOver() const;               // end() was called or the view asks to close
    void end() { endRequested_ = true; }
    uint64_t getTotalFrames() const { return totalFrames_; }
    float getDeltaTime() const { return lastDelta_; }

    // Tests: leave and clean up the scene, drop every schedule, action and listener, drain
    // the pool, and go back to the defaults (no view, no renderer, own clock, 1/60 s).
    void reset();

private:
    Director();
    ~Director();
    bool acceptsReplacement(bool same) const;   // false (+ log line) while another one is pending
    void switchToPendingScene();
    void switchToSceneMadeNow();
    void leave(Scene* old);   // no longer the running scene
    void enter(Scene* scene);
    // Frees every picture that only the texture cache holds, in the device and the heap too.
    void freeUnusedPictures();
    void dropUnusedPictures();   // what dropUnusedPicturesAtFrameEnd asked for
    void drawScene();
    void drawRunningScene();

    NodeServices& services_;
    std::unique_ptr<Clock> fallbackClock_;
    Clock* clock_ = nullptr;
    Renderer* renderer_ = nullptr;
    Scene* runningScene_ = nullptr;     // retained
    Scene* nextScene_ = nullptr;        // retained
    SceneMaker nextMaker_;              // or the scene to make at the switch
    float animationInterval_ = 1.0f / 60.0f;
    float lastDelta_ = 0.0f;
    bool animating_ = true;
    bool endRequested_ = false;
    bool drawEveryFrame_ = true;
    bool lastFrameDrawn_ = false;
    bool dropUnusedPictures_ = false;
    std::vector<std::string> sheetsToDrop_;   // plists, with the pictures at the frame's end
    uint64_t totalFrames_ = 0;
};

}  // namespace bb
