#pragma once

namespace bb {

// Makes SDL_image the active ImageDecoder and SDL_ttf the active FontRasterizer, unless others
// are installed already. The views call it; a test that loads pictures or text without a view
// may call it too (neither needs a window).
void installSdlMediaBackends();

}  // namespace bb
