#pragma once

#include "engine/resources/ImageDecoder.h"

namespace bb {

// The picture decoder of this build, picked when linking: the row decoders (resources/codec/) on
// the desktop, SDL_image's built-in decoders (resources/web/) in the browser build, which has no
// libpng or libjpeg.
ImageDecoder* platformPictureDecoder();

}  // namespace bb
