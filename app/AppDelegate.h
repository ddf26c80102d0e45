#pragma once

#include <functional>
#include <string>

#include "engine/core/Size.h"
#include "engine/video/SurfaceAttributes.h"

namespace bb {
class Director;
class View;
}

using bb::SurfaceAttributes;

// The application object: the one object through which the platform starts the game, sends
// it to the background and brings it back. It holds no state of its own.
class AppDelegate {
public:
    // Makes the window when the Director has no view yet (desktop builds); owned by the caller.
    using WindowFactory =
        std::function<bb::View*(const std::string& title, int width, int height, float zoom,
                                const SurfaceAttributes& attributes)>;

    explicit AppDelegate(WindowFactory createWindow);

    // Asked for before the drawing surface is made: full colour with alpha, depth and stencil.
    const SurfaceAttributes& initGLContextAttrs() const { return m_attributes; }
    // Before the window: the files' search paths and picture formats set, and the first
    // screen's pictures, as a frame of `frame` pixels shows them, decoding on the picture worker
    // while the window and its context are made. applicationDidFinishLaunching does it too when
    // nobody did before; a window of another size decodes what it shows when it shows it.
    static void prepareFirstScreen(const bb::Size& frame);
    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    // The window took a new size (or the phone turned): the design resolution is fitted to it
    // as at start-up, then the running screen re-fits itself to the new visible size (when
    // the visible size has changed: a frame of the same shape only scales the picture).
    void applicationScreenSizeChanged(int width, int height);

    // Folders every named file is looked up in, in this order, after the resource root.
    static const char* const kSearchPaths[7];
    static void appendSearchPaths();
    // Fixed width for a portrait or square frame, fixed height for a landscape one.
    static void fitDesignResolution(bb::View* view);

    static constexpr const char* kWindowTitle = "Boltbrawl";
    static constexpr int kWindowWidth = 512;
    static constexpr int kWindowHeight = 384;
    static constexpr float kDesignWidth = 1024.0f;
    static constexpr float kDesignHeight = 768.0f;
    static bb::Size windowFrame() { return bb::Size(static_cast<float>(kWindowWidth), static_cast<float>(kWindowHeight)); }

private:
    static void afterFirstFrame(bb::Director* director, std::function<void()> work);

    WindowFactory m_createWindow;
    SurfaceAttributes m_attributes{8, 8, 8, 8, 24, 8};
};
