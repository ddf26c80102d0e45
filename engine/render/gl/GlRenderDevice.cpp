#include "engine/render/gl/GlRenderDevice.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/Backend.h"
#include "engine/resources/PictureHeader.h"

namespace bb {
namespace {

void logGl(const char* what, const char* detail) {
    std::fprintf(stderr, "[bb] GlRenderDevice: %s%s%s\n", what, detail ? ": " : "", detail ? detail : "");
}

constexpr GLuint kPositionAttribute = 0;
constexpr GLuint kUvAttribute = 1;
constexpr GLuint kColorAttribute = 2;

const char* kTintedVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec4 u_projection;   // xy scale, zw offset: design units to clip space
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
}
)";

const char* kTintedFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_uv) * v_color;
}
)";

// For runs whose every vertex colour is opaque white: the multiply would give the texel itself.
// Without the colour the driver neither fetches it nor carries it to each pixel, which a
// software driver does on the main thread for every vertex and triangle.
const char* kPlainVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_uv;
uniform vec4 u_projection;
varying vec2 v_uv;
void main() {
    v_uv = a_uv;
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
}
)";

const char* kPlainFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_uv;
void main() {
    gl_FragColor = texture2D(u_texture, v_uv);
}
)";

GLuint compileShader(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    char info[512] = {0};
    glGetShaderInfoLog(shader, sizeof info - 1, nullptr, info);
    logGl("shader does not compile", info);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

int GlRenderDevice::contextMajorVersion() const {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    if (!version || std::sscanf(version, "OpenGL ES %d.%d", &major, &minor) < 1) return 2;
    return major;
}

GlRenderDevice::~GlRenderDevice() {
    if (Backend<RenderDevice>::get() == this) Backend<RenderDevice>::install(nullptr);
    for (const ShaderProgram& program : programs_)
        if (program.id) glDeleteProgram(program.id);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
    destroyTexture(standIn_);
}

bool GlRenderDevice::init() {
    if (!buildProgram(programs_[static_cast<int>(Shading::Tinted)], kTintedVertexShader, kTintedFragmentShader) ||
        !buildProgram(programs_[static_cast<int>(Shading::Plain)], kPlainVertexShader, kPlainFragmentShader))
        return false;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    PictureHeader::setDeviceMaxSide(maxTexture);   // pictures larger than this are refused unread
    if (level_ == GlLevel::Best && contextMajorVersion() >= 3) return initEs3();

    // Every quad is two triangles (0,1,2) and (2,1,3) over bottom-left, bottom-right,
    // top-left, top-right; the pattern never changes, so the index buffer is static.
    std::vector<GLushort> indices(kMaxQuadsPerDraw * 6);
    for (int q = 0; q < kMaxQuadsPerDraw; ++q) {
        const GLushort base = static_cast<GLushort>(q * 4);
        GLushort* out = &indices[q * 6];
        out[0] = base; out[1] = base + 1; out[2] = base + 2;
        out[3] = base + 2; out[4] = base + 1; out[5] = base + 3;
    }
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(GLushort), indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    if (glGetError() != GL_NO_ERROR) {
        logGl("cannot create the buffers", nullptr);
        return false;
    }
    return true;
}

bool GlRenderDevice::initEs3() {
    // The vertex array object remembers both buffers and every attribute pointer, so a frame
    // binds it once and never points an attribute again: runs start by their index offset.
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    const GLsizei stride = sizeof(QuadVertex);
    const char* base = nullptr;
    glVertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(QuadVertex, x));
    glVertexAttribPointer(kUvAttribute, 2, GL_UNSIGNED_SHORT, GL_TRUE, stride, base + offsetof(QuadVertex, u));
    glVertexAttribPointer(kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + offsetof(QuadVertex, r));
    glEnableVertexAttribArray(kPositionAttribute);
    glEnableVertexAttribArray(kUvAttribute);
    glEnableVertexAttribArray(kColorAttribute);
    growIndicesEs3(4096);
    glBindVertexArray(0);
    if (glGetError() != GL_NO_ERROR) {
        logGl("cannot create the ES 3 buffers", nullptr);
        return false;
    }
    es3_ = true;
    return true;
}

// Indices only change when a frame holds more quads than any before; 32 bits cover any frame
// with one draw per run. Called with the vertex array bound (it keeps the index buffer).
void GlRenderDevice::growIndicesEs3(int quads) {
    std::vector<GLuint> indices(static_cast<size_t>(quads) * 6);
    for (int q = 0; q < quads; ++q) {
        const GLuint base = static_cast<GLuint>(q) * 4;
        GLuint* out = &indices[static_cast<size_t>(q) * 6];
        out[0] = base; out[1] = base + 1; out[2] = base + 2;
        out[3] = base + 2; out[4] = base + 1; out[5] = base + 3;
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(GLuint), indices.data(), GL_STATIC_DRAW);
    indexCapacity_ = quads;
}

bool GlRenderDevice::buildProgram(ShaderProgram& out, const char* vertexSource, const char* fragmentSource) {
    GLuint vs = compileShader(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = compileShader(GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glBindAttribLocation(program, kPositionAttribute, "a_position");
    glBindAttribLocation(program, kUvAttribute, "a_uv");
    glBindAttribLocation(program, kColorAttribute, "a_color");
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char info[512] = {0};
        glGetProgramInfoLog(program, sizeof info - 1, nullptr, info);
        logGl("program does not link", info);
        glDeleteProgram(program);
        return false;
    }
    out.id = program;
    out.projection = glGetUniformLocation(program, "u_projection");
    out.sampler = glGetUniformLocation(program, "u_texture");
    return true;
}

TextureHandle GlRenderDevice::createTexture(int width, int height, const uint8_t* rgba) {
    return createTextureOf(width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

TextureHandle GlRenderDevice::createRgb565Texture(int width, int height) {
    return createTextureOf(width, height, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, nullptr);
}

bool GlRenderDevice::updateRgb565Rows(TextureHandle texture, int firstRow, int rows, int width, const uint16_t* pixels) {
    return updateRowsOf(texture, firstRow, rows, width, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, pixels);
}

TextureHandle GlRenderDevice::createTextureOf(int width, int height, unsigned format, unsigned type, const void* pixels) {
    if (width <= 0 || height <= 0) {
        logGl("texture size must be positive", nullptr);
        return 0;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Clamped, unmipmapped and linear: the only combination ES 2 allows for any size.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // ES takes the internal format as the format itself (GL_RGBA or GL_RGB).
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format, type, pixels);
    boundTexture_ = texture;
    if (glGetError() != GL_NO_ERROR) {
        logGl("cannot create a texture", nullptr);
        glDeleteTextures(1, &texture);
        boundTexture_ = 0;
        return 0;
    }
    return texture;
}

bool GlRenderDevice::updateTexture(TextureHandle texture, int width, int height, const uint8_t* rgba) {
    if (!texture || width <= 0 || height <= 0) return false;
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    boundTexture_ = texture;
    return glGetError() == GL_NO_ERROR;
}

bool GlRenderDevice::updateTextureRows(TextureHandle texture, int firstRow, int rows, int width, const uint8_t* rgba) {
    return updateRowsOf(texture, firstRow, rows, width, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

bool GlRenderDevice::updateRowsOf(TextureHandle texture, int firstRow, int rows, int width, unsigned format,
                                  unsigned type, const void* pixels) {
    if (!texture || firstRow < 0 || rows <= 0 || width <= 0 || !pixels) return false;
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are stored top row first, as glTexImage2D was given them: row y is at offset y.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, width, rows, format, type, pixels);
    boundTexture_ = texture;
    return glGetError() == GL_NO_ERROR;
}

void GlRenderDevice::destroyTexture(TextureHandle texture) {
    if (!texture) return;
    GLuint name = texture;
    glDeleteTextures(1, &name);
    if (boundTexture_ == texture) boundTexture_ = 0;
}

void GlRenderDevice::beginFrame(int framebufferWidth, int framebufferHeight,
                                float left, float bottom, float width, float height) {
    framebufferWidth_ = framebufferWidth;
    framebufferHeight_ = framebufferHeight;
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);  // flipped sprites turn their triangles around
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);

    const float sx = width > 0 ? 2.f / width : 0.f;
    const float sy = height > 0 ? 2.f / height : 0.f;
    for (const ShaderProgram& program : programs_) {
        glUseProgram(program.id);
        glUniform4f(program.projection, sx, sy, -1.f - left * sx, -1.f - bottom * sy);
        glUniform1i(program.sampler, 0);
    }
    shading_ = static_cast<int>(kShadings - 1);   // the program last used above
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    blend_ = -1;
    boundTexture_ = 0;
    if (es3_) {
        glBindVertexArray(vertexArray_);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(kPositionAttribute);
    glEnableVertexAttribArray(kUvAttribute);
    glEnableVertexAttribArray(kColorAttribute);
}

void GlRenderDevice::uploadQuads(const Quad* quads, int count) {
    if (count <= 0) return;
    if (es3_) {
        uploadQuadsEs3(quads, count);
        return;
    }
    // Orphaning with glBufferData lets the driver hand back fresh storage instead of waiting for
    // the previous frame's draws to finish reading the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * sizeof(Quad), quads, GL_STREAM_DRAW);
}

// The vertex buffer is a ring several frames long: each frame's quads go after the last
// frame's, written through a mapping without a sync, which is safe because nothing drawn from
// this storage is ever overwritten; when the ring is full its storage is orphaned (the driver
// hands back a fresh block and frees the old one once the GPU is done with it) and filling
// starts again at the front. Orphaning every frame instead would make the driver allocate and
// fault in a new block each frame, which a software driver pays for on the main thread.
void GlRenderDevice::uploadQuadsEs3(const Quad* quads, int count) {
    if (ringNext_ + count > vertexCapacity_) {
        if (count * kRingFrames > vertexCapacity_) vertexCapacity_ = count * (kRingFrames + 1);
        if (vertexCapacity_ > indexCapacity_) growIndicesEs3(vertexCapacity_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_) * sizeof(Quad), nullptr, GL_STREAM_DRAW);
        ringNext_ = 0;
    }
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(count) * sizeof(Quad);
    const GLintptr offset = static_cast<GLintptr>(ringNext_) * sizeof(Quad);
#if defined(__EMSCRIPTEN__)
    glBufferSubData(GL_ARRAY_BUFFER, offset, bytes, quads);   // WebGL 2 has no buffer mapping
#else
    void* mapped = glMapBufferRange(GL_ARRAY_BUFFER, offset, bytes,
                                    GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    if (mapped) {
        std::memcpy(mapped, quads, static_cast<size_t>(bytes));
        glUnmapBuffer(GL_ARRAY_BUFFER);
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, offset, bytes, quads);
    }
#endif
    frameFirstQuad_ = ringNext_;
    ringNext_ += count;
}

void GlRenderDevice::bindAttributesAt(int firstQuad) {
    const char* base = reinterpret_cast<const char*>(static_cast<size_t>(firstQuad) * sizeof(Quad));
    const GLsizei stride = sizeof(QuadVertex);
    glVertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(QuadVertex, x));
    glVertexAttribPointer(kUvAttribute, 2, GL_UNSIGNED_SHORT, GL_TRUE, stride, base + offsetof(QuadVertex, u));
    glVertexAttribPointer(kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + offsetof(QuadVertex, r));
}

void GlRenderDevice::setBlend(BlendMode blend) {
    if (static_cast<int>(blend) == blend_) return;
    const bool wasOpaque = blend_ == static_cast<int>(BlendMode::Opaque);
    blend_ = static_cast<int>(blend);
    if (blend == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    if (wasOpaque) glEnable(GL_BLEND);
    if (blend == BlendMode::Additive)
        glBlendFunc(GL_ONE, GL_ONE);
    else
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlRenderDevice::useState(TextureHandle texture, BlendMode blend, Shading shading) {
    if (texture != boundTexture_) {
        glBindTexture(GL_TEXTURE_2D, texture);
        boundTexture_ = texture;
    }
    setBlend(blend);
    if (static_cast<int>(shading) != shading_) {
        shading_ = static_cast<int>(shading);
        glUseProgram(programs_[shading_].id);
    }
}

void GlRenderDevice::drawQuads(TextureHandle texture, BlendMode blend, Shading shading, int first, int count) {
    if (count <= 0) return;
    useState(texture, blend, shading);
    if (es3_) {
        const char* offset = nullptr;
        // The indices of quad q point at its vertices in the ring, so a run starts by its offset.
        // The vertex range is known, so the driver need not scan the indices for it.
        const size_t quad = static_cast<size_t>(frameFirstQuad_) + first;
        glDrawRangeElements(GL_TRIANGLES, static_cast<GLuint>(quad * 4), static_cast<GLuint>((quad + count) * 4 - 1),
                            count * 6, GL_UNSIGNED_INT, offset + quad * 6 * sizeof(GLuint));
        return;
    }
    while (count > 0) {
        const int n = count < kMaxQuadsPerDraw ? count : kMaxQuadsPerDraw;
        bindAttributesAt(first);
        glDrawElements(GL_TRIANGLES, n * 6, GL_UNSIGNED_SHORT, nullptr);
        first += n;
        count -= n;
    }
}

// The driver lets go of a deleted texture only once no sampler of its context refers to it, and
// the context's samplers change only at a draw: the old screen's last drawn picture (a whole
// sheet, 2-5 MB) stayed alive until the new screen's first draw, on top of everything the new
// screen had loaded by then. A draw of one zero-area triangle from a tiny stand-in texture binds
// that instead. The stand-in matches the common sprite's state (RGBA8, sides not powers of two,
// blended, the texture-only program), so the driver has its shader for it already and compiles
// nothing new. With every attribute array off all three corners are the same point: no pixel.
void GlRenderDevice::releaseDrawnTextures() {
    if (!standIn_) {
        const uint8_t clear[3 * 3 * 4] = {};
        standIn_ = createTexture(3, 3, clear);
        if (!standIn_) return;
    }
    useState(standIn_, BlendMode::Alpha, Shading::Plain);
    glDisableVertexAttribArray(kPositionAttribute);
    glDisableVertexAttribArray(kUvAttribute);
    glDisableVertexAttribArray(kColorAttribute);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnableVertexAttribArray(kPositionAttribute);
    glEnableVertexAttribArray(kUvAttribute);
    glEnableVertexAttribArray(kColorAttribute);
}

void GlRenderDevice::endFrame() {
    // Nothing to do: presenting (a swap, or the offscreen view's finish) flushes the frame, and
    // an extra flush here would only hand a software driver's threads the frame twice.
}

bool GlRenderDevice::readPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    width = framebufferWidth_;
    height = framebufferHeight_;
    if (width <= 0 || height <= 0) {
        logGl("nothing drawn yet to read back", nullptr);
        return false;
    }
    rgba.resize(static_cast<size_t>(width) * 4 * static_cast<size_t>(height));
    return readRows(0, height, rgba.data());
}

bool GlRenderDevice::readRows(int firstRow, int rows, uint8_t* rgba) {
    if (framebufferWidth_ <= 0 || framebufferHeight_ <= 0 || firstRow < 0 || rows <= 0 ||
        firstRow + rows > framebufferHeight_) {
        logGl("no such rows drawn to read back", nullptr);
        return false;
    }
    // GL's rows run bottom to top; images run top to bottom.
    glReadPixels(0, framebufferHeight_ - firstRow - rows, framebufferWidth_, rows, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (glGetError() != GL_NO_ERROR) {
        logGl("cannot read the frame back", nullptr);
        return false;
    }
    const size_t row = static_cast<size_t>(framebufferWidth_) * 4;
    for (int y = 0; y < rows / 2; ++y) {
        uint8_t* top = rgba + row * static_cast<size_t>(y);
        std::swap_ranges(top, top + row, rgba + row * static_cast<size_t>(rows - 1 - y));
    }
    return true;
}

}  // namespace bb
