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

// Copies any SDL surface into straight RGBA8 bytes.
DecodedImage fromSurface(SDL_Surface* surface) {
    DecodedImage image;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        log("SdlImageDecoder: cannot convert the picture: %s", SDL_GetError());
        return image;
    }
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&image.rgba[static_cast<size_t>(y) * rgba->w * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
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
