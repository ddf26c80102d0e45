/*
 * Turns encoded picture bytes or files into RGBA8 pixels and writes such pixels back out as PNG.
 * Both decoding paths parse the bytes through load(), then blit the resulting surface onto a
 * second one laid over plain memory, so SDL does the format conversion. One path returns the whole
 * picture, the other hands it to a sink in strips. Failures are logged and come back as an empty
 * image or false.
 */
#include "engine/video/sdl/SdlImageDecoder.h"

#include "engine/core/Backend.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace bb {
namespace {

// Copies any SDL surface into straight RGBA8 bytes, converting straight into the buffer the
// texture will keep: a large picture exists twice (as decoded and as RGBA) at most, never three
// times, which is what sets the game's peak memory when a full-screen background loads.
DecodedImage fromSurface(SDL_Surface* surface) {
    DecodedImage image;
    // Widening the width first makes the whole product size_t arithmetic, not int. A 2048 x 1024
    // picture takes 8,388,608 bytes.
    image.rgba.assign(static_cast<size_t>(surface->w) * surface->h * 4, 0);  // colour-keyed pixels stay clear
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(image.rgba.data(), surface->w, surface->h, 32,
                                                             surface->w * 4, SDL_PIXELFORMAT_RGBA32);
    // A copy, not a blend: the picture's own alpha goes into the buffer as it is.
    const bool copied = target && SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE) == 0 &&
                        SDL_BlitSurface(surface, nullptr, target, nullptr) == 0;
    // Frees only the surface header: the pixels belong to image.rgba, which must not be
    // reallocated while target exists.
    if (target) SDL_FreeSurface(target);
    if (!copied) {
        log("SdlImageDecoder: cannot convert the picture: %s", SDL_GetError());
        return {};
    }
    image.width = surface->w;
    image.height = surface->h;
    return image;
}

}  // namespace

SdlImageDecoder::SdlImageDecoder() { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); }

SdlImageDecoder::~SdlImageDecoder() {
    // Clears the slot only if this decoder still fills it, so a backend installed later is left
    // alone and no dangling pointer stays behind.
    if (Backend<ImageDecoder>::get() == this) Backend<ImageDecoder>::install(nullptr);
}

SdlImageDecoder* SdlImageDecoder::shared() {
    static SdlImageDecoder decoder;
    return &decoder;
}

DecodedImage SdlImageDecoder::decode(const uint8_t* data, size_t size) {
    SDL_Surface* surface = load(data, size);
    if (!surface) return {};
    DecodedImage image = fromSurface(surface);
    SDL_FreeSurface(surface);
    return image;
}

// The sink hears begin() once, then the strips from top to bottom. One buffer serves them all, so
// the sink must use or copy the rows before band() returns. False can also come after some strips
// were delivered, when a later blit fails.
bool SdlImageDecoder::decodeInBands(const uint8_t* data, size_t size, ImageBandSink& sink) {
    constexpr int kBandRows = 32;
    SDL_Surface* surface = load(data, size);
    if (!surface) return false;
    bool ok = sink.begin(surface->w, surface->h);
    std::vector<uint8_t> band(static_cast<size_t>(surface->w) * kBandRows * 4);
    SDL_Surface* target = ok ? SDL_CreateRGBSurfaceWithFormatFrom(band.data(), surface->w, kBandRows, 32,
                                                                  surface->w * 4, SDL_PIXELFORMAT_RGBA32)
                             : nullptr;
    ok = target && SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE) == 0;
    for (int y = 0; ok && y < surface->h; y += kBandRows) {
        // The last strip may be shorter: 70 rows arrive as 32, 32 and 6, at y = 0, 32 and 64.
        const int rows = surface->h - y < kBandRows ? surface->h - y : kBandRows;
        SDL_Rect from{0, y, surface->w, rows};
        // A colour-keyed pixel is skipped by the blit, so it must find the band transparent.
        std::fill(band.begin(), band.end(), 0);
        // With no destination rectangle the rows land at the top of the buffer, whatever y is.
        ok = SDL_BlitSurface(surface, &from, target, nullptr) == 0;
        if (ok) sink.band(y, rows, band.data());
    }
    if (!ok) log("SdlImageDecoder: cannot convert the picture: %s", SDL_GetError());
    if (target) SDL_FreeSurface(target);
    SDL_FreeSurface(surface);
    return ok;
}

// Returns a surface the caller must free, or null after logging.
SDL_Surface* SdlImageDecoder::load(const uint8_t* data, size_t size) {
    if (!data || size == 0) {
        log("SdlImageDecoder: no bytes to decode");
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    // The 1 hands the stream to SDL_image, which closes it on failure too.
    SDL_Surface* surface = stream ? IMG_Load_RW(stream, 1) : nullptr;
    if (!surface) log("SdlImageDecoder: not a picture: %s", IMG_GetError());
    return surface;
}

bool savePng(const std::string& path, int width, int height, const uint8_t* rgba) {
    if (!rgba || width <= 0 || height <= 0) {
        log("savePng: nothing to write to %s", path.c_str());
        return false;
    }
    // The cast only satisfies SDL's signature; saving reads the pixels. Rows must be tightly
    // packed, width * 4 bytes each.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height,
                                                              32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log("savePng: %s", SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) log("savePng: cannot write %s: %s", path.c_str(), IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

DecodedImage loadImageFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log("loadImageFile: cannot open %s", path.c_str());
        return {};
    }
    // An empty file gives zero bytes, which load() rejects, so the result is an empty image.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return SdlImageDecoder::shared()->decode(bytes.data(), bytes.size());
}

}  // namespace bb
