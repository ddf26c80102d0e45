#include "engine/video/sdl/SdlGlWindow.h"

#include "engine/render/gl/GlRenderDevice.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace bb {
namespace {

void logSdl(const char* what) {
    std::fprintf(stderr, "[bb] SdlGlWindow: %s: %s\n", what, SDL_GetError());
}

// What nearly every GLES 2 driver gives: colour of at most 8 bits, no alpha, a 16-bit depth.
SurfaceAttributes plainer(const SurfaceAttributes& wanted) {
    auto atMost8 = [](int bits) { return bits < 8 ? bits : 8; };
    SurfaceAttributes plain;
    plain.red = atMost8(wanted.red);
    plain.green = atMost8(wanted.green);
    plain.blue = atMost8(wanted.blue);
    plain.depth = wanted.depth > 0 ? 16 : 0;
    return plain;
}

std::string describe(const SurfaceAttributes& a) {
    if (a == SurfaceAttributes{}) return "the driver's default";
    char text[64];
    std::snprintf(text, sizeof text, "R%d G%d B%d A%d depth %d stencil %d", a.red, a.green, a.blue, a.alpha, a.depth,
                  a.stencil);
    return text;
}

GlLevel levelFromEnvironment(GlLevel asked) {
    const char* forced = std::getenv("BB_GLES");
    return forced && std::strcmp(forced, "2") == 0 ? GlLevel::Es2 : asked;
}

}  // namespace

SdlGlWindow::~SdlGlWindow() { close(); }

bool SdlGlWindow::open(const std::string& title, int width, int height, bool visible,
                       const SurfaceAttributes& wanted, GlLevel level) {
    close();
    level = levelFromEnvironment(level);
    if (width <= 0 || height <= 0) {
        std::fprintf(stderr, "[bb] SdlGlWindow: window size %dx%d is not positive\n", width, height);
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logSdl("cannot start SDL video");
        return false;
    }
    sdlStarted_ = true;
    // Drivers say no either at the window (no matching visual) or at the context (no matching
    // config); both are retried with the next, plainer surface.
    const SurfaceAttributes ladder[] = {wanted, plainer(wanted), SurfaceAttributes{}};
    bool opened = false;
    for (size_t i = 0; i < sizeof ladder / sizeof ladder[0] && !opened; ++i) {
        if (i > 0 && ladder[i] == ladder[i - 1]) continue;
        if (i > 0) {
            std::fprintf(stderr, "[bb] SdlGlWindow: no surface with %s; trying %s\n", describe(ladder[i - 1]).c_str(),
                         describe(ladder[i]).c_str());
        }
        // An ES 3 context first (drivers that give exactly what is asked), then ES 2.
        if (level == GlLevel::Best) opened = tryOpen(title, width, height, visible, ladder[i], 3);
        if (!opened) opened = tryOpen(title, width, height, visible, ladder[i], 2);
    }
    if (!opened) {
        close();
        return false;
    }
    readObtained();
    SDL_GL_SetSwapInterval(0);  // the Director paces frames itself; vsync would hide our own cost
    device_ = std::make_unique<GlRenderDevice>(level);
    if (!device_->init()) {
        close();
        return false;
    }
    return true;
}

bool SdlGlWindow::tryOpen(const std::string& title, int width, int height, bool visible,
                          const SurfaceAttributes& ask, int majorVersion) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, majorVersion);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, ask.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, ask.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, ask.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, ask.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, ask.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, ask.stencil);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | (visible ? SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE : SDL_WINDOW_HIDDEN);
#if defined(__EMSCRIPTEN__)
    // The page's canvas: its size in CSS pixels is the window's (the page's style sizes it),
    // its drawing buffer has the device's pixel ratio.
    flags |= SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        logSdl("cannot create the window");
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        // Quiet for ES 3: the ES 2 context asked for next is the usual way on such a driver.
        if (majorVersion < 3) logSdl("cannot create an OpenGL ES 2 context");
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    return true;
}

void SdlGlWindow::readObtained() {
    const std::pair<SDL_GLattr, int*> reads[] = {
        {SDL_GL_RED_SIZE, &obtained_.red},     {SDL_GL_GREEN_SIZE, &obtained_.green},
        {SDL_GL_BLUE_SIZE, &obtained_.blue},   {SDL_GL_ALPHA_SIZE, &obtained_.alpha},
        {SDL_GL_DEPTH_SIZE, &obtained_.depth}, {SDL_GL_STENCIL_SIZE, &obtained_.stencil},
    };
    for (const auto& read : reads)
        if (SDL_GL_GetAttribute(read.first, read.second) != 0) *read.second = 0;
}

void SdlGlWindow::close() {
    device_.reset();  // needs the context, so before it goes
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    sdlStarted_ = false;
    obtained_ = SurfaceAttributes{};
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
