#include "engine/render/Renderer.h"

#include "engine/core/Rect.h"
#include "engine/render/ClippedArea.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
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
    hidden_.beginFrame(left, bottom, width, height, framebufferWidth_, framebufferHeight_);
    if (device_) device_->beginFrame(framebufferWidth_, framebufferHeight_, left, bottom, width, height);
}

void Renderer::endFrame() {
    ++framesDrawn_;
    decideHowRunsDraw();
    cutHiddenPixels();
    if (!device_) return;
    device_->uploadQuads(quads_.get(), quadCount_);
    for (size_t i = 0; i < runs_.size(); ++i) {
        const Run& run = runs_[i];
        device_->drawQuads(run.texture->deviceHandle(device_), run.drawnBlend, run.shading, run.first,
                           runEnd(i) - run.first);
    }
    device_->endFrame();
}

void Renderer::releaseLastFrame() {
    if (!device_) return;
    device_->beginFrame(framebufferWidth_, framebufferHeight_, left_, bottom_, width_, height_);
    device_->releaseDrawnTextures();
}

int Renderer::runEnd(size_t index) const {
    return index + 1 < runs_.size() ? runs_[index + 1].first : quadCount_;
}

// One pass over the colours of the frame's corners (a few microseconds for thousands of quads),
// so the per-sprite path stays as it is.
void Renderer::decideHowRunsDraw() {
    for (size_t i = 0; i < runs_.size(); ++i) {
        Run& run = runs_[i];
        uint32_t common = 0xFFFFFFFFu;   // the bits every corner colour of the run has
        const int end = runEnd(i);
        for (int q = run.first; q < end; ++q) {
            for (const QuadVertex& corner : quads_[q].corners) {
                uint32_t colour;
                std::memcpy(&colour, &corner.r, sizeof colour);
                common &= colour;
            }
        }
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&common);
        const bool fullOpacity = bytes[3] == 255;   // r, g, b, a in memory order
        run.shading = common == 0xFFFFFFFFu ? Shading::Plain : Shading::Tinted;
        run.drawnBlend = run.blend == BlendMode::Alpha && fullOpacity && run.texture->isOpaque() ? BlendMode::Opaque
                                                                                                 : run.blend;
    }
}

// Rebuilds the frame in the spare array, each quad the occluders after it hide parts of replaced
// by the pieces they leave showing, and swaps it in. Nothing to do without occluders.
void Renderer::cutHiddenPixels() {
    if (!hidden_.hasOccluders()) return;
    spareRuns_.clear();
    int count = 0;
    for (size_t i = 0; i < runs_.size(); ++i) {
        Run run = runs_[i];
        const int end = runEnd(i);
        run.first = count;
        // A run left empty (all of it hidden) is dropped, and the runs either side of it that
        // draw alike become one.
        if (!spareRuns_.empty() && spareRuns_.back().first == count) spareRuns_.pop_back();
        const bool alike = !spareRuns_.empty() && spareRuns_.back().texture == run.texture &&
                           spareRuns_.back().drawnBlend == run.drawnBlend && spareRuns_.back().shading == run.shading;
        if (!alike) spareRuns_.push_back(run);
        for (int q = runs_[i].first; q < end;) {
            int taken = 1, pieces = 0;
            const Quad* cut = hidden_.cut(quads_.get(), q, end, taken, pieces);
            if (!cut)
                for (int t = 0; t < taken; ++t) *appendToSpare(count) = quads_[q + t];
            for (int p = 0; p < pieces; ++p) *appendToSpare(count) = cut[p];
            q += taken;
        }
    }
    if (!spareRuns_.empty() && spareRuns_.back().first == count) spareRuns_.pop_back();
    quads_.swap(spareQuads_);
    std::swap(quadCapacity_, spareCapacity_);
    quadCount_ = count;
    runs_.swap(spareRuns_);
}

Quad* Renderer::appendToSpare(int& count) {
    if (count == spareCapacity_) {
        const int capacity = std::max(spareCapacity_ * 2, quadCapacity_);
        std::unique_ptr<Quad[]> bigger(new Quad[capacity]);
        if (count > 0) std::memcpy(bigger.get(), spareQuads_.get(), sizeof(Quad) * count);
        spareQuads_ = std::move(bigger);
        spareCapacity_ = capacity;
    }
    return &spareQuads_[count++];
}

double Renderer::screenPixels() const {
    if (framebufferWidth_ > 0 && framebufferHeight_ > 0) return double(framebufferWidth_) * framebufferHeight_;
    return double(width_) * height_;
}

FilledPixels Renderer::filledPixels() const {
    FilledPixels filled;
    if (width_ <= 0 || height_ <= 0) return filled;
    const double pixelsPerUnit = screenPixels() / (double(width_) * height_);
    for (size_t i = 0; i < runs_.size(); ++i) {
        double area = 0;
        for (int q = runs_[i].first; q < runEnd(i); ++q)
            area += clippedQuadArea(quads_[q], left_, bottom_, left_ + width_, bottom_ + height_);
        (runs_[i].drawnBlend == BlendMode::Opaque ? filled.opaque : filled.blended) += area * pixelsPerUnit;
    }
    return filled;
}

void Renderer::startRun(Texture2D* texture, BlendMode blend) {
    runTexture_ = texture;
    runBlend_ = blend;
    Texture2D* drawn = texture ? texture : whiteTexture();
    // A run left empty (nothing allocated since it started) is dropped, and a run that goes on
    // with what the one before it used (null, then the white texture) continues that one.
    if (!runs_.empty() && runs_.back().first == quadCount_) runs_.pop_back();
    if (!runs_.empty() && runs_.back().texture == drawn && runs_.back().blend == blend) return;
    runs_.push_back(Run{drawn, blend, quadCount_, blend, Shading::Tinted});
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
