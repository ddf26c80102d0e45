/*
 * Makes the SDL image decoder and font rasteriser active, each only where none is set, so an
 * earlier choice stays.
 */
#include "engine/platform/sdl/SdlMediaBackends.h"

#include "engine/platform/sdl/SdlFontRasterizer.h"
#include "engine/platform/sdl/SdlImageDecoder.h"

namespace bb {

void installSdlMediaBackends() {
    if (!ImageDecoder::active()) ImageDecoder::setActive(SdlImageDecoder::shared());
    if (!FontRasterizer::active()) FontRasterizer::setActive(SdlFontRasterizer::shared());
}

}  // namespace bb
