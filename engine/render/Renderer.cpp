#include "engine/render/Renderer.h"

#include "engine/core/Rect.h"
#include "engine/render/Texture2D.h"

#include <cstring>

namespace bb {
namespace {

// Address of this byte marks "no run yet": it is no texture's address.
char noRunMarker;
Texture2D* const kNoRun = reinterpret_cast<Texture2D*>(&noRunMarker);

constexpr int kInitialQuads = 1024;

}  // namespace

Renderer::Renderer() : runTexture_(kNoRun) {
    quadCapacity_ = kInitialQuads;
    quads_.reset(new Quad[quadCapacity_]);
    runs_.reserve(64);
}

Renderer::~Renderer() {
    if (white_) white_->release();
}

void Renderer::setFramebufferSize(int width, int height) {
    framebufferWidth_ = width;
    framebufferHeight_ = height;
}

void Renderer::beginFrame(const Rect& visibleRect) {
    beginFrame(visibleRect.origin.x, visibleRect.origin.y, visibleRect.size.width, visibleRect.size.height);
}

void Renderer::beginFrame(float left, float bottom, float width, float height) {
    left_ = left;
    bottom_ = bottom;
    width_ = width;
    height_ = height;
    quadCount_ = 0;
    runs_.clear();
    runTexture_ = kNoRun;
    if (device_) device_->beginFrame(framebufferWidth_, framebufferHeight_, left, bottom, width, height);
}

void Renderer::endFrame() {
    ++framesDrawn_;
    if (!device_) return;
    device_->uploadQuads(quads_.get(), quadCount_);
    const int runCount = static_cast<int>(runs_.size());
    for (int i = 0; i < runCount; ++i) {
        const Run& run = runs_[i];
        const int end = i + 1 < runCount ? runs_[i + 1].first : quadCount_;
        device_->drawQuads(run.texture->deviceHandle(device_), run.blend, run.first, end - run.first);
    }
    device_->endFrame();
}

void Renderer::startRun(Texture2D* texture, BlendMode blend) {
    runTexture_ = texture;
    runBlend_ = blend;
    Texture2D* drawn = texture ? texture : whiteTexture();
    // A run left empty (nothing allocated since it started) is dropped, and a run that goes on
    // with what the one before it used (null, then the white texture) continues that one.
    if (!runs_.empty() && runs_.back().first == quadCount_) runs_.pop_back();
    if (!runs_.empty() && runs_.back().texture == drawn && runs_.back().blend == blend) return;
    runs_.push_back(Run{drawn, blend, quadCount_});
}

void Renderer::grow() {
    const int capacity = quadCapacity_ * 2;
    std::unique_ptr<Quad[]> bigger(new Quad[capacity]);
    std::memcpy(bigger.get(), quads_.get(), sizeof(Quad) * quadCount_);
    quads_ = std::move(bigger);
    quadCapacity_ = capacity;
}

void Renderer::submitQuad(Texture2D* texture, const QuadVertex corners[4], BlendMode blend) {
    std::memcpy(allocateQuad(texture, blend), corners, sizeof(Quad));
}

void Renderer::submitSolidQuad(const float xy[8], uint8_t r, uint8_t g, uint8_t b, uint8_t a, BlendMode blend) {
    QuadVertex* v = allocateQuad(whiteTexture(), blend);
    const uint8_t pr = static_cast<uint8_t>((r * a + 127) / 255);
    const uint8_t pg = static_cast<uint8_t>((g * a + 127) / 255);
    const uint8_t pb = static_cast<uint8_t>((b * a + 127) / 255);
    for (int i = 0; i < 4; ++i) {
        // The middle of the single texel, so filtering cannot reach a border.
        v[i] = QuadVertex{xy[i * 2], xy[i * 2 + 1], 0.5f, 0.5f, pr, pg, pb, a};
    }
}

Texture2D* Renderer::whiteTexture() {
    if (!white_) {
        const uint8_t pixel[4] = {255, 255, 255, 255};
        white_ = Texture2D::createWithRGBA(pixel, 1, 1, Texture2D::Alpha::Premultiplied);
        if (white_) white_->retain();
    }
    return white_;
}

}  // namespace bb
