#pragma once

#include <cstdint>
#include <vector>

namespace bb {

// One corner of a textured, coloured quad as the GPU reads it (20 bytes).
// Position in design units, texture coordinates 0..1 with v = 0 at the top row of the image,
// colour premultiplied by its own alpha (see docs/rendering.md).
struct QuadVertex {
    float x, y;
    float u, v;
    uint8_t r, g, b, a;
};

// Four corners in the order bottom-left, bottom-right, top-left, top-right.
struct Quad {
    QuadVertex corners[4];
};

// How a quad's colour meets the frame. Colours are premultiplied, so `Alpha` is
// (ONE, ONE_MINUS_SRC_ALPHA) and `Additive` is (ONE, ONE).
enum class BlendMode : uint8_t { Alpha, Additive };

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
    virtual void destroyTexture(TextureHandle texture) = 0;

    // Starts a frame: clears the target of `framebufferWidth` x `framebufferHeight` pixels and maps
    // the design rectangle (left, bottom, width, height) onto it.
    virtual void beginFrame(int framebufferWidth, int framebufferHeight,
                            float left, float bottom, float width, float height) = 0;
    // The vertices of every quad of the frame, uploaded once before the runs are drawn.
    virtual void uploadQuads(const Quad* quads, int count) = 0;
    // Draws `count` uploaded quads starting at quad `first`.
    virtual void drawQuads(TextureHandle texture, BlendMode blend, int first, int count) = 0;
    virtual void endFrame() = 0;

    // The last drawn frame, RGBA8, rows top to bottom. False when nothing can be read.
    virtual bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba) = 0;
};

}  // namespace bb
