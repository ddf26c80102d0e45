#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace bb {

class GlRenderDevice;

// An SDL window with an OpenGL ES 2 context and the drawing device on it. The desktop view
// shows it; the headless view makes it under SDL's offscreen driver (EGL + Mesa, no display)
// and never presents it, so the last frame stays readable.
class SdlGlWindow {
public:
    SdlGlWindow() = default;
    ~SdlGlWindow();
    SdlGlWindow(const SdlGlWindow&) = delete;
    SdlGlWindow& operator=(const SdlGlWindow&) = delete;

    // False + log line when SDL, the window, the context or the device cannot be made.
    bool open(const std::string& title, int width, int height, bool visible);
    void close();

    void swap();                        // shows the frame (desktop)
    void finish();                      // waits until the GPU has drawn everything sent so far
    int drawableWidth() const;          // pixels
    int drawableHeight() const;
    SDL_Window* window() const { return window_; }
    GlRenderDevice* device() const { return device_.get(); }
    const char* videoDriver() const;    // "offscreen", "x11", ...

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;           // SDL_GLContext
    std::unique_ptr<GlRenderDevice> device_;
    bool sdlStarted_ = false;
};

}  // namespace bb
