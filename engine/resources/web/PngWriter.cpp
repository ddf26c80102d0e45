#include "engine/resources/PngWriter.h"

#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"

#include <SDL.h>
#include <SDL_image.h>

#include <vector>

namespace bb {
namespace {

// An SDL stream that appends everything written to it to a byte vector, so a picture is
// encoded completely in memory before any byte reaches the disk.
SDL_RWops* openMemoryWriter(std::vector<uint8_t>& bytes) {
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) return nullptr;
    stream->hidden.unknown.data1 = &bytes;
    stream->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto* out = static_cast<std::vector<uint8_t>*>(self->hidden.unknown.data1);
        const auto* from = static_cast<const uint8_t*>(data);
        out->insert(out->end(), from, from + size * count);
        return count;
    };
    stream->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<uint8_t>*>(self->hidden.unknown.data1)->size());
    };
    stream->seek = [](SDL_RWops* self, Sint64, int) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<uint8_t>*>(self->hidden.unknown.data1)->size());
    };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return stream;
}

}  // namespace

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
    // Encoded in memory, then written through the checked atomic write: a full disk fails the
    // save (and keeps whatever was there) instead of leaving a truncated picture behind.
    std::vector<uint8_t> png;
    SDL_RWops* stream = openMemoryWriter(png);
    const bool encoded = stream && IMG_SavePNG_RW(surface, stream, 1) == 0 && !png.empty();
    SDL_FreeSurface(surface);
    if (!encoded) {
        log("savePng: cannot encode %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return FileUtils::getInstance()->writeDataToFile(png, path);
}

// SDL_image encodes a whole surface, so the bands are gathered into one picture first.
bool savePngInBands(const std::string& path, int width, int height, const PngBandReader& readBand) {
    if (width <= 0 || height <= 0) return savePng(path, width, height, nullptr);
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * 4 * static_cast<size_t>(height));
    if (!readBand(0, height, rgba.data())) {
        log("savePng: the picture for %s could not be had", path.c_str());
        return false;
    }
    return savePng(path, width, height, rgba.data());
}

}  // namespace bb
