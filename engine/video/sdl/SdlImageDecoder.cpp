#include "engine/video/sdl/SdlImageDecoder.h"

#include "engine/core/Backend.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>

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
    image.rgba.resize(static_cast<size_t>(surface->w) * surface->h * 4);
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
    if (!data || size == 0) {
        log("SdlImageDecoder: no bytes to decode");
        return {};
    }
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    SDL_Surface* surface = stream ? IMG_Load_RW(stream, 1) : nullptr;
    if (!surface) {
        log("SdlImageDecoder: not a picture: %s", IMG_GetError());
        return {};
    }
    DecodedImage image = fromSurface(surface);
    SDL_FreeSurface(surface);
    return image;
}

bool savePng(const std::string& path, int width, int height, const uint8_t* rgba) {
    if (!rgba || width <= 0 || height <= 0) {
        log("savePng: nothing to write to %s", path.c_str());
        return false;
    }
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
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return SdlImageDecoder::shared()->decode(bytes.data(), bytes.size());
}

}  // namespace bb
