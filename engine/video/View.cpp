/*
 * Fits a requested design size to the frame and converts between pixels and world points. Each
 * change of frame, design or policy recomputes everything from the requested size, not from the
 * last fitted one, so repeated resizes do not build up rounding.
 */
#include "engine/video/View.h"

#include <cmath>

#include "engine/core/Log.h"

namespace bb {

View::View(float frameWidth, float frameHeight) : frameSize_(frameWidth, frameHeight) {
    setDesignResolutionSize(1024.0f, 768.0f, policyForFrame(frameSize_));
}

View::~View() = default;

void View::setFrameSize(float width, float height) {
    // The policy is kept: a frame turned from landscape to portrait stays FixedHeight until the
    // design is set again.
    frameSize_ = Size(width, height);
    updateDesignResolution();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0.0f || height <= 0.0f) {
        log("View::setDesignResolutionSize: %g x %g is not a size", width, height);
        return;
    }
    requestedDesign_ = Size(width, height);
    policy_ = policy;
    updateDesignResolution();
}

void View::updateDesignResolution() {
    // An empty frame would lead to a division by zero, so the design is shown unfitted at scale 1.
    if (frameSize_.width <= 0.0f || frameSize_.height <= 0.0f) {
        designSize_ = visibleSize_ = requestedDesign_;
        scaleX_ = scaleY_ = 1.0f;
        visibleOrigin_ = Vec2::ZERO;
        return;
    }
    designSize_ = designSizeFor(frameSize_, requestedDesign_, policy_);
    // With 1024 x 768 under FixedHeight, a 1920 x 1080 frame gets scale 1080 / 768 = 1.40625 and
    // width 1365.33, rounded up to 1366.
    scaleX_ = scaleY_ = policy_ == ResolutionPolicy::FixedHeight ? frameSize_.height / requestedDesign_.height
                                                                 : frameSize_.width / requestedDesign_.width;
    visibleSize_ = designSize_;
    visibleOrigin_ = Vec2((designSize_.width - visibleSize_.width) * 0.5f,
                          (designSize_.height - visibleSize_.height) * 0.5f);
}

// Does no checks itself: the sides it divides by must be above zero.
Size View::designSizeFor(const Size& frame, const Size& requested, ResolutionPolicy policy) {
    Size design = requested;
    if (policy == ResolutionPolicy::FixedHeight) {
        design.width = std::ceil(frame.width / (frame.height / requested.height));
    } else {
        design.height = std::ceil(frame.height / (frame.width / requested.width));
    }
    return design;
}

Vec2 View::pixelToWorld(const Vec2& pixel) const {
    // Flips y: in that 1920 x 1080 frame, pixel (0, 0) becomes world (0, 768).
    return Vec2(pixel.x / scaleX_ + visibleOrigin_.x, (frameSize_.height - pixel.y) / scaleY_ + visibleOrigin_.y);
}

Vec2 View::worldToPixel(const Vec2& world) const {
    return Vec2((world.x - visibleOrigin_.x) * scaleX_, frameSize_.height - (world.y - visibleOrigin_.y) * scaleY_);
}

ResolutionPolicy View::policyForFrame(const Size& frame) {
    // Guards the division below.
    if (frame.height <= 0.0f) return ResolutionPolicy::FixedHeight;
    float ratio = frame.width / frame.height;
    return ratio <= 1.0f ? ResolutionPolicy::FixedWidth : ResolutionPolicy::FixedHeight;
}

}  // namespace bb
