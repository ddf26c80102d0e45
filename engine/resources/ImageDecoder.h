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
// (resources/sdl/SdlImageDecoder) is installed by app/ (VideoBackends). Without one (core tests) the texture
// cache loads nothing.
// Takes a picture band by band as it is decoded: its size first, then runs of rows top to
// bottom, straight-alpha RGBA8 (`rows` x width x 4 bytes, valid during the call only).
class ImageBandSink {
public:
    virtual ~ImageBandSink() = default;
    virtual bool begin(int width, int height) = 0;  // false: decoding stops there
    virtual void band(int firstRow, int rows, const uint8_t* rgba) = 0;
};

class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;
    virtual DecodedImage decode(const uint8_t* data, size_t size) = 0;  // empty + log line on failure
    // The same into `sink`, so that a picture going straight to the GPU never needs a whole RGBA
    // copy in memory. This default decodes the whole picture and hands it over as one band.
    virtual bool decodeInBands(const uint8_t* data, size_t size, ImageBandSink& sink) {
        DecodedImage image = decode(data, size);
        if (image.empty() || !sink.begin(image.width, image.height)) return false;
        sink.band(0, image.height, image.rgba.data());
        return true;
    }
};

}  // namespace bb
