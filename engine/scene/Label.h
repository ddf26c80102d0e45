#pragma once

#include "engine/scene/Node.h"

#include <string>

namespace bb {

class Texture2D;

// A line (or lines, split at '\n') of TrueType text. The text is rasterised through the active
// FontRasterizer when the text, font, size or outline changes, never per frame; colour, shadow
// colour and opacity are vertex colours, so changing them costs nothing. Content size = the
// bitmap's size in design units (on a frame larger than the design the bitmap has the frame's
// resolution, so text stays sharp); anchor (0.5, 0.5).
//
// Drawn as up to three quads of the same texture family: shadow (offset, tinted), outline
// (its own bitmap), then the glyphs.
class Label : public Node {
public:
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize);
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setTTFFont(const std::string& fontFile, float fontSize);
    void setFontFile(const std::string& fontFile) { setTTFFont(fontFile, fontSize_); }
    const std::string& getFontFile() const { return fontFile_; }
    void setFontSize(float fontSize) { setTTFFont(fontFile_, fontSize); }
    float getFontSize() const { return fontSize_; }

    void setTextColor(const Color4B& color);        // multiplies with the node colour
    const Color4B& getTextColor() const { return textColor_; }
    // A copy of the text behind it, moved by `offset` (design units, y up), in `color`.
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 128), const Size& offset = Size(2, -2));
    void enableOutline(const Color4B& color, int width);  // width in design units
    void disableEffects();
    bool isShadowEnabled() const { return shadow_; }
    bool isOutlineEnabled() const { return outlineWidth_ > 0; }

    int getRasterizeCount() const { return rasterizeCount_; }  // how often the text was drawn into a bitmap
    Texture2D* getTexture() const { return texture_; }

    void draw(Renderer& renderer, const AffineTransform& world) override;

    ~Label() override;

protected:
    Label() = default;

private:
    void rasterize();
    static float rasterScale();  // frame pixels per design unit, at least 1
    void drawTextQuad(Renderer& renderer, const AffineTransform& m, Texture2D* texture, float x, float y,
                      float w, float h, const Color4B& color) const;

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 12;
    Color4B textColor_ = Color4B::WHITE;
    bool shadow_ = false;
    Color4B shadowColor_ = Color4B(0, 0, 0, 128);
    Size shadowOffset_ = Size(2, -2);
    int outlineWidth_ = 0;
    Color4B outlineColor_ = Color4B::BLACK;
    Texture2D* texture_ = nullptr;         // retained; glyphs
    Texture2D* outlineTexture_ = nullptr;  // retained; outline, when enabled
    Size outlineSize_;
    int rasterizeCount_ = 0;
};

}  // namespace bb
