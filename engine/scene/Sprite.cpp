#include "engine/scene/Sprite.h"

#include "engine/core/Create.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/resources/SpriteFrame.h"

#include <algorithm>
#include <cstring>

namespace bb {
namespace {

Rect wholeTexture(const Texture2D* texture) {
    return Rect(0, 0, static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh()));
}

// The texture coordinates of `rect` (texture pixels, top-left origin) at a quad's corners.
void writeTextureCoordinates(QuadTexCoords& out, const Rect& rect, const Texture2D& texture, bool flippedX,
                             bool flippedY) {
    const float w = static_cast<float>(texture.getPixelsWide());
    const float h = static_cast<float>(texture.getPixelsHigh());
    float left = rect.origin.x / w, right = (rect.origin.x + rect.size.width) / w;
    float top = rect.origin.y / h, bottom = (rect.origin.y + rect.size.height) / h;
    if (flippedX) std::swap(left, right);
    if (flippedY) std::swap(top, bottom);
    // Corners in the renderer's order: bottom-left, bottom-right, top-left, top-right.
    out = {{left, right, left, right}, {bottom, bottom, top, top}};
}

// Where a part of `original` size that lies at `offset` in it (pixels, top-left origin) falls
// in the content rectangle, as fractions of it (y up). A flipped picture mirrors within the
// original rectangle, and so do its parts.
Rect placement(const Size& partSize, const Vec2& offset, const Size& original, bool flippedX, bool flippedY) {
    const float w = original.width, h = original.height;
    float left = offset.x / w;
    float bottom = (h - offset.y - partSize.height) / h;   // the sheet measures from the top, the node from the bottom
    const float partW = partSize.width / w, partH = partSize.height / h;
    if (flippedX) left = 1.0f - left - partW;
    if (flippedY) bottom = 1.0f - bottom - partH;
    return Rect(left, bottom, partW, partH);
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
    showOutline({});
    showBands({}, {});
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
    showOutline(frame->getOutline());
    showBands(frame->getBands(), frame->getPieces());
}

void Sprite::showOutline(const std::vector<Vec2>& corners) {
    outline_.clear();
    for (const Vec2& texel : corners) outline_.push_back(OutlineCorner{texel, TexCoord(), TexCoord(), 0, 0});
}

void Sprite::showBands(const std::vector<Rect>& bands, const std::vector<Rect>& pieces) {
    bands_.clear();
    pieces_.clear();
    for (const Rect& rect : bands) bands_.push_back(Piece{rect, texCoords_, 0, 0, 0, 0});
    // As many pieces as bands: no band touches a narrower one, and the pieces are the bands.
    if (pieces.size() != bands.size())
        for (const Rect& rect : pieces) pieces_.push_back(Piece{rect, texCoords_, 0, 0, 0, 0});
    updateTextureCoordinates();
    updateQuadPlacement();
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
    writeTextureCoordinates(texCoords_, rect_, *texture_, flippedX_, flippedY_);
    for (std::vector<Piece>* parts : {&bands_, &pieces_})
        for (Piece& piece : *parts) writeTextureCoordinates(piece.texCoords, piece.rect, *texture_, flippedX_, flippedY_);
    // A corner shows its own texel whatever the flips: they mirror where it lies instead.
    const float w = static_cast<float>(texture_->getPixelsWide()), h = static_cast<float>(texture_->getPixelsHigh());
    for (OutlineCorner& corner : outline_) {
        corner.u = corner.texel.x / w;
        corner.v = corner.texel.y / h;
    }
}

void Sprite::updateQuadPlacement() {
    if (originalSize_.width <= 0 || originalSize_.height <= 0) {
        quadPart_ = Rect(0, 0, 1, 1);
        return;
    }
    quadPart_ = placement(rect_.size, offsetInOriginal_, originalSize_, flippedX_, flippedY_);
    for (std::vector<Piece>* parts : {&bands_, &pieces_})
        for (Piece& piece : *parts) placePiece(piece);
    for (OutlineCorner& corner : outline_) placeOutlineCorner(corner);
}

void Sprite::placeOutlineCorner(OutlineCorner& corner) const {
    const float w = originalSize_.width, h = originalSize_.height;
    const float x = offsetInOriginal_.x + corner.texel.x - rect_.origin.x;
    const float y = offsetInOriginal_.y + corner.texel.y - rect_.origin.y;
    corner.x = flippedX_ ? (w - x) / w : x / w;
    corner.y = flippedY_ ? y / h : (h - y) / h;
}

void Sprite::placePiece(Piece& piece) const {
    const float w = originalSize_.width, h = originalSize_.height;
    // Whole pixels of the original picture (top-left origin), so exact in floats.
    const float x0 = offsetInOriginal_.x + piece.rect.origin.x - rect_.origin.x;
    const float y0 = offsetInOriginal_.y + piece.rect.origin.y - rect_.origin.y;
    const float x1 = x0 + piece.rect.size.width, y1 = y0 + piece.rect.size.height;
    // A flipped picture mirrors within the original rectangle (its texture coordinates swap).
    piece.left = flippedX_ ? (w - x1) / w : x0 / w;
    piece.right = flippedX_ ? (w - x0) / w : x1 / w;
    piece.bottom = flippedY_ ? y0 / h : (h - y1) / h;
    piece.top = flippedY_ ? y1 / h : (h - y0) / h;
}

void Sprite::displayedColorChanged() {
    const unsigned a = displayedOpacity_;
    vertexColour_[0] = static_cast<uint8_t>((displayedColor_.r * a + 127) / 255);
    vertexColour_[1] = static_cast<uint8_t>((displayedColor_.g * a + 127) / 255);
    vertexColour_[2] = static_cast<uint8_t>((displayedColor_.b * a + 127) / 255);
    vertexColour_[3] = static_cast<uint8_t>(a);
}

namespace {

// The texture coordinates and colour of a quad's corners, the positions left to the caller.
inline void writeLook(QuadVertex* v, const QuadTexCoords& texCoords, const uint8_t colour[4]) {
    for (int i = 0; i < 4; ++i) {
        v[i].u = texCoords.u[i];
        v[i].v = texCoords.v[i];
        std::memcpy(&v[i].r, colour, 4);
    }
}

// Writes a sprite's quad: `texCoords` and `colour` as they are; the positions span `part` of the
// node's content rectangle (0, 0)-(w, h), mapped to the world by `m`.
inline void writeQuad(QuadVertex* v, const QuadTexCoords& texCoords, const uint8_t colour[4],
                      const AffineTransform& m, float w, float h, const Rect& part) {
    writeLook(v, texCoords, colour);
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
    if (!texture_ || vertexColour_[3] == 0) return;
    const std::vector<Rect>& insides = frame_ ? frame_->getOpaqueInsides() : texture_->getOpaqueInsides();
    if (!insides.empty()) handOpaqueInsides(renderer, m, insides, frame_ ? &frame_->getFurtherOpaqueInsides() : nullptr);
    if (!outline_.empty() && drawsOutline_ && renderer.drawsOutlines()) {
        drawOutline(renderer, m);
        return;
    }
    if (!bands_.empty()) {
        // Unturned, a band's corner on a wider neighbour's edge lies on that edge exactly: both
        // have the same y, bit for bit, and an edge along a pixel row has no slope to round. Only
        // a turned sprite needs the pieces that share whole edges.
        const bool unturned = m.b == 0 && m.c == 0;
        drawPieces(renderer, m, unturned || pieces_.empty() ? bands_ : pieces_);
        return;
    }
    // Usually the quad continues the current run: that path makes no call, so it saves no
    // registers either. Otherwise the renderer starts a run or grows first.
    QuadVertex* v = renderer.allocateQuadInRun(texture_, blend_);
    if (!v) {
        drawStartingRun(renderer, m);
        return;
    }
    writeQuad(v, texCoords_, vertexColour_, m, contentSize_.width, contentSize_.height, quadPart_);
}

// What is under the opaque insides of the frame (or of the whole texture shown without one) is
// hidden when the sprite is drawn unturned and unskewed (a flip or a scale is fine), at full
// opacity and not added onto the picture.
void Sprite::handOpaqueInsides(Renderer& renderer, const AffineTransform& m, const std::vector<Rect>& insides,
                               const std::vector<Rect>* further) {
    if (m.b != 0 || m.c != 0 || vertexColour_[3] != 255 || blend_ == BlendMode::Additive) return;
    if (frame_ ? !isFrameDisplayed(frame_) : !(rect_ == wholeTexture(texture_))) return;
    handOccluders(renderer, m, insides, false);
    if (further) handOccluders(renderer, m, *further, true);
}

void Sprite::handOccluders(Renderer& renderer, const AffineTransform& m, const std::vector<Rect>& insides,
                           bool further) {
    const float w = contentSize_.width, h = contentSize_.height;
    for (const Rect& inside : insides) {
        const Vec2 offset = offsetInOriginal_ + inside.origin - rect_.origin;
        const Rect part = placement(inside.size, offset, originalSize_, flippedX_, flippedY_);
        const float x0 = m.tx + m.a * part.origin.x * w, x1 = m.tx + m.a * (part.origin.x + part.size.width) * w;
        const float y0 = m.ty + m.d * part.origin.y * h, y1 = m.ty + m.d * (part.origin.y + part.size.height) * h;
        renderer.addOccluder(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1), further);
    }
}

void Sprite::drawStartingRun(Renderer& renderer, const AffineTransform& m) {
    writeQuad(renderer.allocateQuad(texture_, blend_), texCoords_, vertexColour_, m, contentSize_.width,
              contentSize_.height, quadPart_);
}

void Sprite::drawPieces(Renderer& renderer, const AffineTransform& m, const std::vector<Piece>& parts) {
    const float w = contentSize_.width, h = contentSize_.height;
    for (const Piece& piece : parts) {
        QuadVertex* v = renderer.allocateQuad(texture_, blend_);
        writeLook(v, piece.texCoords, vertexColour_);
        // Each corner on its own from its two edges (not as a sum of edge vectors), so a corner
        // two pieces share comes out the same in both.
        const float xs[4] = {piece.left, piece.right, piece.left, piece.right};
        const float ys[4] = {piece.bottom, piece.bottom, piece.top, piece.top};
        for (int i = 0; i < 4; ++i) {
            const float x = xs[i] * w, y = ys[i] * h;
            v[i].x = m.tx + m.a * x + m.c * y;
            v[i].y = m.ty + m.b * x + m.d * y;
        }
    }
}

// The outline as a fan from its first corner, two triangles a quad: quad k holds corners 0, k,
// k + 1 and k + 2 (the last one of an odd count repeats k + 1, a triangle of no area). Each
// triangle shares whole edges with its neighbours, turned or not, so no pixel is filled twice
// or left out between them.
void Sprite::drawOutline(Renderer& renderer, const AffineTransform& m) {
    const float w = contentSize_.width, h = contentSize_.height;
    const size_t n = outline_.size();
    auto place = [&](QuadVertex& v, const OutlineCorner& corner) {
        const float x = corner.x * w, y = corner.y * h;
        v.x = m.tx + m.a * x + m.c * y;
        v.y = m.ty + m.b * x + m.d * y;
        v.u = corner.u;
        v.v = corner.v;
        std::memcpy(&v.r, vertexColour_, 4);
    };
    for (size_t k = 1; k + 1 < n; k += 2) {
        // The renderer draws corners (0, 1, 2) and (2, 1, 3): the triangles (k, 0, k + 1) and
        // (k + 1, 0, k + 2) of the fan.
        QuadVertex* v = renderer.allocateQuad(texture_, blend_);
        place(v[0], outline_[k]);
        place(v[1], outline_[0]);
        place(v[2], outline_[k + 1]);
        place(v[3], outline_[std::min(k + 2, n - 1)]);
    }
}

}  // namespace bb
