/*
 * Turns text into bitmaps and draws them as textured quads in the node tree. The setters for text,
 * font and outline width store their values and then call rasterize(), which reads those members,
 * so a member must be set before the call. rasterize() asks the installed FontRasterizer for a
 * glyph bitmap, and for a second one when an outline is on, and keeps both as retained textures.
 * draw() then works from the textures and stored sizes alone, so colour and shadow changes appear
 * on the next draw without a new bitmap.
 */
#include "engine/scene/Label.h"

#include "engine/core/Backend.h"
#include "engine/core/Create.h"
#include "engine/core/Log.h"
#include "engine/render/FontRasterizer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/NodeServices.h"

#include <algorithm>
#include <cmath>

namespace bb {

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize) {
    return initAndAutorelease(new Label(), &Label::initWithTTF, text, fontFile, fontSize);
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    text_ = text;
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    // A missing font leaves an empty label (one log line) rather than a null that game code
    // would have to test at every text.
    if (!text_.empty() || !fontFile_.empty()) rasterize();
    return true;
}

Label::~Label() {
    if (texture_) texture_->release();
    if (outlineTexture_) outlineTexture_->release();
}

void Label::setString(const std::string& text) {
    // Layout code may set the same string again and again; the early return keeps that from
    // costing a new bitmap and texture upload.
    if (text == text_) return;
    text_ = text;
    rasterize();
}

void Label::setTTFFont(const std::string& fontFile, float fontSize) {
    if (fontFile == fontFile_ && fontSize == fontSize_) return;
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    rasterize();
}

void Label::setTextColor(const Color4B& color) { textColor_ = color; }

void Label::enableShadow(const Color4B& color, const Size& offset) {
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
}

void Label::enableOutline(const Color4B& color, int width) {
    // The colour is stored before the width test because it is a vertex colour: it takes effect
    // even when the width is unchanged and the bitmap is kept.
    outlineColor_ = color;
    if (width == outlineWidth_) return;
    outlineWidth_ = width > 0 ? width : 0;
    rasterize();
}

void Label::disableEffects() {
    shadow_ = false;
    if (outlineWidth_ > 0) {
        outlineWidth_ = 0;
        // draw() decides by this pointer, so clearing it is what removes the outline. The glyph
        // bitmap was made with outline width 0 and stays valid, so nothing is rasterised again.
        assignRetained(outlineTexture_, static_cast<Texture2D*>(nullptr));
    }
}

float Label::rasterScale() {
    const float scale = NodeServices::current().view().getScaleY();
    return scale > 1.f ? scale : 1.f;
}

namespace {

// The text as drawn: at most FontRasterizer::kMaxTextBytes bytes (cut on a character boundary)
// and kMaxTextLines lines.
std::string drawableText(const std::string& text, bool& cut) {
    // The cut is made in bytes first. If the first byte left out is a UTF-8 continuation byte
    // (10xxxxxx), the end moves back to that character's lead byte and drops it whole: with a
    // limit of 10 and a three-byte character starting at 9, the text ends at 9.
    size_t end = std::min(text.size(), FontRasterizer::kMaxTextBytes);
    if (end < text.size())
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;   // inside a character
    // The first line needs no newline, so counting starts at 1. The newline that would open one
    // line too many is dropped with what follows: with a limit of 2, "a\nb\nc" becomes "a\nb".
    int lines = 1;
    for (size_t i = 0; i < end; ++i)
        if (text[i] == '\n' && ++lines > FontRasterizer::kMaxTextLines) {
            end = i;
            break;
        }
    cut = end < text.size();
    return text.substr(0, end);
}

// A bitmap drawn at `scale` pixels per point, measured in points.
Size sizeInPoints(const TextBitmap& bitmap, float scale) {
    return Size(static_cast<float>(bitmap.width) / scale, static_cast<float>(bitmap.height) / scale);
}

}  // namespace

void Label::rasterize() {
    FontRasterizer* rasterizer = Backend<FontRasterizer>::get();
    if (!rasterizer) {
        log("Label: no font rasterizer installed; '%s' is not drawn", text_.c_str());
        return;
    }
    const std::string path = FileUtils::getInstance()->fullPathForFilename(fontFile_);
    if (path.empty()) {
        log("Label: font not found: '%s'", fontFile_.c_str());
        return;
    }
    // On a frame larger than the design the text is drawn at the frame's pixel size and shown
    // at its design size, so it stays sharp; on smaller frames it is drawn at the design size.
    const float scale = rasterScale();
    // At a scale of 1.5 a font size of 20 is drawn at 30 pixels; a bitmap 90 pixels wide then gets
    // a content width of 60 points.
    const int pixels = static_cast<int>(std::lround(fontSize_ * scale));
    bool cut = false;
    const std::string drawn = drawableText(text_, cut);
    if (cut)
        log("Label: text of %zu bytes is cut to %zu bytes, %d lines at most", text_.size(), drawn.size(),
            FontRasterizer::kMaxTextLines);
    ++rasterizeCount_;
    TextBitmap glyphs = rasterizer->rasterize(drawn, path, pixels, 0);
    if (glyphs.empty()) return;
    // An existing texture is refilled in place, so a pointer obtained from getTexture() stays the
    // same when the text changes.
    if (texture_)
        texture_->updateWithRGBA(glyphs.rgba.data(), glyphs.width, glyphs.height, Texture2D::Alpha::Premultiplied);
    else
        assignRetained(texture_, Texture2D::createWithRGBA(glyphs.rgba.data(), glyphs.width, glyphs.height,
                                                           Texture2D::Alpha::Premultiplied));
    setContentSize(sizeInPoints(glyphs, scale));

    if (outlineWidth_ > 0) {
        // The outline width is in design units and needs the same scale as the font: width 2 at
        // scale 1.5 becomes 3 pixels. Text, path and pixel size must match the glyph pass, or the
        // two bitmaps would not line up.
        TextBitmap outline = rasterizer->rasterize(drawn, path, pixels, static_cast<int>(std::lround(static_cast<float>(outlineWidth_) * scale)));
        if (!outline.empty()) {
            if (outlineTexture_)
                outlineTexture_->updateWithRGBA(outline.rgba.data(), outline.width, outline.height,
                                                Texture2D::Alpha::Premultiplied);
            else
                assignRetained(outlineTexture_, Texture2D::createWithRGBA(outline.rgba.data(), outline.width,
                                                                          outline.height, Texture2D::Alpha::Premultiplied));
            outlineSize_ = sizeInPoints(outline, scale);
        }
    }
}

void Label::drawTextQuad(Renderer& renderer, const AffineTransform& m, Texture2D* texture, float x, float y,
                         float w, float h, const Color4B& color) const {
    // Colour: the text colour x the displayed node colour; alpha x the displayed opacity; then
    // premultiplied, as the glyph bitmap is.
    const Color3B& node = getDisplayedColor();
    // The products are integers and round down: text alpha 128 at displayed opacity 128 gives 64.
    // Fully transparent text returns before a quad is allocated.
    const unsigned a = color.a * getDisplayedOpacity() / 255;
    if (a == 0) return;
    const auto channel = [a](unsigned c, unsigned n) { return static_cast<uint8_t>(c * n / 255 * a / 255); };
    const uint8_t r = channel(color.r, node.r), g = channel(color.g, node.g), b = channel(color.b, node.b);
    const float x1 = x + w, y1 = y + h;
    QuadVertex* v = renderer.allocateQuad(texture, BlendMode::Alpha);
    // Corners run lower left, lower right, upper left, upper right. The second texture coordinate
    // is 1 on the lower edge and 0 on the upper one, because node y points up.
    v[0] = QuadVertex{m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty, 0, 1, r, g, b, static_cast<uint8_t>(a)};
    v[1] = QuadVertex{m.a * x1 + m.c * y + m.tx, m.b * x1 + m.d * y + m.ty, 1, 1, r, g, b, static_cast<uint8_t>(a)};
    v[2] = QuadVertex{m.a * x + m.c * y1 + m.tx, m.b * x + m.d * y1 + m.ty, 0, 0, r, g, b, static_cast<uint8_t>(a)};
    v[3] = QuadVertex{m.a * x1 + m.c * y1 + m.tx, m.b * x1 + m.d * y1 + m.ty, 1, 0, r, g, b, static_cast<uint8_t>(a)};
}

void Label::draw(Renderer& renderer, const AffineTransform& m) {
    if (!texture_) return;
    const float w = contentSize_.width, h = contentSize_.height;
    const float outlineW = outlineTexture_ ? outlineSize_.width : 0, outlineH = outlineTexture_ ? outlineSize_.height : 0;
    // The outline bitmap is larger by its width on every side; centre it on the glyphs.
    const float ox = (w - outlineW) * 0.5f, oy = (h - outlineH) * 0.5f;
    if (shadow_) {
        // With an outline the shadow is cast by the outline bitmap, so it has the full outlined
        // shape and must use that bitmap's size and centring offset.
        Texture2D* shadowSource = outlineTexture_ ? outlineTexture_ : texture_;
        const float sw = outlineTexture_ ? outlineW : w, sh = outlineTexture_ ? outlineH : h;
        const float sx = (outlineTexture_ ? ox : 0) + shadowOffset_.width;
        const float sy = (outlineTexture_ ? oy : 0) + shadowOffset_.height;
        drawTextQuad(renderer, m, shadowSource, sx, sy, sw, sh, shadowColor_);
    }
    // Later quads cover earlier ones, so the order has to stay shadow, outline, glyphs.
    if (outlineTexture_) drawTextQuad(renderer, m, outlineTexture_, ox, oy, outlineW, outlineH, outlineColor_);
    drawTextQuad(renderer, m, texture_, 0, 0, w, h, textColor_);
}

}  // namespace bb
