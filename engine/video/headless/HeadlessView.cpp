#include "engine/video/headless/HeadlessView.h"

#include "engine/core/Log.h"
#include "engine/render/gl/GlRenderDevice.h"
#include "engine/video/sdl/SdlImageDecoder.h"
#include "engine/video/sdl/SdlMediaBackends.h"

#include <EGL/egl.h>
#include <SDL.h>

namespace bb {

std::unique_ptr<HeadlessView> HeadlessView::create(int width, int height, const SurfaceAttributes& surface,
                                                   GlLevel level) {
    std::unique_ptr<HeadlessView> view(new HeadlessView(width, height));
    if (!view->window_.open("Boltbrawl (headless)", width, height, false, surface, level)) return nullptr;
    view->renderer_.setDevice(view->window_.device());
    view->renderer_.setFramebufferSize(view->window_.drawableWidth(), view->window_.drawableHeight());
    installSdlMediaBackends();
    return view;
}

HeadlessView::HeadlessView(int width, int height) : View(static_cast<float>(width), static_cast<float>(height)) {}

HeadlessView::~HeadlessView() {
    renderer_.setDevice(nullptr);
    releaseOwnSurface();
}

void HeadlessView::setFrameSize(float width, float height) {
    View::setFrameSize(width, height);
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    if (!window_.window()) return;
    SDL_SetWindowSize(window_.window(), w, h);
    if (drawOnSurfaceOfSize(w, h)) {
        renderer_.setFramebufferSize(w, h);
    } else {
        renderer_.setFramebufferSize(window_.drawableWidth(), window_.drawableHeight());
    }
}

// SDL's offscreen driver keeps the EGL surface it made with the window: a new window size
// changes the size SDL reports, not the pixels there are to draw on, so a bigger frame was
// cut to the old corner. A pbuffer of the new size, made current with the same context,
// gives them, and every texture and buffer of the context stays. False (one log line) where
// the context is not EGL's or the pbuffer cannot be made; the old surface is kept then.
bool HeadlessView::drawOnSurfaceOfSize(int width, int height) {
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
        log("HeadlessView: no %d x %d surface to draw on (EGL error 0x%x)", width, height, eglGetError());
        if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
        return false;
    }
    if (!sdlSurface_) sdlSurface_ = current;               // SDL's, for the end
    else if (ownSurface_) eglDestroySurface(display, ownSurface_);   // the last resize's
    ownSurface_ = surface;
    return true;
}

void HeadlessView::releaseOwnSurface() {
    if (!ownSurface_) return;
    EGLDisplay display = eglGetCurrentDisplay();
    EGLContext context = eglGetCurrentContext();
    if (display != EGL_NO_DISPLAY) {
        eglMakeCurrent(display, sdlSurface_, sdlSurface_, context);
        eglDestroySurface(display, ownSurface_);
    }
    ownSurface_ = sdlSurface_ = nullptr;
}

void HeadlessView::pollEvents() {
    SDL_PumpEvents();  // keeps SDL's queue from growing; nothing here is input
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void HeadlessView::present() { window_.finish(); }

bool HeadlessView::readPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    GlRenderDevice* device = window_.device();
    return device && device->readPixels(width, height, rgba);
}

bool HeadlessView::saveScreenshot(const std::string& path) {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    if (!readPixels(width, height, rgba)) {
        log("HeadlessView: no frame to save as %s", path.c_str());
        return false;
    }
    return savePng(path, width, height, rgba.data());
}

}  // namespace bb
