#include "engine/video/sdl/SdlMediaBackends.h"

#include "engine/video/sdl/SdlFontRasterizer.h"
#include "engine/video/sdl/SdlImageDecoder.h"

namespace bb {

void installSdlMediaBackends() {
    if (!ImageDecoder::active()) ImageDecoder::setActive(SdlImageDecoder::shared());
    if (!FontRasterizer::active()) FontRasterizer::setActive(SdlFontRasterizer::shared());
}

}  // namespace bb
