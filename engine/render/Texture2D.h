#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/render/OpaqueInsideFinder.h"
#include "engine/render/RenderDevice.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace bb {

// A picture the GPU can draw: RGBA8, rows top to bottom, colour premultiplied by alpha.
//
// We keep premultiplied colour everywhere because linear filtering then blends edges without
// dark fringes, and opacity becomes one multiply of the vertex colour. Pictures decoded from
// files (straight alpha) are converted once on load.
//
// The pixels stay in memory only until the device has them: a texture made before a view exists
// (core tests) is sent to whichever device is active when it is first drawn, and then its copy
// in memory is freed, since the GPU's own copy is the one drawn from (on a phone both copies
// would share the same memory). Should a later device need it (tests replace one view by
// another), a texture with a reloader (the picture cache gives each picture one that decodes
// its file again) gets its pixels back; one without draws nothing there and logs once.
class Texture2D : public Ref {
public:
    enum class Alpha { Straight, Premultiplied };  // what the given pixels are
    // How the device keeps the picture. `Rgb565WhenOpaque` (photos: JPEG backgrounds) takes
    // half the memory of RGBA8 when the picture has no transparency and the device offers it
    // (RenderDevice::createRgb565Texture); line art keeps RGBA8, where 5-6-5 would band.
    enum class Storage { Rgba8, Rgb565WhenOpaque };
    // Fills `rgba` with the picture again (straight alpha, the size it had); false when it cannot.
    using Reloader = std::function<bool(std::vector<uint8_t>& rgba, int& width, int& height)>;

    static Texture2D* createWithRGBA(const uint8_t* rgba, int width, int height, Alpha alpha);
    // Takes the pixels over without a copy (decoded pictures, which can be large).
    static Texture2D* createWithRGBA(std::vector<uint8_t>&& rgba, int width, int height, Alpha alpha);
    // What a texture does to straight pixels it is given, for a thread that prepares a picture
    // ahead (the picture worker): premultiplied in place; true when every pixel is opaque.
    static bool premultiplyStraight(std::vector<uint8_t>& rgba);
    // Pixels prepared so, taken over as they are: the main thread neither reads nor changes them.
    static Texture2D* createWithPrepared(std::vector<uint8_t>&& premultiplied, int width, int height, bool opaque);
    // A texture made straight on `device` and filled band by band (uploadBand), so a decoded
    // picture never has a whole copy in memory; null + log line when the device cannot make it.
    // With Rgb565WhenOpaque the bands must be opaque (alpha is dropped): a JPEG's are.
    static Texture2D* createOnDevice(RenderDevice* device, int width, int height, Storage storage = Storage::Rgba8);
    bool uploadBand(int firstRow, int rows, const uint8_t* rgba, Alpha alpha);  // whole rows
    void setStorage(Storage storage) { storage_ = storage; }   // for the next upload of the pixels
    bool isRgb565() const { return rgb565_; }   // the device keeps it in 16 bits a pixel
    bool initWithRGBA(const uint8_t* rgba, int width, int height, Alpha alpha);
    bool updateWithRGBA(const uint8_t* rgba, int width, int height, Alpha alpha);  // may change size
    bool updateWithRGBA(std::vector<uint8_t>&& rgba, int width, int height, Alpha alpha);
    void setReloader(Reloader reloader) { reloader_ = std::move(reloader); }

    // No pixel of the picture is transparent (every alpha 255), found when the pixels are given:
    // the renderer then draws it at full opacity with blending off.
    bool isOpaque() const { return opaque_; }
    // Up to three rectangles (pixels, top-left origin) whose every texel is opaque, a texel in
    // from any that is not (OpaqueInsideFinder), found as the pixels are given; a sprite drawing
    // the whole texture at full opacity hides what is under them. Only pictures with clear or
    // soft texels, of at most kMostTexelsSearched texels, are searched (buttons, icons): sheets
    // list their frames' own, and backgrounds and photos (opaque) are drawn first, under
    // everything, so their search and occluders would cost start-up and frames for nothing.
    static constexpr long kMostTexelsSearched = 256L * 256L;
    const std::vector<Rect>& getOpaqueInsides() const { return opaqueInsides_; }

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // Premultiplied; empty once a device has the texture (see above).
    const std::vector<uint8_t>& getPixels() const { return pixels_; }

    // The handle on `device`, uploading first when this texture is not there yet. 0 without one.
    TextureHandle deviceHandle(RenderDevice* device);

    ~Texture2D() override;

private:
    void releaseDeviceTexture();
    bool takePixels(std::vector<uint8_t>&& rgba, int width, int height);   // false + log line: wrong size
    bool uploadAsRgb565(RenderDevice* device);   // a new RGB565 handle with pixels_; false: none made
    bool hasPixels();  // reloads them when they were freed and a reloader can
    bool isSearched() const { return static_cast<long>(width_) * height_ <= kMostTexelsSearched; }
    void findOpaqueInsides();   // from pixels_

    Reloader reloader_;
    bool reloadFailed_ = false;  // logged once
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    TextureHandle handle_ = 0;
    RenderDevice* device_ = nullptr;  // where handle_ lives
    unsigned generation_ = 0;         // Backend<RenderDevice>::installCount() when handle_ was made
    bool uploaded_ = false;           // handle_ holds the current pixels
    bool opaque_ = false;             // every pixel given so far has alpha 255
    Storage storage_ = Storage::Rgba8;
    bool rgb565_ = false;             // handle_ is an RGB565 texture
    std::vector<Rect> opaqueInsides_;
    std::unique_ptr<OpaqueInsideFinder> insideFinder_;   // while bands go up
};

}  // namespace bb
