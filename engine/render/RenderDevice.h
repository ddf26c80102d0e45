#pragma once

#include <cstdint>
#include <vector>

namespace bb {

// A texture coordinate 0..1 kept in 16 bits (the GPU reads it normalised): a 4096-pixel
// texture still gets 1/16 of a texel, and a vertex fits in 16 bytes, which is a fifth less to
// write, copy and fetch for every sprite of every frame than two floats.
class TexCoord {
public:
    static constexpr float kOne = 65535.f;
    constexpr TexCoord() = default;
    constexpr TexCoord(float t) : value_(static_cast<uint16_t>((t <= 0.f ? 0.f : t >= 1.f ? 1.f : t) * kOne + 0.5f)) {}
    constexpr float value() const { return value_ / kOne; }
    constexpr uint16_t bits() const { return value_; }

private:
    uint16_t value_ = 0;
};

// One corner of a textured, coloured quad as the GPU reads it (16 bytes).
// Position in design units, texture coordinates 0..1 with v = 0 at the top row of the image,
// colour premultiplied by its own alpha (see docs/rendering.md).
struct QuadVertex {
    float x, y;
    TexCoord u, v;
    uint8_t r, g, b, a;
};
static_assert(sizeof(QuadVertex) == 16, "the GPU's vertex layout");

// Four corners in the order bottom-left, bottom-right, top-left, top-right.
struct Quad {
    QuadVertex corners[4];
};

// How a quad's colour meets the frame. Colours are premultiplied, so `Alpha` is
// (ONE, ONE_MINUS_SRC_ALPHA) and `Additive` is (ONE, ONE). `Opaque` replaces the frame's pixels
// (blending off): the renderer draws an `Alpha` run that way when its picture has no
// transparency and every quad of it is at full opacity, where both give the same pixels and
// the rasteriser need not read the frame back.
enum class BlendMode : uint8_t { Alpha, Additive, Opaque };

// What the fragment shader does with the vertex colour. `Plain` samples the texture only: the
// renderer asks for it when every vertex colour of a run is opaque white, where the multiply
// would change nothing but costs every pixel.
enum class Shading : uint8_t { Tinted, Plain };

using TextureHandle = uint32_t;  // 0 = no texture

// The table of operations a GPU backend fills in. The CPU side (Renderer) batches quads and
// hands the device whole runs, so a backend only ever sees one upload of the frame's vertices
// and one draw per run of quads sharing a texture and a blend mode.
//
// Implemented by render/gl (desktop and headless). The device textures are created on is the
// one installed as Backend<RenderDevice> (engine/core/Backend.h), by the view that owns it; null
// in core tests, where textures only keep their size and pixels. A texture compares
// Backend<RenderDevice>::installCount() with the count when it was made, so it can tell that
// its device is gone and its handle means nothing any more.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    // Textures are RGBA8, premultiplied, rows top to bottom. Null `rgba` leaves the pixels undefined.
    virtual TextureHandle createTexture(int width, int height, const uint8_t* rgba) = 0;
    virtual bool updateTexture(TextureHandle texture, int width, int height, const uint8_t* rgba) = 0;
    // Replaces `rows` whole rows from `firstRow` (counted from the top) of a `width`-wide texture.
    virtual bool updateTextureRows(TextureHandle texture, int firstRow, int rows, int width, const uint8_t* rgba) = 0;
    virtual void destroyTexture(TextureHandle texture) = 0;
    // An opaque picture in 16 bits a pixel (RGB565, rows top to bottom): half the memory of
    // RGBA8 for a photo-like background, where 5-6-5 bits keep the look (at most 4 levels off
    // in red and blue, 2 in green). 0 / false when the device has no such textures; the
    // caller keeps to RGBA8 then. Drawn, blended and replaced like any other texture.
    virtual TextureHandle createRgb565Texture(int width, int height) {
        (void)width, (void)height;
        return 0;
    }
    virtual bool updateRgb565Rows(TextureHandle texture, int firstRow, int rows, int width, const uint16_t* pixels) {
        (void)texture, (void)firstRow, (void)rows, (void)width, (void)pixels;
        return false;
    }

    // Starts a frame: clears the target of `framebufferWidth` x `framebufferHeight` pixels and maps
    // the design rectangle (left, bottom, width, height) onto it.
    virtual void beginFrame(int framebufferWidth, int framebufferHeight,
                            float left, float bottom, float width, float height) = 0;
    // The vertices of every quad of the frame, uploaded once before the runs are drawn.
    virtual void uploadQuads(const Quad* quads, int count) = 0;
    // Draws `count` uploaded quads starting at quad `first`.
    virtual void drawQuads(TextureHandle texture, BlendMode blend, Shading shading, int first, int count) = 0;
    virtual void endFrame() = 0;
    // After a frame begun and never drawn: lets the device stop referring to any texture the
    // frames before drew from, so textures destroyed since are freed now, not at the next draw.
    virtual void releaseDrawnTextures() {}

    // The last drawn frame, RGBA8, rows top to bottom. False when nothing can be read.
    virtual bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba) = 0;
};

}  // namespace bb
