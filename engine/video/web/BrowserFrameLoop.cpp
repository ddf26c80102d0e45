#include "engine/video/web/BrowserFrameLoop.h"

#include <emscripten/emscripten.h>

#include <cstdio>

#include "engine/runtime/Director.h"
#include "engine/video/web/AnimationFrameClock.h"
#include "engine/video/web/PageLifecycle.h"

namespace bb {
namespace {

AnimationFrameClock& browserClock() {
    static AnimationFrameClock clock;   // lives as long as the page
    return clock;
}

void runOneAnimationFrame() {
    Director* director = Director::getInstance();
    if (director->isLoopOver()) {
        std::puts("boltbrawl: the game ended");
        emscripten_cancel_main_loop();
        return;
    }
    director->runLoopOnce();
}

}  // namespace

void BrowserFrameLoop::run() {
    Director* director = Director::getInstance();
    director->setClock(&browserClock());
    director->getClock()->restart();
    PageLifecycle::forwardToView();
    // 0 frames per second: the browser's animation frames; 1: never return (see the header).
    emscripten_set_main_loop(runOneAnimationFrame, 0, 1);
    __builtin_unreachable();
}

}  // namespace bb
