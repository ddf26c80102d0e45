/*
 * Turns UTF-8 text into a tightly packed bitmap of premultiplied white pixels. rasterize checks
 * the size, takes the font from a cache that starts the library and opens the file on first use,
 * measures the text and only then draws it, so an oversized text never becomes a surface. Cached
 * fonts are shared between calls, so the outline set on one goes back to 0 on each way out after
 * it was set. A failure gives back an empty TextBitmap.
 */
#include "engine/render/sdl/SdlFontRasterizer.h"

#include "engine/core/Backend.h"
#include "engine/core/Log.h"
#include "engine/render/sdl/TtfLibrary.h"

#include <SDL.h>

#include <cstring>

namespace bb {

// Leaves the backend slot first, so that it does not keep a pointer to a destroyed object. Fonts
// have to be closed before Quit, and a library that never started has neither to undo.
SdlFontRasterizer::~SdlFontRasterizer() {
    if (Backend<FontRasterizer>::get() == this) Backend<FontRasterizer>::install(nullptr);
    if (!started_) return;
    for (auto& entry : fonts_) ttf_->CloseFont(entry.second);
    ttf_->Quit();
}

SdlFontRasterizer* SdlFontRasterizer::shared() {
    static SdlFontRasterizer rasterizer;
    return &rasterizer;
}

// Failures are not remembered: a library that did not start or a font that did not open is tried
// again by the next call. The key holds the size too, so one file at 12 and at 24 is opened twice.
TTF_Font* SdlFontRasterizer::font(const std::string& path, int size) {
    if (!started_) {
        ttf_ = TtfLibrary::get();
        if (!ttf_) return nullptr;
        if (ttf_->Init() != 0) {
            log("SdlFontRasterizer: cannot start SDL_ttf: %s", TTF_GetError());
            return nullptr;
        }
        started_ = true;
    }
    const auto key = std::make_pair(path, size);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second;
    TTF_Font* opened = ttf_->OpenFont(path.c_str(), size);
    if (!opened) {
        log("SdlFontRasterizer: cannot open font %s: %s", path.c_str(), TTF_GetError());
        return nullptr;
    }
    ttf_->SetFontWrappedAlign(opened, TTF_WRAPPED_ALIGN_CENTER);
    fonts_[key] = opened;
    return opened;
}

namespace {

// Measures the text line by line (as the wrapped drawing lays it out) before drawing it.
bool fitsBitmap(const TtfLibrary& ttf, TTF_Font* font, const char* text) {
    const int lineHeight = ttf.FontLineSkip(font);
    int lines = 0;
    const char* start = text;
    for (;;) {
        const char* end = std::strchr(start, '\n');
        const std::string line(start, end ? size_t(end - start) : std::strlen(start));
        int width = 0, height = 0;
        // An empty line is measured as a space. "a\n\nb" is measured as three lines, "a", " " and
        // "b", so the blank one counts towards the height.
        if (ttf.SizeUTF8(font, line.empty() ? " " : line.c_str(), &width, &height) != 0) return false;
        if (width > FontRasterizer::kMaxBitmapSide) return false;
        // Widened to 64 bits before multiplying, so that a text of very many lines cannot overflow
        // the product and pass the check.
        if (int64_t(++lines) * lineHeight > FontRasterizer::kMaxBitmapSide) return false;
        if (!end) return true;
        start = end + 1;
    }
}

}  // namespace

TextBitmap SdlFontRasterizer::rasterize(const std::string& text, const std::string& fontPath, int size, int outline) {
    TextBitmap bitmap;
    if (size <= 0 || size > kMaxFontPixels) {
        log("SdlFontRasterizer: font size %d is not between 1 and %d", size, kMaxFontPixels);
        return bitmap;
    }
    TTF_Font* f = font(fontPath, size);
    if (!f) return bitmap;
    ttf_->SetFontOutline(f, outline > 0 ? outline : 0);
    // An empty string still has the height of a line, so a label keeps its place.
    const char* drawn = text.empty() ? " " : text.c_str();
    if (!fitsBitmap(*ttf_, f, drawn)) {
        ttf_->SetFontOutline(f, 0);
        log("SdlFontRasterizer: text of %zu bytes would draw larger than %d pixels", text.size(), kMaxBitmapSide);
        return bitmap;
    }
    const SDL_Color white = {255, 255, 255, 255};
    SDL_Surface* surface = ttf_->RenderUTF8_Blended_Wrapped(f, drawn, white, 0);  // 0: wrap at '\n' only
    ttf_->SetFontOutline(f, 0);
    if (!surface) {
        log("SdlFontRasterizer: cannot draw text: %s", TTF_GetError());
        return bitmap;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) {
        log("SdlFontRasterizer: cannot convert text: %s", SDL_GetError());
        return bitmap;
    }
    bitmap.width = rgba->w;
    bitmap.height = rgba->h;
    bitmap.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are found by pitch, which may be larger than width * 4, while the output has no
        // padding between rows.
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        uint8_t* out = &bitmap.rgba[static_cast<size_t>(y) * rgba->w * 4];
        for (int x = 0; x < rgba->w; ++x) {
            // White glyphs: premultiplied colour is the coverage itself.
            const uint8_t a = row[x * 4 + 3];
            out[x * 4] = out[x * 4 + 1] = out[x * 4 + 2] = a;
            out[x * 4 + 3] = a;
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return bitmap;
}

}  // namespace bb
