#include "engine/resources/sdl/SdlImageDecoder.h"

#include "engine/core/Backend.h"
#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/PictureHeader.h"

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
    image.rgba.assign(static_cast<size_t>(surface->w) * surface->h * 4, 0);  // colour-keyed pixels stay clear
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(image.rgba.data(), surface->w, surface->h, 32,
                                                             surface->w * 4, SDL_PIXELFORMAT_RGBA32);
    // A copy, not a blend: the picture's own alpha goes into the buffer as it is.
    const bool copied = target && SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE) == 0 &&
                        SDL_BlitSurface(surface, nullptr, target, nullptr) == 0;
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
        const int rows = surface->h - y < kBandRows ? surface->h - y : kBandRows;
        SDL_Rect from{0, y, surface->w, rows};
        // A colour-keyed pixel is skipped by the blit, so it must find the band transparent.
        std::fill(band.begin(), band.end(), 0);
        ok = SDL_BlitSurface(surface, &from, target, nullptr) == 0;
        if (ok) sink.band(y, rows, band.data());
    }
    if (!ok) log("SdlImageDecoder: cannot convert the picture: %s", SDL_GetError());
    if (target) SDL_FreeSurface(target);
    SDL_FreeSurface(surface);
    return ok;
}

SDL_Surface* SdlImageDecoder::load(const uint8_t* data, size_t size) {
    // The size comes from the header first: a picture too large to be a texture is refused
    // before the decoder allocates for it. Only PNG and JPEG are decoded, each by its own
    // decoder, so no other format's reader ever sees a file from an asset tree or a download.
    PictureHeader header;
    std::string why;
    if (!PictureHeader::readDecodable(data, size, header, why)) {
        log("SdlImageDecoder: %s", why.c_str());
        return nullptr;
    }
    if (size > 0x7FFFFFFF) {
        log("SdlImageDecoder: refusing a picture file of %zu bytes", size);
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!stream) return nullptr;
    // The format's own loader, never IMG_LoadTyped_RW: that one tries every format whose
    // signature it finds first (its type only names the formats without one), so bytes with
    // a JPEG header that its JPEG check refused and "<svg" further on were drawn as an SVG.
    SDL_Surface* surface = header.format == PictureHeader::Format::Png ? IMG_LoadPNG_RW(stream) : IMG_LoadJPG_RW(stream);
    SDL_RWclose(stream);
    if (!surface) {
        log("SdlImageDecoder: not a picture: %s", IMG_GetError());
        return nullptr;
    }
    if (surface->w != header.width || surface->h != header.height) {
        log("SdlImageDecoder: the picture is %dx%d, not the %dx%d its header says", surface->w, surface->h,
            header.width, header.height);
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

DecodedImage loadImageFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log("loadImageFile: cannot open %s", path.c_str());
        return {};
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return SdlImageDecoder::shared()->decode(bytes.data(), bytes.size());
}

}  // namespace bb
