/*
 * Linking this definition in makes RowImageDecoder's shared instance the build's picture decoder.
 */
#include "engine/resources/codec/PlatformPictureDecoder.h"

#include "engine/resources/codec/RowImageDecoder.h"

namespace bb {

ImageDecoder* platformPictureDecoder() { return RowImageDecoder::shared(); }

}  // namespace bb
