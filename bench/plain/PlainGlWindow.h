#pragma once

#include <SDL.h>

// A hidden SDL2 window with an OpenGL ES 3 context (ES 2 where there is none), as the game's
// headless view opens one: what a plain program pays before it draws anything.
class PlainGlWindow {
public:
    PlainGlWindow() = default;
    ~PlainGlWindow();
    PlainGlWindow(const PlainGlWindow&) = delete;
    PlainGlWindow& operator=(const PlainGlWindow&) = delete;

    bool open(int width, int height);   // false + a line on stderr when SDL or the driver says no
    void present();                     // swaps, and finishes: a pbuffer's swap presents nothing

private:
    bool tryContext(int width, int height, int majorVersion);

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};
