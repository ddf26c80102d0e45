#pragma once

#include "engine/render/HiddenPixelCut.h"
#include "engine/render/RenderDevice.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace bb {

struct Rect;
class Texture2D;

// Pixels the rasteriser fills for one frame: each quad's area clipped to the frame, in
// framebuffer pixels, split by whether it was drawn with blending off (no read of the frame).
struct FilledPixels {
    double opaque = 0;
    double blended = 0;
    double total() const { return opaque + blended; }
};

// The CPU side of drawing. Nodes hand it quads while the scene is visited; it keeps them in one
// array for the whole frame and remembers where the texture or blend mode changes. At the end
// of the frame the device gets one upload of every vertex and one draw per run of consecutive
// quads that share a texture and a blend mode, so sprites from one sheet cost no state change.
//
// Without a device (core tests, the CPU-only benchmark) it batches and counts all the same.
// After the first frames nothing is allocated: the arrays only grow when a frame is larger
// than every one before.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void setDevice(RenderDevice* device) { device_ = device; }  // not owned; null = count only
    RenderDevice* getDevice() const { return device_; }
    void setFramebufferSize(int width, int height);            // pixels, from the view

    void beginFrame(const Rect& visibleRect);   // design units mapped onto the whole framebuffer
    void beginFrame(float left, float bottom, float width, float height);
    // Draws every run; counters then describe this frame. An Alpha run whose picture is opaque
    // (Texture2D::isOpaque) and whose every quad is at full opacity is drawn with blending off,
    // and a run whose every vertex colour is opaque white without the colour multiply: both
    // give the same pixels for less work per pixel. Then large quads of one colour (axis-aligned,
    // or slanted: a turned sprite, a sprite's outline) are cut by the
    // occluders handed in after them (HiddenPixelCut), so the pixels hidden under those are not
    // filled at all; the frame's quads and runs are then the pieces drawn.
    void endFrame();
    // Starts a frame on the device that draws nothing and is never presented: a device keeps
    // every texture its last frame drew from until it starts another (a software rasteriser
    // holds them in that frame's bins), and the last one bound until its next draw, so
    // textures destroyed since leave memory now, not once the next frame is drawn. What the
    // framebuffer shows after it is undefined until the next frame; the counters still
    // describe the last one.
    void releaseLastFrame();

    // A rectangle (design units) that the next quads cover with full opacity: nothing drawn
    // before them shows through it. Only what is drawn so far may be cut by it. A `further` one
    // is used only where it pays (HiddenPixelCut).
    void addOccluder(float left, float bottom, float right, float top, bool further = false) {
        if (cutsHiddenPixels_) hidden_.addOccluder(left, bottom, right, top, quadCount_, further);
    }
    // On by default; off draws every quad whole (to compare the two).
    void setCutsHiddenPixels(bool cuts) { cutsHiddenPixels_ = cuts; }
    // On by default: a sheet frame with an outline draws it as a fan of slanted quads instead
    // of its bands or its box (the packer lists one only where that pays); off draws those (to
    // compare the two).
    bool drawsOutlines() const { return drawsOutlines_; }
    void setDrawsOutlines(bool draws) { drawsOutlines_ = draws; }

    // Four slots for one quad in the order bottom-left, bottom-right, top-left, top-right; the
    // caller writes positions, texture coordinates and premultiplied colour straight into them.
    // Valid until the next call. A null texture draws with the white texture.
    QuadVertex* allocateQuad(Texture2D* texture, BlendMode blend = BlendMode::Alpha) {
        if (texture != runTexture_ || blend != runBlend_) startRun(texture, blend);
        if (quadCount_ == quadCapacity_) grow();
        return quads_[quadCount_++].corners;
    }
    // The same without any call: null when the quad would start a new run or needs a larger
    // array, and then allocateQuad() does that. Lets a caller keep its own fast path free of
    // calls (a sprite's draw runs for every sprite in every frame).
    QuadVertex* allocateQuadInRun(Texture2D* texture, BlendMode blend) {
        if (texture != runTexture_ || blend != runBlend_ || quadCount_ == quadCapacity_) return nullptr;
        return quads_[quadCount_++].corners;
    }
    void submitQuad(Texture2D* texture, const QuadVertex corners[4], BlendMode blend = BlendMode::Alpha);
    // A solid colour rectangle from four corners (same order), colour straight (not premultiplied).
    void submitSolidQuad(const float xy[8], uint8_t r, uint8_t g, uint8_t b, uint8_t a,
                         BlendMode blend = BlendMode::Alpha);

    Texture2D* whiteTexture();                 // 1x1 opaque white, for solid colours

    // Figures of the frame in progress, or of the last one after endFrame().
    int quadCount() const { return quadCount_; }
    int drawCallCount() const { return static_cast<int>(runs_.size()); }
    int framesDrawn() const { return framesDrawn_; }
    // How run `index` (0 .. drawCallCount() - 1) of the last frame was drawn; valid after endFrame().
    BlendMode runBlend(int index) const { return runs_[static_cast<size_t>(index)].drawnBlend; }
    Shading runShading(int index) const { return runs_[static_cast<size_t>(index)].shading; }
    // What run `index` drew from and which quads it drew (first, one past the last): lets a
    // benchmark or tool say which picture filled how much, without a hook in the frame.
    const Texture2D* runTexture(int index) const { return runs_[static_cast<size_t>(index)].texture; }
    int runFirstQuad(int index) const { return runs_[static_cast<size_t>(index)].first; }
    int runEndQuad(int index) const { return runEnd(static_cast<size_t>(index)); }
    // The last frame's filled pixels, counted when asked (a benchmark's figure, not per frame).
    // In design units squared when no framebuffer size was given.
    FilledPixels filledPixels() const;
    double screenPixels() const;  // the framebuffer's pixels (design units squared without one)
    const Quad* quads() const { return quads_.get(); }  // quadCount() of them, for tests and tools
    float visibleLeft() const { return left_; }
    float visibleBottom() const { return bottom_; }
    float visibleWidth() const { return width_; }
    float visibleHeight() const { return height_; }

private:
    struct Run {
        Texture2D* texture;
        BlendMode blend;       // as asked
        int first;
        BlendMode drawnBlend;  // as drawn: decided by endFrame()
        Shading shading;
    };
    void startRun(Texture2D* texture, BlendMode blend);
    void decideHowRunsDraw();
    void cutHiddenPixels();
    Quad* appendToSpare(int& count);   // the next quad of the spare array, grown when full
    int runEnd(size_t index) const;
    void grow();

    RenderDevice* device_ = nullptr;
    int framebufferWidth_ = 0;
    int framebufferHeight_ = 0;
    float left_ = 0, bottom_ = 0, width_ = 0, height_ = 0;

    std::unique_ptr<Quad[]> quads_;
    int quadCount_ = 0;
    int quadCapacity_ = 0;
    std::vector<Run> runs_;
    // The frame rebuilt with cut quads' pieces, then swapped in: kept between frames.
    std::unique_ptr<Quad[]> spareQuads_;
    int spareCapacity_ = 0;
    std::vector<Run> spareRuns_;
    HiddenPixelCut hidden_;
    bool cutsHiddenPixels_ = true;
    bool drawsOutlines_ = true;
    // The texture the current run was asked for (null stays null, so null after null does not
    // split a run). beginFrame sets a value no texture has, so the first quad starts a run.
    Texture2D* runTexture_ = nullptr;
    BlendMode runBlend_ = BlendMode::Alpha;
    Texture2D* white_ = nullptr;  // retained
    int framesDrawn_ = 0;
};

}  // namespace bb
