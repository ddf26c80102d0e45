#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bb {

// Text drawn into a bitmap: RGBA8, rows top to bottom, white with the glyph coverage as alpha
// (premultiplied, so every channel equals alpha). The label tints it with its vertex colour,
// which is why a colour change needs no new bitmap.
struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    bool empty() const { return rgba.empty(); }
};

// Rasterises UTF-8 text with a TrueType font at a size in pixels; '\n' starts a new line,
// lines are centred. `outline` > 0 draws the glyphs' outline of that width instead of the
// glyphs. Installed as Backend<FontRasterizer> (engine/core/Backend.h); SDL_ttf
// (video/sdl/SdlFontRasterizer) is installed by the views.
class FontRasterizer {
public:
    virtual ~FontRasterizer() = default;
    virtual TextBitmap rasterize(const std::string& text, const std::string& fontPath, int size,
                                 int outline = 0) = 0;  // empty + log line on failure
};

}  // namespace bb
