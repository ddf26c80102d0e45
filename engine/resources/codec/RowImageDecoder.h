#pragma once

#include "engine/resources/ImageDecoder.h"

namespace bb {

// ImageDecoder through libpng's and libjpeg-turbo's row interfaces: a picture goes to its
// texture band by band, and its largest copy in memory is one band (32 rows) rather than the
// whole decoded picture beside the texture, which set the game's peak memory when a
// full-screen background loaded.
//
// The header is read first (PictureHeader): the format it names is the one decoder that sees
// the bytes, and a picture too large for a texture is refused before anything is allocated.
//
// Implements: ImageDecoder for PNG (every colour type and depth, transparency chunks,
// interlacing) and baseline or progressive JPEG (grey, YCbCr, CMYK) into straight-alpha RGBA8.
// Does not implement: other formats, colour profiles, gamma, animated PNG frames.
class RowImageDecoder : public ImageDecoder {
public:
    DecodedImage decode(const uint8_t* data, size_t size) override;
    bool decodeInBands(const uint8_t* data, size_t size, ImageBandSink& sink) override;

    static RowImageDecoder* shared();
};

}  // namespace bb
