#include "engine/video/sdl/SdlGlWindow.h"

#include "engine/render/gl/GlRenderDevice.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <cstdio>

namespace bb {
namespace {

void logSdl(const char* what) {
    std::fprintf(stderr, "[bb] SdlGlWindow: %s: %s\n", what, SDL_GetError());
}

}  // namespace

SdlGlWindow::~SdlGlWindow() { close(); }

bool SdlGlWindow::open(const std::string& title, int width, int height, bool visible) {
    close();
    if (width <= 0 || height <= 0) {
        std::fprintf(stderr, "[bb] SdlGlWindow: window size %dx%d is not positive\n", width, height);
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logSdl("cannot start SDL video");
        return false;
    }
    sdlStarted_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    const Uint32 flags = SDL_WINDOW_OPENGL | (visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               width, height, flags);
    if (!window_) {
        logSdl("cannot create the window");
        close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        logSdl("cannot create an OpenGL ES 2 context");
        close();
        return false;
    }
    SDL_GL_SetSwapInterval(0);  // the Director paces frames itself; vsync would hide our own cost
    device_ = std::make_unique<GlRenderDevice>();
    if (!device_->init()) {
        close();
        return false;
    }
    RenderDevice::setActive(device_.get());
    return true;
}

void SdlGlWindow::close() {
    device_.reset();  // needs the context, so before it goes
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    sdlStarted_ = false;
}

void SdlGlWindow::swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void SdlGlWindow::finish() {
    if (context_) glFinish();
}

int SdlGlWindow::drawableWidth() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int SdlGlWindow::drawableHeight() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

const char* SdlGlWindow::videoDriver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

}  // namespace bb
