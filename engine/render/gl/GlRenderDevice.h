#pragma once

#include "engine/render/RenderDevice.h"

#include <cstdint>

namespace bb {

// The batched OpenGL drawing device, written against OpenGL ES 2 calls only so that the same
// code serves the desktop window, the headless offscreen target (EGL + Mesa) and a phone.
//
// Implements: RGBA8 textures (linear filtering, clamped edges, no mipmaps), one shader pair
// (texture x premultiplied vertex colour), one streamed vertex buffer refilled once per frame,
// a static index buffer, the two blend modes, read-back of the frame.
// Does not implement: render targets, custom shaders, depth or stencil, scissor, mipmaps.
//
// Needs a current GL context for its whole life (construct after the context, destroy before it).
class GlRenderDevice : public RenderDevice {
public:
    GlRenderDevice() = default;
    ~GlRenderDevice() override;
    GlRenderDevice(const GlRenderDevice&) = delete;
    GlRenderDevice& operator=(const GlRenderDevice&) = delete;

    bool init();  // compiles the shaders and makes the buffers; false + log line on failure

    TextureHandle createTexture(int width, int height, const uint8_t* rgba) override;
    bool updateTexture(TextureHandle texture, int width, int height, const uint8_t* rgba) override;
    void destroyTexture(TextureHandle texture) override;

    void beginFrame(int framebufferWidth, int framebufferHeight,
                    float left, float bottom, float width, float height) override;
    void uploadQuads(const Quad* quads, int count) override;
    void drawQuads(TextureHandle texture, BlendMode blend, int first, int count) override;
    void endFrame() override;

    bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;

    // Quads per glDrawElements call: 16-bit indices reach 65,536 vertices, so longer runs are
    // split (ES 2 has no 32-bit indices without an extension).
    static constexpr int kMaxQuadsPerDraw = 16384;

private:
    bool buildProgram();
    void bindAttributesAt(int firstQuad);

    uint32_t program_ = 0;
    uint32_t vertexBuffer_ = 0;
    uint32_t indexBuffer_ = 0;
    int projectionLocation_ = -1;
    int samplerLocation_ = -1;
    int framebufferWidth_ = 0;
    int framebufferHeight_ = 0;
    TextureHandle boundTexture_ = 0;
    int blend_ = -1;  // BlendMode as int; -1 = not set this frame
};

}  // namespace bb
