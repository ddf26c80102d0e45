#include "engine/render/gl/GlRenderDevice.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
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

const char* kVertexShader = R"(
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

const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_uv) * v_color;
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

GlRenderDevice::~GlRenderDevice() {
    if (Backend<RenderDevice>::get() == this) Backend<RenderDevice>::install(nullptr);
    if (program_) glDeleteProgram(program_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
}

bool GlRenderDevice::init() {
    if (!buildProgram()) return false;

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
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    PictureHeader::setDeviceMaxSide(maxTexture);   // pictures larger than this are refused unread
    if (glGetError() != GL_NO_ERROR) {
        logGl("cannot create the buffers", nullptr);
        return false;
    }
    return true;
}

bool GlRenderDevice::buildProgram() {
    GLuint vs = compileShader(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = compileShader(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glBindAttribLocation(program_, kPositionAttribute, "a_position");
    glBindAttribLocation(program_, kUvAttribute, "a_uv");
    glBindAttribLocation(program_, kColorAttribute, "a_color");
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char info[512] = {0};
        glGetProgramInfoLog(program_, sizeof info - 1, nullptr, info);
        logGl("program does not link", info);
        glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    projectionLocation_ = glGetUniformLocation(program_, "u_projection");
    samplerLocation_ = glGetUniformLocation(program_, "u_texture");
    return true;
}

TextureHandle GlRenderDevice::createTexture(int width, int height, const uint8_t* rgba) {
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
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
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

    glUseProgram(program_);
    const float sx = width > 0 ? 2.f / width : 0.f;
    const float sy = height > 0 ? 2.f / height : 0.f;
    glUniform4f(projectionLocation_, sx, sy, -1.f - left * sx, -1.f - bottom * sy);
    glUniform1i(samplerLocation_, 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    blend_ = -1;
    boundTexture_ = 0;
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(kPositionAttribute);
    glEnableVertexAttribArray(kUvAttribute);
    glEnableVertexAttribArray(kColorAttribute);
}

void GlRenderDevice::uploadQuads(const Quad* quads, int count) {
    if (count <= 0) return;
    // Orphaning with glBufferData lets the driver hand back fresh storage instead of waiting for
    // the previous frame's draws to finish reading the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * sizeof(Quad), quads, GL_STREAM_DRAW);
}

void GlRenderDevice::bindAttributesAt(int firstQuad) {
    const char* base = reinterpret_cast<const char*>(static_cast<size_t>(firstQuad) * sizeof(Quad));
    const GLsizei stride = sizeof(QuadVertex);
    glVertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(QuadVertex, x));
    glVertexAttribPointer(kUvAttribute, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(QuadVertex, u));
    glVertexAttribPointer(kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + offsetof(QuadVertex, r));
}

void GlRenderDevice::drawQuads(TextureHandle texture, BlendMode blend, int first, int count) {
    if (count <= 0) return;
    if (texture != boundTexture_) {
        glBindTexture(GL_TEXTURE_2D, texture);
        boundTexture_ = texture;
    }
    if (static_cast<int>(blend) != blend_) {
        blend_ = static_cast<int>(blend);
        if (blend == BlendMode::Additive)
            glBlendFunc(GL_ONE, GL_ONE);
        else
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    while (count > 0) {
        const int n = count < kMaxQuadsPerDraw ? count : kMaxQuadsPerDraw;
        bindAttributesAt(first);
        glDrawElements(GL_TRIANGLES, n * 6, GL_UNSIGNED_SHORT, nullptr);
        first += n;
        count -= n;
    }
}

void GlRenderDevice::endFrame() {
    glFlush();
}

bool GlRenderDevice::readPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    width = framebufferWidth_;
    height = framebufferHeight_;
    if (width <= 0 || height <= 0) {
        logGl("nothing drawn yet to read back", nullptr);
        return false;
    }
    const size_t row = static_cast<size_t>(width) * 4;
    rgba.resize(row * height);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (glGetError() != GL_NO_ERROR) {
        logGl("cannot read the frame back", nullptr);
        return false;
    }
    // GL's rows run bottom to top; images run top to bottom.
    std::vector<uint8_t> swap(row);
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* top = rgba.data() + row * y;
        uint8_t* bottom = rgba.data() + row * (height - 1 - y);
        std::copy(top, top + row, swap.begin());
        std::copy(bottom, bottom + row, top);
        std::copy(swap.begin(), swap.end(), bottom);
    }
    return true;
}

}  // namespace bb
