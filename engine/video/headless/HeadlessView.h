#pragma once

#include "engine/render/Renderer.h"
#include "engine/video/View.h"
#include "engine/video/sdl/SdlGlWindow.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bb {

// The view for tests, CI and the runner: the same GL drawing into a hidden window of SDL's
// offscreen driver (EGL + Mesa; set SDL_VIDEODRIVER=offscreen, or it falls back to whatever
// driver SDL finds). present() waits for the frame and keeps it, so it can be saved as PNG.
// It produces no events: tests inject touches through the EventDispatcher.
//
// Implements: View with the same drawing as the desktop, frame read-back, PNG screenshots.
// Does not implement: input or lifecycle events of its own, showing anything on a display.
//
//   auto view = HeadlessView::create(1024, 768);
//   director->setView(view.get());
//   director->setRenderer(view->getRenderer());
//   ... step frames ...
//   view->saveScreenshot("out.png");
class HeadlessView : public View {
public:
    // Null + log line on failure. `level` picks the device's OpenGL ES path (tests of each).
    static std::unique_ptr<HeadlessView> create(int width, int height, const SurfaceAttributes& surface = {},
                                                GlLevel level = GlLevel::Best);
    bool usesEs3() const { return window_.device() && window_.device()->usesEs3(); }
    int contextMajorVersion() const { return window_.device() ? window_.device()->contextMajorVersion() : 0; }
    const SurfaceAttributes& getSurfaceAttributes() const { return window_.obtained(); }
    ~HeadlessView() override;

    void setFrameSize(float width, float height) override;  // a new target of that size (same context)
    void pollEvents() override;
    void present() override;
    Renderer* getRenderer() { return &renderer_; }

    // The last drawn frame, RGBA8, rows top to bottom.
    bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba);
    bool saveScreenshot(const std::string& path);  // PNG; false + log line on failure

private:
    HeadlessView(int width, int height);
    bool drawOnSurfaceOfSize(int width, int height);
    void releaseOwnSurface();

    SdlGlWindow window_;
    Renderer renderer_;
    // After a resize: our EGL pbuffer of the new size (SDL's own stays as it was made), and
    // SDL's surface, made current again before SDL tears the context down. Opaque here so
    // that no EGL header reaches the view's users.
    void* ownSurface_ = nullptr;
    void* sdlSurface_ = nullptr;
};

}  // namespace bb
