/*
 * Owns SDL's video start-up, one window and its context: open() must succeed before present(), and
 * the destructor undoes whatever part was reached.
 */
#include "PlainGlWindow.h"

#include <GLES2/gl2.h>

#include <cstdio>

PlainGlWindow::~PlainGlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

bool PlainGlWindow::open(int width, int height) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "plain window: %s\n", SDL_GetError());
        return false;
    }
    // A failed try leaves window_ null, so the ES 2 try starts afresh.
    if (tryContext(width, height, 3) || tryContext(width, height, 2)) {
        SDL_GL_SetSwapInterval(0);
        return true;
    }
    std::fprintf(stderr, "plain window: no OpenGL ES context: %s\n", SDL_GetError());
    return false;
}

bool PlainGlWindow::tryContext(int width, int height, int majorVersion) {
    // SDL reads these attributes when the window and context are created, so they are set first,
    // anew for each version.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, majorVersion);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window_ = SDL_CreateWindow("plain", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) return false;
    context_ = SDL_GL_CreateContext(window_);
    if (context_) return true;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
}

void PlainGlWindow::present() {
    SDL_GL_SwapWindow(window_);
    // Waits until the frame is drawn, so a time taken afterwards includes the rendering.
    glFinish();
}
