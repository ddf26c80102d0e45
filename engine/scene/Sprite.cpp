#include "engine/scene/Sprite.h"

#include "engine/core/Create.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/resources/SpriteFrame.h"

#include <cstring>

namespace bb {
namespace {

Rect wholeTexture(const Texture2D* texture) {
    return Rect(0, 0, static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh()));
}

}  // namespace

Sprite* Sprite::create() {
    return initAndAutorelease(new Sprite());
}

Sprite* Sprite::create(const std::string& imageFile) {
    return initAndAutorelease(new Sprite(), &Sprite::initWithFile, imageFile);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) {
        log("Sprite: no texture");
        return nullptr;
    }
    return createWithTexture(texture, wholeTexture(texture));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rectInPixels) {
    return initAndAutorelease(new Sprite(), &Sprite::initWithTexture, texture, rectInPixels);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return initAndAutorelease(new Sprite(), &Sprite::initWithSpriteFrame, frame);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) return nullptr;   // the cache logged it, once per name
    return createWithSpriteFrame(frame);
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    displayedColorChanged();
    return true;
}

bool Sprite::initWithFile(const std::string& imageFile) {
    Texture2D* texture = TextureCache::getInstance()->addImage(imageFile);
    if (!texture) return false;  // the cache logged why
    return initWithTexture(texture, wholeTexture(texture));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rectInPixels) {
    if (!texture) {
        log("Sprite: no texture");
        return false;
    }
    if (!init()) return false;
    assignRetained(texture_, texture);
    setTextureRect(rectInPixels);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Sprite: no sprite frame");
        return false;
    }
    if (!init()) return false;
    setSpriteFrame(frame);
    return true;
}

Sprite::~Sprite() {
    if (texture_) texture_->release();
    if (frame_) frame_->release();
}

void Sprite::setTexture(Texture2D* texture) {
    assignRetained(texture_, texture);
    assignRetained(frame_, static_cast<SpriteFrame*>(nullptr));
    setTextureRect(texture ? wholeTexture(texture) : Rect::ZERO);
}

void Sprite::setTexture(const std::string& imageFile) {
    Texture2D* texture = TextureCache::getInstance()->addImage(imageFile);
    if (texture) setTexture(texture);
}

void Sprite::setTextureRect(const Rect& rectInPixels) {
    show(rectInPixels, Vec2(), rectInPixels.size);
}

void Sprite::show(const Rect& rectInPixels, const Vec2& offsetInOriginal, const Size& originalSize) {
    rect_ = rectInPixels;
    offsetInOriginal_ = offsetInOriginal;
    originalSize_ = originalSize;
    setContentSize(originalSize);
    updateTextureCoordinates();
    updateQuadPlacement();
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    assignRetained(frame_, frame);
    assignRetained(texture_, frame->getTexture());
    show(frame->getRect(), frame->getOffsetInOriginal(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) return;   // the cache logged it, once per name
    setSpriteFrame(frame);
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == texture_ && frame->getRect() == rect_;
}

void Sprite::setFlippedX(bool flipped) {
    flippedX_ = flipped;
    updateTextureCoordinates();
    updateQuadPlacement();
}

void Sprite::setFlippedY(bool flipped) {
    flippedY_ = flipped;
    updateTextureCoordinates();
    updateQuadPlacement();
}

void Sprite::updateTextureCoordinates() {
    if (!texture_ || texture_->getPixelsWide() <= 0 || texture_->getPixelsHigh() <= 0) return;
    const float w = static_cast<float>(texture_->getPixelsWide());
    const float h = static_cast<float>(texture_->getPixelsHigh());
    float left = rect_.origin.x / w, right = (rect_.origin.x + rect_.size.width) / w;
    float top = rect_.origin.y / h, bottom = (rect_.origin.y + rect_.size.height) / h;
    if (flippedX_) std::swap(left, right);
    if (flippedY_) std::swap(top, bottom);
    // Corners in the renderer's order: bottom-left, bottom-right, top-left, top-right.
    const TexCoord u[4] = {left, right, left, right};
    const TexCoord v[4] = {bottom, bottom, top, top};
    for (int i = 0; i < 4; ++i) {
        quad_.corners[i].u = u[i];
        quad_.corners[i].v = v[i];
    }
}

void Sprite::updateQuadPlacement() {
    const float w = originalSize_.width, h = originalSize_.height;
    if (w <= 0 || h <= 0) {
        quadPart_ = Rect(0, 0, 1, 1);
        return;
    }
    // The sheet measures from the picture's top, the node from its bottom.
    float left = offsetInOriginal_.x / w;
    float bottom = (h - offsetInOriginal_.y - rect_.size.height) / h;
    const float partW = rect_.size.width / w, partH = rect_.size.height / h;
    // A flipped picture mirrors within the original rectangle, and so does its kept part.
    if (flippedX_) left = 1.0f - left - partW;
    if (flippedY_) bottom = 1.0f - bottom - partH;
    quadPart_ = Rect(left, bottom, partW, partH);
}

void Sprite::displayedColorChanged() {
    const unsigned a = displayedOpacity_;
    const uint8_t r = static_cast<uint8_t>((displayedColor_.r * a + 127) / 255);
    const uint8_t g = static_cast<uint8_t>((displayedColor_.g * a + 127) / 255);
    const uint8_t b = static_cast<uint8_t>((displayedColor_.b * a + 127) / 255);
    for (QuadVertex& corner : quad_.corners) {
        corner.r = r;
        corner.g = g;
        corner.b = b;
        corner.a = static_cast<uint8_t>(a);
    }
}

namespace {

// Writes a sprite's quad: `ready` holds its texture coordinates and colour; the positions span
// `part` of the node's content rectangle (0, 0)-(w, h), mapped to the world by `m`.
inline void writeQuad(QuadVertex* v, const Quad& ready, const AffineTransform& m, float w, float h,
                      const Rect& part) {
    std::memcpy(v, ready.corners, sizeof(Quad));
    const float x = part.origin.x * w, y = part.origin.y * h;
    const float pw = part.size.width * w, ph = part.size.height * h;
    const float ox = m.tx + m.a * x + m.c * y, oy = m.ty + m.b * x + m.d * y;  // the quad's bottom-left
    const float ax = m.a * pw, ay = m.b * pw;  // the quad's x edge in world units
    const float cx = m.c * ph, cy = m.d * ph;  // its y edge
    v[0].x = ox;
    v[0].y = oy;
    v[1].x = ox + ax;
    v[1].y = oy + ay;
    v[2].x = ox + cx;
    v[2].y = oy + cy;
    v[3].x = ox + ax + cx;
    v[3].y = oy + ay + cy;
}

}  // namespace

void Sprite::draw(Renderer& renderer, const AffineTransform& m) {
    if (!texture_ || quad_.corners[0].a == 0) return;
    // Usually the quad continues the current run: that path makes no call, so it saves no
    // registers either. Otherwise the renderer starts a run or grows first.
    QuadVertex* v = renderer.allocateQuadInRun(texture_, blend_);
    if (!v) {
        drawStartingRun(renderer, m);
        return;
    }
    writeQuad(v, quad_, m, contentSize_.width, contentSize_.height, quadPart_);
}

void Sprite::drawStartingRun(Renderer& renderer, const AffineTransform& m) {
    writeQuad(renderer.allocateQuad(texture_, blend_), quad_, m, contentSize_.width, contentSize_.height,
              quadPart_);
}

}  // namespace bb
