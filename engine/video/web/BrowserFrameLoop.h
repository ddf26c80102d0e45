#pragma once

namespace bb {

// The Director's loop in a browser page: the page's one thread must return to the browser
// after every frame, so Director::mainLoop (which blocks) cannot run. Instead the browser calls
// Director::runLoopOnce once per animation frame (requestAnimationFrame: the display's rate,
// none while the tab is hidden), on an AnimationFrameClock; the page's visibility reaches the
// view as lifecycle changes (PageLifecycle).
//
// run() does not return to its caller: the C++ stack is unwound and the program lives on in
// the browser's callbacks, so whatever the caller keeps on its stack must outlive it (it does:
// the runtime is never torn down). When end() is called or the view asks to close, the
// callbacks stop.
class BrowserFrameLoop {
public:
    [[noreturn]] static void run();
};

}  // namespace bb
