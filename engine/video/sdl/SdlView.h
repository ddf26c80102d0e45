#pragma once

#include "engine/render/Renderer.h"
#include "engine/video/View.h"
#include "engine/video/sdl/SdlGlWindow.h"

#include <memory>
#include <string>

namespace bb {

// The desktop view: a titled SDL window with an OpenGL ES 2 context, our GL device and a
// Renderer on it. The mouse is the finger: left button down, motion while held and up become
// touch began / moved / ended (touch id 0) at the world point under the cursor, dispatched
// through the Director's EventDispatcher. Closing the window hides it at once and makes
// shouldClose() true. A window resized from outside changes the frame size and tells the
// resize handler, which refits the design resolution.
//
// Implements: View for the desktop: window, GL ES 2 context, mouse as finger, close, minimise
// and restore (and SDL's background/foreground events) as lifecycle changes.
// Does not implement: high-DPI scaling, multi-touch, keyboard input.
//
//   auto view = SdlView::create("Boltbrawl", 512, 384);
//   director->setView(view.get());
//   director->setRenderer(view->getRenderer());
class SdlView : public View {
public:
    static std::unique_ptr<SdlView> create(const std::string& title, int width, int height,
                                           const SurfaceAttributes& surface = {});  // null + log line
    ~SdlView() override;

    void setFrameSize(float width, float height) override;  // resizes the window
    void pollEvents() override;
    void present() override;
    void requestClose() override;
    Renderer* getRenderer() { return &renderer_; }
    SdlGlWindow& getWindow() { return window_; }

private:
    SdlView(int width, int height);
    void dispatch(int phase, int x, int y);
    void onWindowResized();   // the frame and the drawing buffer follow the window

    SdlGlWindow window_;
    Renderer renderer_;
    bool mouseDown_ = false;
};

}  // namespace bb
