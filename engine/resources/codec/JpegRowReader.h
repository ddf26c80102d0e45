#pragma once

#include "engine/resources/ImageDecoder.h"

#include <cstddef>
#include <cstdint>

namespace bb {

// A JPEG file decoded through libjpeg-turbo's scanline interface straight into RGBA8 bands
// (alpha 255; grey and CMYK files converted), one band of rows in memory at a time.
//
// False + log line when the bytes are no JPEG of the size `width` x `height` that the caller
// read from the header (PictureHeader), or libjpeg finds them broken beyond reading.
bool decodeJpegInBands(const uint8_t* data, size_t size, int width, int height, ImageBandSink& sink);

}  // namespace bb
