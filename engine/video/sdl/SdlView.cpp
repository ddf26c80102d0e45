#include "engine/video/sdl/SdlView.h"

#include "engine/core/Log.h"
#include "engine/input/Event.h"
#include "engine/render/gl/GlRenderDevice.h"
#include "engine/resources/PngWriter.h"
#include "engine/runtime/Director.h"
#include "engine/scene/EventDispatcher.h"

#include <EGL/egl.h>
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
    std::unique_ptr<SdlView> view(new SdlView(width, height, false));
    if (!view->open(title, width, height, surface, GlLevel::Best)) return nullptr;
    if (showsNothingUnasked(view->window_.videoDriver())) {
        std::fprintf(stderr, "[bb] SdlView: no display answered; SDL fell back on its \"%s\" driver, which shows nothing\n",
                     view->window_.videoDriver());
        return nullptr;
    }
    return view;
}

std::unique_ptr<SdlView> SdlView::createOffscreen(int width, int height, const SurfaceAttributes& surface,
                                                  GlLevel level) {
    std::unique_ptr<SdlView> view(new SdlView(width, height, true));
    if (!view->open("Boltbrawl (offscreen)", width, height, surface, level)) return nullptr;
    return view;
}

SdlView::SdlView(int width, int height, bool offscreen)
    : View(static_cast<float>(width), static_cast<float>(height)),
      offscreen_(offscreen),
      touches_([this](TouchPhase phase, int touchId, const Vec2& pixel) { dispatch(phase, touchId, pixel); }) {}

SdlView::~SdlView() {
    renderer_.setDevice(nullptr);
    releaseOwnSurface();
}

bool SdlView::open(const std::string& title, int width, int height, const SurfaceAttributes& surface, GlLevel level) {
    if (!window_.open(title, width, height, !offscreen_, surface, level)) return false;
    renderer_.setDevice(window_.device());
    renderer_.setFramebufferSize(window_.drawableWidth(), window_.drawableHeight());
    return true;
}

void SdlView::setFrameSize(float width, float height) {
    View::setFrameSize(width, height);
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    if (!window_.window()) return;
    SDL_SetWindowSize(window_.window(), w, h);
    if (offscreen_ && drawOnSurfaceOfSize(w, h)) {
        renderer_.setFramebufferSize(w, h);
    } else {
        renderer_.setFramebufferSize(window_.drawableWidth(), window_.drawableHeight());
    }
}

void SdlView::requestClose() {
    View::requestClose();
    // Gone from the screen now, not when the process has finished tidying up.
    if (window_.window()) SDL_HideWindow(window_.window());
}

// SDL's offscreen driver keeps the EGL surface it made with the window: a new window size
// changes the size SDL reports, not the pixels there are to draw on, so a bigger frame was
// cut to the old corner. A pbuffer of the new size, made current with the same context,
// gives them, and every texture and buffer of the context stays. False (one log line) where
// the context is not EGL's or the pbuffer cannot be made; the old surface is kept then.
bool SdlView::drawOnSurfaceOfSize(int width, int height) {
#if defined(__EMSCRIPTEN__)
    (void)width;   // no offscreen view in a browser page, and its EGL makes no pbuffers
    (void)height;
    return false;
#else
    EGLDisplay display = eglGetCurrentDisplay();
    EGLContext context = eglGetCurrentContext();
    if (display == EGL_NO_DISPLAY || context == EGL_NO_CONTEXT) return false;
    EGLint configId = 0, count = 0;
    EGLConfig config = nullptr;
    eglQueryContext(display, context, EGL_CONFIG_ID, &configId);
    const EGLint byId[] = {EGL_CONFIG_ID, configId, EGL_NONE};
    const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = EGL_NO_SURFACE;
    if (eglChooseConfig(display, byId, &config, 1, &count) && count == 1)
        surface = eglCreatePbufferSurface(display, config, size);
    EGLSurface current = eglGetCurrentSurface(EGL_DRAW);
    if (surface == EGL_NO_SURFACE || !eglMakeCurrent(display, surface, surface, context)) {
        log("SdlView: no %d x %d surface to draw on (EGL error 0x%x)", width, height, eglGetError());
        if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
        return false;
    }
    if (!sdlSurface_) sdlSurface_ = current;               // SDL's, for the end
    else if (ownSurface_) eglDestroySurface(display, ownSurface_);   // the last resize's
    ownSurface_ = surface;
    return true;
#endif
}

void SdlView::releaseOwnSurface() {
    if (!ownSurface_) return;
    EGLDisplay display = eglGetCurrentDisplay();
    EGLContext context = eglGetCurrentContext();
    if (display != EGL_NO_DISPLAY) {
        eglMakeCurrent(display, sdlSurface_, sdlSurface_, context);
        eglDestroySurface(display, ownSurface_);
    }
    ownSurface_ = sdlSurface_ = nullptr;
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

void SdlView::dispatch(TouchPhase phase, int touchId, const Vec2& pixel) {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (!dispatcher) return;
    // Window coordinates (top-left, y down) equal frame pixels: the frame is the window's size.
    dispatcher->dispatchTouch(phase, touchId, pixelToWorld(pixel));
}

void SdlView::pollEvents() {
    if (offscreen_) {
        SDL_PumpEvents();  // keeps SDL's queue from growing; nothing here is input
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        return;
    }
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
            default:
                touches_.handle(event, getFrameSize().width, getFrameSize().height);
                break;
        }
    }
}

void SdlView::present() {
    if (offscreen_) {
        window_.finish();   // nobody sees it: keep the frame for read-back
    } else {
        window_.swap();
    }
}

bool SdlView::readPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    GlRenderDevice* device = window_.device();
    return device && device->readPixels(width, height, rgba);
}

// Read back a band of rows at a time: a whole frame's copy would be the largest allocation of
// a scripted run, and its pages stay with the process after it is freed.
bool SdlView::saveScreenshot(const std::string& path) {
    GlRenderDevice* device = window_.device();
    if (!device || device->framebufferWidth() <= 0 || device->framebufferHeight() <= 0) {
        log("SdlView: no frame to save as %s", path.c_str());
        return false;
    }
    return savePngInBands(path, device->framebufferWidth(), device->framebufferHeight(),
                          [device](int firstRow, int rows, uint8_t* rgba) { return device->readRows(firstRow, rows, rgba); });
}


}  // namespace bb
