#pragma once

#include "engine/core/Ref.h"
#include "engine/render/RenderDevice.h"

#include <cstdint>
#include <vector>

namespace bb {

// A picture the GPU can draw: RGBA8, rows top to bottom, colour premultiplied by alpha.
//
// We keep premultiplied colour everywhere because linear filtering then blends edges without
// dark fringes, and opacity becomes one multiply of the vertex colour. Pictures decoded from
// files (straight alpha) are converted once on load.
//
// The pixels stay in memory after upload: a texture made before a view exists (core tests), or
// kept in a cache while one view is replaced by another (tests run several in a row), is sent
// to whichever device is active when it is first drawn.
class Texture2D : public Ref {
public:
    enum class Alpha { Straight, Premultiplied };  // what the given pixels are

    static Texture2D* createWithRGBA(const uint8_t* rgba, int width, int height, Alpha alpha);
    bool initWithRGBA(const uint8_t* rgba, int width, int height, Alpha alpha);
    bool updateWithRGBA(const uint8_t* rgba, int width, int height, Alpha alpha);  // may change size

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    const std::vector<uint8_t>& getPixels() const { return pixels_; }  // premultiplied

    // The handle on `device`, uploading first when this texture is not there yet. 0 without one.
    TextureHandle deviceHandle(RenderDevice* device);

    ~Texture2D() override;

private:
    void releaseDeviceTexture();

    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    TextureHandle handle_ = 0;
    RenderDevice* device_ = nullptr;  // where handle_ lives
    unsigned generation_ = 0;         // Backend<RenderDevice>::installCount() when handle_ was made
    bool uploaded_ = false;           // handle_ holds the current pixels
};

}  // namespace bb
