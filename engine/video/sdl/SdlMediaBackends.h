#pragma once

namespace bb {

// Installs SDL_image as Backend<ImageDecoder> and SDL_ttf as Backend<FontRasterizer>, unless
// others are installed already. The views call it; a test that loads pictures or text without
// a view may call it too (neither needs a window).
//
// Implements: the SDL media half of a desktop or headless run. Does not install a view, sound
// or any other backend.
void installSdlMediaBackends();

}  // namespace bb
