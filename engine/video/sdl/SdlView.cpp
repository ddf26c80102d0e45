#include "engine/video/sdl/SdlView.h"

#include "engine/input/Event.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/render/gl/GlRenderDevice.h"
#include "engine/runtime/Director.h"
#include "engine/video/sdl/SdlMediaBackends.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bb {

namespace {

// With DISPLAY naming a server that does not answer, SDL goes on to its next driver and may end
// on one that shows nothing ("offscreen", "dummy"): the game would run on unseen and never end.
// Such a driver is a window only when the caller picked it through SDL_VIDEODRIVER.
bool showsNothingUnasked(const char* driver) {
    const char* picked = std::getenv("SDL_VIDEODRIVER");
    if (picked && *picked) return false;
    return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

}  // namespace

std::unique_ptr<SdlView> SdlView::create(const std::string& title, int width, int height,
                                         const SurfaceAttributes& surface) {
    std::unique_ptr<SdlView> view(new SdlView(width, height));
    if (!view->window_.open(title, width, height, true, surface)) return nullptr;
    if (showsNothingUnasked(view->window_.videoDriver())) {
        std::fprintf(stderr, "[bb] SdlView: no display answered; SDL fell back on its \"%s\" driver, which shows nothing\n",
                     view->window_.videoDriver());
        return nullptr;
    }
    view->renderer_.setDevice(view->window_.device());
    view->renderer_.setFramebufferSize(view->window_.drawableWidth(), view->window_.drawableHeight());
    installSdlMediaBackends();
    return view;
}

SdlView::SdlView(int width, int height) : View(static_cast<float>(width), static_cast<float>(height)) {}

SdlView::~SdlView() { renderer_.setDevice(nullptr); }

void SdlView::setFrameSize(float width, float height) {
    View::setFrameSize(width, height);
    if (window_.window()) SDL_SetWindowSize(window_.window(), static_cast<int>(width), static_cast<int>(height));
    renderer_.setFramebufferSize(window_.drawableWidth(), window_.drawableHeight());
}

void SdlView::requestClose() {
    View::requestClose();
    // Gone from the screen now, not when the process has finished tidying up.
    if (window_.window()) SDL_HideWindow(window_.window());
}

void SdlView::onWindowResized() {
    if (!window_.window()) return;
    int width = 0, height = 0;
    SDL_GetWindowSize(window_.window(), &width, &height);
    if (width <= 0 || height <= 0) return;
    if (Size(static_cast<float>(width), static_cast<float>(height)) == getFrameSize()) return;
    View::setFrameSize(static_cast<float>(width), static_cast<float>(height));
    renderer_.setFramebufferSize(window_.drawableWidth(), window_.drawableHeight());
    notifyResized();
}

void SdlView::dispatch(int phase, int x, int y) {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (!dispatcher) return;
    // Window coordinates (top-left, y down) equal frame pixels: the window is not high-DPI.
    dispatcher->dispatchTouch(static_cast<TouchPhase>(phase), 0,
                              pixelToWorld(Vec2(static_cast<float>(x), static_cast<float>(y))));
}

void SdlView::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                requestClose();
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) requestClose();
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) onWindowResized();
                // A minimised window is the desktop's "background": the game's frames stop.
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) notifyLifecycle(false);
                if (event.window.event == SDL_WINDOWEVENT_RESTORED) notifyLifecycle(true);
                break;
            case SDL_APP_DIDENTERBACKGROUND:
                notifyLifecycle(false);
                break;
            case SDL_APP_WILLENTERFOREGROUND:
                notifyLifecycle(true);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
                    mouseDown_ = true;
                    dispatch(static_cast<int>(TouchPhase::Began), event.button.x, event.button.y);
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_) dispatch(static_cast<int>(TouchPhase::Moved), event.motion.x, event.motion.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    dispatch(static_cast<int>(TouchPhase::Ended), event.button.x, event.button.y);
                }
                break;
            default:
                break;
        }
    }
}

void SdlView::present() { window_.swap(); }

}  // namespace bb
