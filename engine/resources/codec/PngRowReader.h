#pragma once

#include "engine/resources/ImageDecoder.h"

#include <cstddef>
#include <cstdint>

namespace bb {

// A PNG file decoded through libpng's row interface into straight-alpha RGBA8 bands: every
// colour type, bit depth and transparency chunk ends as four bytes a pixel, and only one band
// of rows is in memory at a time. An interlaced file (its passes fill every row several times)
// is the one exception: it needs the whole picture once, as RGBA, before the first band.
//
// False + log line when the bytes are no PNG of the size `width` x `height` that the caller
// read from the header (PictureHeader), or libpng finds them broken.
bool decodePngInBands(const uint8_t* data, size_t size, int width, int height, ImageBandSink& sink);

}  // namespace bb
