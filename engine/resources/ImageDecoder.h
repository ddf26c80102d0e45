#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bb {

// Pixels decoded from an image file: RGBA8, straight (not premultiplied) alpha, rows top to
// bottom. Empty when decoding failed.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    bool empty() const { return rgba.empty(); }
};

// Turns the bytes of a picture file (PNG, JPEG, ...) into pixels; the format is found from the
// content, not the name. Installed as Backend<ImageDecoder> (engine/core/Backend.h); SDL_image
// (video/sdl/SdlImageDecoder) is installed by the views. Without one (core tests) the texture
// cache loads nothing.
class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;
    virtual DecodedImage decode(const uint8_t* data, size_t size) = 0;  // empty + log line on failure
};

}  // namespace bb
