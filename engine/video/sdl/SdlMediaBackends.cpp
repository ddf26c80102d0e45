/*
 * Fills each empty media slot with its shared SDL object, checking the two separately, so a second
 * call changes nothing.
 */
#include "engine/video/sdl/SdlMediaBackends.h"

#include "engine/core/Backend.h"
#include "engine/video/sdl/SdlFontRasterizer.h"
#include "engine/video/sdl/SdlImageDecoder.h"

namespace bb {

void installSdlMediaBackends() {
    if (!Backend<ImageDecoder>::get()) Backend<ImageDecoder>::install(SdlImageDecoder::shared());
    if (!Backend<FontRasterizer>::get()) Backend<FontRasterizer>::install(SdlFontRasterizer::shared());
}

}  // namespace bb
