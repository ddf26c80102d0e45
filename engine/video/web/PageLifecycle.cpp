/*
 * Hooks one callback into the browser's visibility event and passes each change on to the
 * Director's view as foreground or background.
 */
#include "engine/video/web/PageLifecycle.h"

#include <emscripten/html5.h>

#include <cstdio>

#include "engine/runtime/Director.h"
#include "engine/video/View.h"

namespace bb {
namespace {

EM_BOOL onVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    const bool shown = !event->hidden;
    std::printf("boltbrawl: page %s\n", shown ? "shown: foreground" : "hidden: background");
    // Looked up afresh at each event, so the view must exist whenever the page's visibility
    // changes.
    Director::getInstance()->getView()->notifyLifecycle(shown);
    return EM_FALSE;   // the browser's own handling goes on
}

}  // namespace

void PageLifecycle::forwardToView() {
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibilityChange);
}

}  // namespace bb
