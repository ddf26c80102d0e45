#pragma once

#include <cstddef>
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
// (render/sdl/SdlFontRasterizer) is installed by app/ (VideoBackends).
//
// Limits, so that a label cannot stall a frame or eat memory (SDL_ttf's wrapped drawing grows
// quadratically with the line count: 8,000 lines took seconds): a label draws at most
// kMaxTextBytes bytes and kMaxTextLines lines of its text (the rest is cut, with one log line),
// and a rasterizer refuses a size above kMaxFontPixels or a bitmap with a side above
// kMaxBitmapSide (empty + one log line), measured before drawing.
class FontRasterizer {
public:
    static constexpr size_t kMaxTextBytes = 4096;
    static constexpr int kMaxTextLines = 64;
    static constexpr int kMaxFontPixels = 512;
    static constexpr int kMaxBitmapSide = 4096;

    virtual ~FontRasterizer() = default;
    virtual TextBitmap rasterize(const std::string& text, const std::string& fontPath, int size,
                                 int outline = 0) = 0;  // empty + log line on failure
};

}  // namespace bb
