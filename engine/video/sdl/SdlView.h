#pragma once

#include "engine/render/Renderer.h"
#include "engine/video/View.h"
#include "engine/video/sdl/SdlGlWindow.h"
#include "engine/video/sdl/SdlTouchInput.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bb {

// The SDL view: an SDL window with an OpenGL ES context, our GL device and a Renderer on it,
// shown on the desktop or, offscreen, hidden under SDL's offscreen driver (EGL + Mesa; set
// SDL_VIDEODRIVER=offscreen) for tests, CI and the runner. Both draw the same way.
//
// In a window the mouse is one finger (touch id 0) and each finger of a touch screen (or of a
// browser page) a touch of its own (SdlTouchInput), at the world point under it, dispatched
// through the Director's EventDispatcher. Closing the window hides it at once and makes
// shouldClose() true. A window resized from outside changes the frame size and tells the
// resize handler, which refits the design resolution. Offscreen it produces no events (tests
// inject touches through the EventDispatcher), and present() waits for the frame and keeps it,
// so it can be read back or saved as PNG.
//
// Implements: View for the desktop, the browser page and offscreen: window, GL ES context,
// mouse as a finger, several fingers at once, close, minimise and restore (and SDL's background/foreground events) as lifecycle changes,
// frame read-back, PNG screenshots.
// Does not implement: high-DPI scaling on the desktop, keyboard input; installs no backend (the
// caller installs device() as Backend<RenderDevice>: app/VideoBackends).
//
//   auto view = SdlView::create("Boltbrawl", 512, 384);   // or SdlView::createOffscreen(1024, 768)
//   VideoBackends::drawThrough(*view);   // app/: its backends, and the Director draws into it
class SdlView : public View {
public:
    // Null + log line on failure.
    static std::unique_ptr<SdlView> create(const std::string& title, int width, int height,
                                           const SurfaceAttributes& surface = {});
    // `level` picks the device's OpenGL ES path (tests of each).
    static std::unique_ptr<SdlView> createOffscreen(int width, int height, const SurfaceAttributes& surface = {},
                                                    GlLevel level = GlLevel::Best);
    ~SdlView() override;

    void setFrameSize(float width, float height) override;  // resizes the window (offscreen: the surface)
    void pollEvents() override;
    void present() override;
    void requestClose() override;
    Renderer* getRenderer() { return &renderer_; }
    SdlGlWindow& getWindow() { return window_; }
    GlRenderDevice* device() const { return window_.device(); }
    bool isOffscreen() const { return offscreen_; }
    bool usesEs3() const { return device() && device()->usesEs3(); }
    int contextMajorVersion() const { return device() ? device()->contextMajorVersion() : 0; }
    const SurfaceAttributes& getSurfaceAttributes() const { return window_.obtained(); }

    // The last drawn frame, RGBA8, rows top to bottom.
    bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba);
    bool saveScreenshot(const std::string& path);  // PNG; false + log line on failure

private:
    SdlView(int width, int height, bool offscreen);
    bool open(const std::string& title, int width, int height, const SurfaceAttributes& surface, GlLevel level);
    void dispatch(TouchPhase phase, int touchId, const Vec2& pixel);
    void onWindowResized();   // the frame and the drawing buffer follow the window
    bool drawOnSurfaceOfSize(int width, int height);
    void releaseOwnSurface();

    SdlGlWindow window_;
    Renderer renderer_;
    bool offscreen_ = false;
    SdlTouchInput touches_;
    // Offscreen, after a resize: our EGL pbuffer of the new size (SDL's own stays as it was
    // made), and SDL's surface, made current again before SDL tears the context down. Opaque
    // here so that no EGL header reaches the view's users.
    void* ownSurface_ = nullptr;
    void* sdlSurface_ = nullptr;
};

}  // namespace bb
