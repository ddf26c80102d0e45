#pragma once

#include <cstdint>
#include <string>

namespace bb {

// Writes RGBA8 pixels (rows top to bottom) as a PNG file, encoded whole in memory first and
// then written through FileUtils' checked atomic write: a full disk fails the save (and keeps
// whatever was there) instead of leaving a truncated picture behind. False + log line on
// failure. Built on the platform's encoder (resources/codec/ with libpng on the desktop,
// resources/web/ with SDL_image in the browser build).
bool savePng(const std::string& path, int width, int height, const uint8_t* rgba);

}  // namespace bb
