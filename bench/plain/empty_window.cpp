// The empty window the game's cold start is measured against: SDL2 and an OpenGL ES context
// at the game's headless size, one cleared frame presented, "first-frame" on stdout (as the
// game prints with BOLTBRAWL_MARK_FIRST_FRAME), then the end.

#include "PlainGlWindow.h"

#include <GLES2/gl2.h>

#include <cstdio>

int main() {
    PlainGlWindow window;
    if (!window.open(1024, 768)) return 1;
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    window.present();
    std::fputs("first-frame\n", stdout);
    std::fflush(stdout);
    return 0;
}
