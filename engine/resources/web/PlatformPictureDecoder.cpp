/*
 * Makes the shared SDL_image decoder the platform's picture decoder.
 */
#include "engine/resources/codec/PlatformPictureDecoder.h"

#include "engine/resources/sdl/SdlImageDecoder.h"

namespace bb {

ImageDecoder* platformPictureDecoder() { return SdlImageDecoder::shared(); }

}  // namespace bb
