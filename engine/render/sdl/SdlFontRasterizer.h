#pragma once

#include "engine/render/FontRasterizer.h"

#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace bb {

struct TtfLibrary;

// FontRasterizer through SDL_ttf. Opened fonts are kept per (file, size) for the process.
//
// Implements: FontRasterizer for UTF-8 text, '\n' lines centred, outlines.
// Does not implement: wrapping to a width, kerning control, right-to-left shaping.
class SdlFontRasterizer : public FontRasterizer {
public:
    SdlFontRasterizer() = default;
    ~SdlFontRasterizer() override;
    TextBitmap rasterize(const std::string& text, const std::string& fontPath, int size, int outline) override;

    static SdlFontRasterizer* shared();  // the one the views install

private:
    TTF_Font* font(const std::string& path, int size);
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    bool started_ = false;
    const TtfLibrary* ttf_ = nullptr;   // opened with the first font: the program does not load it before
};

}  // namespace bb
