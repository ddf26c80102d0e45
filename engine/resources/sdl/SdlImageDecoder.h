#pragma once

#include "engine/resources/ImageDecoder.h"

#include <string>

struct SDL_Surface;

namespace bb {

// ImageDecoder through SDL_image: PNG and JPEG, format sniffed from the bytes.
//
// Implements: ImageDecoder for PNG and JPEG into straight-alpha RGBA8.
// Does not implement: other formats (SDL_image is started for PNG and JPEG only), colour
// profiles, animated images.
class SdlImageDecoder : public ImageDecoder {
public:
    SdlImageDecoder();
    ~SdlImageDecoder() override;
    DecodedImage decode(const uint8_t* data, size_t size) override;
    // Converts the decoded surface a band of rows at a time: the picture as SDL_image decoded it
    // plus one band, never a whole RGBA copy.
    bool decodeInBands(const uint8_t* data, size_t size, ImageBandSink& sink) override;

    static SdlImageDecoder* shared();  // the one the views install

private:
    static SDL_Surface* load(const uint8_t* data, size_t size);  // null + log line
};

// Reads a PNG (or any decodable) file into straight-alpha RGBA8; empty on failure.
DecodedImage loadImageFile(const std::string& path);

}  // namespace bb
