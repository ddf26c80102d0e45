#pragma once

#include <memory>
#include <string>

#include "engine/render/gl/GlRenderDevice.h"
#include "engine/video/SurfaceAttributes.h"

struct SDL_Window;

namespace bb {

// An SDL window with an OpenGL ES context (3 where the driver has it, else 2) and the drawing
// device on it. SdlView shows it on the desktop, or makes it hidden under SDL's offscreen
// driver (EGL + Mesa, no display) and never presents it, so the last frame stays readable.
// Whoever picks the backends installs device() as Backend<RenderDevice> (app/VideoBackends).
class SdlGlWindow {
public:
    SdlGlWindow() = default;
    ~SdlGlWindow();
    SdlGlWindow(const SdlGlWindow&) = delete;
    SdlGlWindow& operator=(const SdlGlWindow&) = delete;

    // False + log line when SDL, the window, the context or the device cannot be made.
    // `wanted` is asked for first; a driver that cannot give it gets a plainer surface (a
    // log line says so): colour at most 8 bits without alpha, depth 16, no stencil; then
    // whatever the driver offers. `level` Best asks for an ES 3 context first and lets the device
    // use it; BB_GLES=2 in the environment turns Best into Es2 (the ES 2 path on any driver).
    bool open(const std::string& title, int width, int height, bool visible, const SurfaceAttributes& wanted = {},
              GlLevel level = GlLevel::Best);
    void close();

    void swap();                        // shows the frame (desktop)
    void finish();                      // waits until the GPU has drawn everything sent so far
    int drawableWidth() const;          // pixels
    int drawableHeight() const;
    SDL_Window* window() const { return window_; }
    GlRenderDevice* device() const { return device_.get(); }
    const char* videoDriver() const;    // "offscreen", "x11", ...
    const SurfaceAttributes& obtained() const { return obtained_; }   // what the context has

private:
    bool tryOpen(const std::string& title, int width, int height, bool visible, const SurfaceAttributes& ask,
                 int majorVersion);
    void readObtained();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;           // SDL_GLContext
    std::unique_ptr<GlRenderDevice> device_;
    bool sdlStarted_ = false;
    SurfaceAttributes obtained_;
};

}  // namespace bb
