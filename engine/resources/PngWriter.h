#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace bb {

// Writes RGBA8 pixels (rows top to bottom) as a PNG file, encoded whole in memory first and
// then written through FileUtils' checked atomic write: a full disk fails the save (and keeps
// whatever was there) instead of leaving a truncated picture behind. False + log line on
// failure. Built on the platform's encoder (resources/codec/ with libpng on the desktop,
// resources/web/ with SDL_image in the browser build).
bool savePng(const std::string& path, int width, int height, const uint8_t* rgba);

// Fills `rgba` with `rows` rows of the picture from `firstRow` on (top to bottom, width * 4
// bytes a row); false when they cannot be had, which fails the save.
using PngBandReader = std::function<bool(int firstRow, int rows, uint8_t* rgba)>;
// The same for a picture handed over a band of rows at a time (a frame read back from the
// device): the desktop's encoder never holds the whole picture's pixels, only a band of them.
bool savePngInBands(const std::string& path, int width, int height, const PngBandReader& readBand);

}  // namespace bb
