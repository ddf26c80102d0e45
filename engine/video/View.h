#pragma once

#include <functional>

#include "engine/core/Rect.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

namespace bb {

// How the design resolution is fitted to the frame. Both keep the aspect ratio and fill the
// whole frame: the fixed side keeps its design length and the other side follows the frame.
enum class ResolutionPolicy {
    FixedWidth,    // design width fills the frame width; visible height follows
    FixedHeight,   // design height fills the frame height; visible width follows
};

// A drawing surface: its frame size in pixels, the design-resolution maths, events, present.
//
// With a fixed policy the scale is frameSide / designSide (single precision) on both axes and
// the other side of the visible size is frameOtherSide / scale rounded up to a whole point.
// The design size then becomes the visible size, so the visible origin is (0, 0).
class View {
public:
    virtual ~View();

    const Size& getFrameSize() const { return frameSize_; }          // pixels
    virtual void setFrameSize(float width, float height);            // refits the design resolution

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    Size getVisibleSize() const { return visibleSize_; }
    Vec2 getVisibleOrigin() const { return visibleOrigin_; }
    Rect getVisibleRect() const { return Rect(visibleOrigin_, visibleSize_); }
    float getScaleX() const { return scaleX_; }                      // pixels per design unit
    float getScaleY() const { return scaleY_; }

    // A frame pixel (origin top-left, y down) to world units (origin bottom-left, y up).
    Vec2 pixelToWorld(const Vec2& pixel) const;
    Vec2 worldToPixel(const Vec2& world) const;

    // The start-up rule: fixed width for a portrait or square frame (w / h <= 1 in single
    // precision), fixed height for a landscape one.
    static ResolutionPolicy policyForFrame(const Size& frame);
    // The design size (and visible size) a frame of `frame` pixels gets for `requested` under
    // `policy`: what a view of that frame will show, known before the view is made.
    static Size designSizeFor(const Size& frame, const Size& requested, ResolutionPolicy policy);

    virtual void pollEvents() {}            // feeds touches to the Director's dispatcher
    virtual void present() {}               // shows the frame just drawn
    virtual bool shouldClose() const { return closeRequested_; }
    virtual void requestClose() { closeRequested_ = true; }

    // The app went to the background (false) or came back (true); backends that know it call
    // notifyLifecycle, the application object listens.
    using LifecycleHandler = std::function<void(bool foreground)>;
    void setLifecycleHandler(LifecycleHandler handler) { lifecycle_ = std::move(handler); }
    void notifyLifecycle(bool foreground) {
        if (lifecycle_) lifecycle_(foreground);
    }

    // The window was resized from outside (the player or the window manager); the frame size
    // is already the new one. The application object refits the design resolution.
    using ResizeHandler = std::function<void(const Size& frame)>;
    void setResizeHandler(ResizeHandler handler) { resized_ = std::move(handler); }
    void notifyResized() {
        if (resized_) resized_(frameSize_);
    }

protected:
    View(float frameWidth, float frameHeight);
    void updateDesignResolution();

    Size frameSize_;
    Size requestedDesign_{1024.0f, 768.0f};
    Size designSize_{1024.0f, 768.0f};
    ResolutionPolicy policy_ = ResolutionPolicy::FixedHeight;
    Size visibleSize_{1024.0f, 768.0f};
    Vec2 visibleOrigin_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    bool closeRequested_ = false;
    LifecycleHandler lifecycle_;
    ResizeHandler resized_;
};

// A view with a frame size and nothing else: core tests and tools without a window.
class NullView : public View {
public:
    NullView(float frameWidth = 1024.0f, float frameHeight = 768.0f) : View(frameWidth, frameHeight) {}
};

}  // namespace bb
