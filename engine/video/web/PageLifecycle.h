#pragma once

namespace bb {

// The page's visibility as the app's lifecycle: a hidden page (another tab, the browser in the
// background, the phone's screen off) is the background, shown again the foreground, told to
// the Director's view (View::notifyLifecycle) at once, from the browser's visibilitychange
// event. It cannot wait for the view's event poll: a hidden page gets no animation frames, so
// the poll would hear of it only when the page is shown again.
//
// Implements: visibilitychange. Does not implement: pagehide / freeze (the page being thrown
// away or frozen), which would also need the settings flushed.
class PageLifecycle {
public:
    static void forwardToView();   // from now on, for the life of the page
};

}  // namespace bb
