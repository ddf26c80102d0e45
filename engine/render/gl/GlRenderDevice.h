#pragma once

#include "engine/render/RenderDevice.h"

#include <cstdint>

namespace bb {

// Which OpenGL ES calls the device may use. `Best` takes ES 3 where the context offers it;
// `Es2` keeps to ES 2 on any context (tests of that path, BB_GLES=2 in the environment).
enum class GlLevel { Best, Es2 };

// The batched OpenGL drawing device for the desktop window, the headless offscreen target
// (EGL + Mesa) and a phone. Two paths, chosen once in init():
//  - ES 3: one vertex array object set up once, the frame's vertices written into a ring
//    buffer mapped without a sync (orphaned when it wraps), static 32-bit indices over the
//    whole ring, so a frame is one bind, one map and one draw per run, whatever its size;
//  - ES 2 (contexts without ES 3): the same buffers through ES 2 calls, attributes pointed
//    for every draw, 16-bit indices, runs split every kMaxQuadsPerDraw quads.
// Both draw the same pixels with the same shaders.
//
// Implements: RGBA8 and RGB565 textures (linear filtering, clamped edges, no mipmaps), two
// programs (texture x premultiplied vertex colour, and texture only, without the colour, for
// opaque white runs), one streamed vertex buffer refilled once per frame, a static index
// buffer, the three blend modes (Opaque = blending off), read-back of the frame.
// Does not implement: render targets, custom shaders, depth or stencil, scissor, mipmaps.
//
// Needs a current GL context for its whole life (construct after the context, destroy before it).
class GlRenderDevice : public RenderDevice {
public:
    explicit GlRenderDevice(GlLevel level = GlLevel::Best) : level_(level) {}
    ~GlRenderDevice() override;
    GlRenderDevice(const GlRenderDevice&) = delete;
    GlRenderDevice& operator=(const GlRenderDevice&) = delete;

    bool init();  // compiles the shaders and makes the buffers; false + log line on failure
    bool usesEs3() const { return es3_; }  // after init(): the path taken
    int contextMajorVersion() const;       // of the current context: 3 for "OpenGL ES 3.2 ..."

    TextureHandle createTexture(int width, int height, const uint8_t* rgba) override;
    bool updateTexture(TextureHandle texture, int width, int height, const uint8_t* rgba) override;
    bool updateTextureRows(TextureHandle texture, int firstRow, int rows, int width, const uint8_t* rgba) override;
    void destroyTexture(TextureHandle texture) override;
    TextureHandle createRgb565Texture(int width, int height) override;
    bool updateRgb565Rows(TextureHandle texture, int firstRow, int rows, int width, const uint16_t* pixels) override;

    void beginFrame(int framebufferWidth, int framebufferHeight,
                    float left, float bottom, float width, float height) override;
    void uploadQuads(const Quad* quads, int count) override;
    void drawQuads(TextureHandle texture, BlendMode blend, Shading shading, int first, int count) override;
    void endFrame() override;
    void releaseDrawnTextures() override;

    bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;
    // Rows firstRow .. firstRow + rows - 1 of the last drawn frame, counted from the top, into
    // `rgba` (rows top to bottom, framebufferWidth() * 4 bytes each): a frame read back a band
    // at a time never needs a whole copy in memory. False + log line when they cannot be read.
    bool readRows(int firstRow, int rows, uint8_t* rgba);
    int framebufferWidth() const { return framebufferWidth_; }    // of the last frame begun
    int framebufferHeight() const { return framebufferHeight_; }

    // Quads per glDrawElements call: 16-bit indices reach 65,536 vertices, so longer runs are
    // split (ES 2 has no 32-bit indices without an extension).
    static constexpr int kMaxQuadsPerDraw = 16384;

private:
    struct ShaderProgram {
        uint32_t id = 0;
        int projection = -1;   // uniform locations
        int sampler = -1;
    };
    static constexpr int kShadings = 2;   // Shading::Tinted, Shading::Plain

    bool buildProgram(ShaderProgram& out, const char* vertexSource, const char* fragmentSource);
    TextureHandle createTextureOf(int width, int height, unsigned format, unsigned type, const void* pixels);
    bool updateRowsOf(TextureHandle texture, int firstRow, int rows, int width, unsigned format, unsigned type,
                      const void* pixels);
    void setBlend(BlendMode blend);
    void useState(TextureHandle texture, BlendMode blend, Shading shading);
    bool initEs3();
    void bindAttributesAt(int firstQuad);
    void growIndicesEs3(int quads);
    void uploadQuadsEs3(const Quad* quads, int count);

    static constexpr int kRingFrames = 3;  // frames of the largest size the vertex ring holds at least

    GlLevel level_;
    bool es3_ = false;
    uint32_t vertexArray_ = 0;     // ES 3: every attribute binding, made once
    int indexCapacity_ = 0;        // ES 3: quads the 32-bit index buffer covers
    int vertexCapacity_ = 0;       // ES 3: quads the vertex ring holds
    int ringNext_ = 0;             // ES 3: where the next frame's quads go in the ring
    int frameFirstQuad_ = 0;       // ES 3: where this frame's quads went
    ShaderProgram programs_[kShadings];   // indexed by Shading
    uint32_t vertexBuffer_ = 0;
    uint32_t indexBuffer_ = 0;
    int framebufferWidth_ = 0;
    int framebufferHeight_ = 0;
    TextureHandle boundTexture_ = 0;
    int blend_ = -1;    // BlendMode as int; -1 = not set this frame
    int shading_ = -1;  // Shading as int: the program in use
    TextureHandle standIn_ = 0;   // bound by releaseDrawnTextures; made at its first call
};

}  // namespace bb
